/*
 * Finds MONITOR.INI, derives the default data directories from the environment, reads the settings
 * with their defaults and writes the [ZVT] keys back. preberiNastavitve reads [ZVT], [PL/SQL] and
 * [MONITOR], then swaps in the replication directories and, when asked to, loads a stored password
 * through TKript. ShraniNastavitev writes into a copy and replaces `ini` only when every key was
 * accepted; writing to disk is left to the caller. preveriDirektorij asks through RunUi before
 * creating a missing directory, and the multi-installation check reads a file of NAME=... lines.
 */
#include "settings/Settings.h"

#include "settings/Kript.h"
#include "runtime/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace zvt {

namespace {

const QString kZvt = QStringLiteral("ZVT");

// A HOME in the passed environment wins over the process's home, so a custom environment decides
// every derived path.
QString homeDir(const QProcessEnvironment &env)
{
    const QString home = env.value(QStringLiteral("HOME"));
    return home.isEmpty() ? QDir::homePath() : home;
}

}  // namespace

QString potNastavitev(const QString &programDir, const QProcessEnvironment &env)
{
    const QString name = QLatin1String(SettingsFileName);
    const QString overridden = env.value(QStringLiteral("ZVT_CONFIG_DIR"));
    // When set, this directory is used even if no MONITOR.INI is there yet.
    if (!overridden.isEmpty())
        return najdiPot(normalizirajMapo(overridden) + name);
    if (!programDir.isEmpty()) {
        const QString beside = najdiPot(normalizirajMapo(programDir) + name);
        // The program's directory is chosen only when a file already exists there; otherwise the
        // per-user location follows.
        if (QFileInfo(beside).isFile())
            return beside;
    }
    QString config = env.value(QStringLiteral("XDG_CONFIG_HOME"));
    if (config.isEmpty())
        config = homeDir(env) + QStringLiteral("/.config");
    // Example: with no XDG_CONFIG_HOME and HOME "/home/u" the result is
    // "/home/u/.config/zvt/MONITOR.INI".
    return najdiPot(normalizirajMapo(config) + QStringLiteral("zvt/") + name);
}

PrivzeteMape PrivzeteMape::zaOkolje(const QProcessEnvironment &env)
{
    QString data = env.value(QStringLiteral("XDG_DATA_HOME"));
    if (data.isEmpty())
        data = homeDir(env) + QStringLiteral("/.local/share");
    // Example: with HOME "/home/u" and no XDG_DATA_HOME, saveDir becomes
    // "/home/u/.local/share/zvt/prenos/".
    const QString base = normalizirajMapo(data) + QStringLiteral("zvt/");
    PrivzeteMape m;
    m.saveDir = base + QStringLiteral("prenos/");
    m.dirLog = base;
    m.replSaveDir = base + QStringLiteral("repl/");
    m.replDirLog = base + QStringLiteral("repl/log/");
    return m;
}

bool beriDaNe(const QString &value)
{
    // The comparison is exact, so "n", "NE" and "Y" all read as true.
    return value != QLatin1String("N");
}

QString zapisDaNe(bool value)
{
    return value ? QStringLiteral("D") : QStringLiteral("N");
}

int beriCommitEvery(const QString &iniValue, const QString &envValue, QString *error)
{
    // An environment value of blanks only counts as not set, so the profile's value is used; if
    // both are blank the result is 1 with no error.
    const bool fromEnv = !envValue.trimmed().isEmpty();
    const QString text = (fromEnv ? envValue : iniValue).trimmed();
    if (text.isEmpty())
        return 1;
    bool ok = false;
    const int n = text.toInt(&ok);
    // Examples: " 50 " gives 50, while "0", "5x" and "2000000" give 1 and set `error`.
    if (ok && n >= 1 && n <= 1000000)
        return n;
    if (error)
        *error = (fromEnv ? QStringLiteral("Spremenljivka okolja ZVT_COMMIT_EVERY ima vrednost \"%1\"")
                          : QStringLiteral("Nastavitev COMMIT_EVERY v razdelku [ZVT] datoteke MONITOR.INI ima vrednost \"%1\""))
                     .arg(text)
                 + QStringLiteral(", ki ni celo število od 1 do 1000000; vsaka vrstica se potrdi posebej.");
    return 1;
}

Nastavitve preberiNastavitve(const IniFile &ini, const PrivzeteMape &privzete, QString *passwordError,
                             const QProcessEnvironment &env)
{
    Nastavitve n;
    auto read = [&](const char *key, const QString &def = {}) {
        return ini.readString(kZvt, QLatin1String(key), def);
    };
    n.currUser = read("CURR_USER");
    n.currServer = read("CURR_SERVER").toUpper();
    n.currSaveDir = normalizirajMapo(read("CURR_SAVE_DIR", privzete.saveDir));
    n.currDirLog = normalizirajMapo(read("CURR_DIR_LOG", privzete.dirLog));
    n.currReplSaveDir = normalizirajMapo(read("CURR_REPL_SAVE_DIR", privzete.replSaveDir));
    n.currReplDirLog = normalizirajMapo(read("CURR_REPL_DIR_LOG", privzete.replDirLog));
    n.currOwner = read("CURR_OWNER");
    n.currReplikacija = beriDaNe(read("CURR_REPLIKACIJA", QStringLiteral("N")));
    n.currLargeRBName = ini.readString(QStringLiteral("PL/SQL"), QStringLiteral("CURR_LARGERB"), QStringLiteral("LARGERB")).toUpper();
    n.currSamoPreverjanje = beriDaNe(read("CURR_SAMO_PREVERJANJE", QStringLiteral("N")));
    n.currTrigers = beriDaNe(read("CURR_TRIGGERS", QStringLiteral("N")));
    // Read from [MONITOR] and not upper-cased, so only the exact text "KTZ7" below loads a stored
    // password.
    n.currShrani = ini.readString(QStringLiteral("MONITOR"), QStringLiteral("CURR_SHRANI"), QStringLiteral("N"));
    n.currCommitEvery = beriCommitEvery(read("COMMIT_EVERY"), env.value(QStringLiteral("ZVT_COMMIT_EVERY")), &n.commitEveryError);

    // This runs after reading, so with replication on, the CURR_SAVE_DIR and CURR_DIR_LOG values
    // are replaced by the replication directories.
    if (n.currReplikacija) {
        n.currSaveDir = n.currReplSaveDir;
        n.currDirLog = n.currReplDirLog;
    }
    if (n.currShrani == QLatin1String("KTZ7")) {
        // Looked up under the upper-cased server; `passwordError` is touched only on this path.
        const QString stored = TKript::vzemiGeslo(ini, n.currServer, n.currUser, passwordError);
        if (!stored.isEmpty())
            n.currPassword = stored;
    }
    return n;
}

bool ShraniNastavitev(IniFile &ini, const Nastavitve &n, QString *error)
{
    // The array order is the order in which keys missing from [ZVT] are appended to it.
    const std::pair<const char *, QString> values[] = {
        {"CURR_USER", n.currUser},
        {"CURR_SERVER", n.currServer},
        {"CURR_PASSWORD", QStringLiteral("xxxxx")},
        {"CURR_SAVE_DIR", n.currSaveDir},
        {"CURR_DIR_LOG", n.currDirLog},
        {"CURR_REPL_SAVE_DIR", n.currReplSaveDir},
        {"CURR_REPL_DIR_LOG", n.currReplDirLog},
        {"CURR_OWNER", n.currOwner},
        {"CURR_SAMO_PREVERJANJE", zapisDaNe(n.currSamoPreverjanje)},
        {"CURR_TRIGGERS", zapisDaNe(n.currTrigers)},
        {"CURR_REPLIKACIJA", zapisDaNe(n.currReplikacija)},
    };
    // All or nothing: a value the file cannot hold leaves the profile as it was.
    IniFile updated = ini;
    for (const auto &[key, value] : values) {
        if (!updated.writeString(kZvt, QLatin1String(key), value, error))
            return false;
    }
    ini = updated;
    return true;
}

bool preveriDirektorij(const QString &path, RunUi &ui)
{
    const QString dir = normalizirajMapo(path);
    // An empty path counts as present and asks nothing.
    if (dir.isEmpty() || QFileInfo(dir).isDir())
        return true;
    if (!ui.askYesNo(QStringLiteral("Direktorij ") + path + QStringLiteral(" ne obstaja!       Generiraj ?"),
                     DialogKind::Warning))
        return false;
    // Creates each level from the top, because mkdir makes only one level. For "/a/b/" the
    // prefixes are "/", "/a/" and "/a/b/". The last index also takes the whole path when it has no
    // closing '/', and existing levels are skipped.
    for (qsizetype i = 0; i < dir.size(); ++i) {
        if (dir.at(i) != QLatin1Char('/') && i != dir.size() - 1)
            continue;
        const QString prefix = dir.left(i + 1);
        if (prefix == QLatin1String("/") || QFileInfo(prefix).isDir())
            continue;
        if (!QDir().mkdir(prefix)) {
            ui.showMessage(QStringLiteral("Direktorija ") + prefix + QStringLiteral(" NE MOREM KREIRATI!"),
                           DialogKind::Error);
            return false;
        }
    }
    if (!QFileInfo(dir).isDir()) {
        // Creation reported success but the directory is not there: asking again would
        // go round for ever.
        ui.showMessage(QStringLiteral("Direktorija ") + dir + QStringLiteral(" NE MOREM KREIRATI!"), DialogKind::Error);
        return false;
    }
    return true;
}

bool preveriDirektorije(const QString &savePath, const QString &logPath, RunUi &ui)
{
    return preveriDirektorij(savePath, ui) && preveriDirektorij(logPath, ui);
}

bool aliJeVecInstacijNaTrenutniInstanci(const QString &instanca, const QString &dir, QString *error)
{
    const QString path = najdiPot(normalizirajMapo(dir) + QLatin1String(MultiInstallFileName));
    // A missing file returns false without setting `error`; a read failure leaves `error` as
    // readTextLines set it.
    if (!QFileInfo(path).isFile())
        return false;
    QStringList lines;
    if (!readTextLines(path, lines, error))
        return false;
    const QString key = instanca.toUpper() + QLatin1Char('=');
    for (const QString &line : lines) {
        const QString upper = line.toUpper();
        // The first line starting with the name decides, and "TRUE" may stand anywhere in it:
        // "PROD=true" and "PROD=NOTRUE" both give true.
        if (upper.startsWith(key))
            return upper.contains(QLatin1String("TRUE"));
    }
    return false;
}

}  // namespace zvt
