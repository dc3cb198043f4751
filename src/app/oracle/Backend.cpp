// The back-end seam and the alias list.
#include "oracle/Backend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTextStream>

namespace zvt::oracle {

// Registers with the owner so that Backend::orphanCursors can reach this cursor when the back end
// goes away; with a null owner nothing is registered and alive() is false from the start.
Cursor::Cursor(Backend *owner) : m_owner(owner)
{
    if (m_owner)
        m_owner->registerCursor(this);
}

Cursor::~Cursor()
{
    // Leaves the owner's set; erasing a pointer that orphanCursors already removed changes
    // nothing.
    if (m_owner)
        m_owner->unregisterCursor(this);
}

Backend::~Backend() = default;

void Backend::orphanCursors()
{
    // One at a time: orphaning a cursor may destroy cursors it owns (the
    // steps of a block), which leave the set themselves.
    while (!m_cursors.empty()) {
        // The first cursor is taken out of the set before orphan() runs, so no iterator is held
        // across a call that may unregister other cursors.
        Cursor *c = *m_cursors.begin();
        m_cursors.erase(m_cursors.begin());
        c->orphan();
    }
}

namespace {

// The aliases of one tnsnames.ora: names at the top level, before "=",
// possibly several separated by commas; IFILE entries are followed.
void readTnsNames(const QString &path, QStringList &out, int depth)
{
    QFile f(path);
    // The depth bound stops IFILE chains after six levels (depth 0 to 5), including a file that
    // names itself.
    if (depth > 5 || !f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QString text = QString::fromLocal8Bit(f.readAll());
    int level = 0;
    // Top-level text gathered since the last "=", across lines, so a name and its "=" on different
    // lines still pair.
    QString pending;
    for (const QString &rawLine : text.split(QLatin1Char('\n'))) {
        QString line = rawLine;
        // A "#" cuts the rest of the line wherever it stands, also inside parentheses.
        const int hash = line.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            line.truncate(hash);
        for (int i = 0; i < line.size(); ++i) {
            const QChar c = line.at(i);
            if (c == QLatin1Char('(')) {
                ++level;
            } else if (c == QLatin1Char(')')) {
                // A stray ")" leaves the level at 0 rather than negative.
                level = std::max(0, level - 1);
            } else if (level == 0) {
                if (c == QLatin1Char('=')) {
                    const QString names = pending.trimmed();
                    pending.clear();
                    // IFILE's value is the rest of the line, resolved against the including file's
                    // directory; the break skips the rest of that line.
                    if (names.compare(QLatin1String("IFILE"), Qt::CaseInsensitive) == 0) {
                        const QString rest = line.mid(i + 1).trimmed();
                        readTnsNames(QFileInfo(path).dir().absoluteFilePath(rest), out, depth + 1);
                        break;
                    }
                    // For "A, B.WORLD = (...)" this adds "A" and "B.WORLD".
                    for (const QString &n : names.split(QLatin1Char(','), Qt::SkipEmptyParts))
                        if (!n.trimmed().isEmpty())
                            out << n.trimmed();
                } else {
                    pending += c;
                }
            }
        }
        // The space keeps names on separate lines apart: "X" then "=" on the next line gives
        // pending "X ", trimmed to "X".
        if (level == 0)
            pending += QLatin1Char(' ');
    }
}

void readOdbcIni(const QString &path, QStringList &out)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // Every bracketed section name except the three reserved ones counts as a data source.
            const QString name = line.mid(1, line.size() - 2).trimmed();
            if (!name.isEmpty() && name.compare(QLatin1String("ODBC Data Sources"), Qt::CaseInsensitive) != 0 &&
                name.compare(QLatin1String("ODBC"), Qt::CaseInsensitive) != 0 &&
                name.compare(QLatin1String("Default"), Qt::CaseInsensitive) != 0)
                out << name;
        }
    }
}

}  // namespace

QStringList clientAliases()
{
    QStringList out;
    // TNS_ADMIN wins over ORACLE_HOME; aliases come from tnsnames.ora, then the user's ODBC file,
    // then the system one, and duplicates are kept.
    QString tnsDir = qEnvironmentVariable("TNS_ADMIN");
    if (tnsDir.isEmpty() && !qEnvironmentVariable("ORACLE_HOME").isEmpty())
        tnsDir = qEnvironmentVariable("ORACLE_HOME") + QStringLiteral("/network/admin");
    if (!tnsDir.isEmpty())
        readTnsNames(QDir(tnsDir).filePath(QStringLiteral("tnsnames.ora")), out, 0);
    QString odbcIni = qEnvironmentVariable("ODBCINI");
    if (odbcIni.isEmpty())
        odbcIni = QDir::homePath() + QStringLiteral("/.odbc.ini");
    readOdbcIni(odbcIni, out);
    QString sysDir = qEnvironmentVariable("ODBCSYSINI");
    readOdbcIni((sysDir.isEmpty() ? QStringLiteral("/etc") : sysDir) + QStringLiteral("/odbc.ini"), out);
    return out;
}

QStringList embeddedAliases(const QString &databasesDir)
{
    QStringList out;
    if (databasesDir.isEmpty())
        return out;
    const QDir dir(databasesDir);
    // Each subdirectory that holds VRBA.db in any letter case gives its name upper-cased, for
    // example "ops" with "vrba.DB" gives "OPS".
    for (const QFileInfo &sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir d(sub.absoluteFilePath());
        for (const QString &f : d.entryList(QDir::Files))
            if (f.compare(QLatin1String("VRBA.db"), Qt::CaseInsensitive) == 0) {
                out << sub.fileName().toUpper();
                break;
            }
    }
    return out;
}

QString embeddedInstallDir(const QString &databasesDir, const QString &alias)
{
    if (databasesDir.isEmpty() || alias.trimmed().isEmpty())
        return {};
    const QDir dir(databasesDir);
    for (const QFileInfo &sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // The first directory, in listing order, whose name equals the trimmed alias regardless of
        // case, and which holds VRBA.db, gives its path in its own spelling.
        if (sub.fileName().compare(alias.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        const QDir d(sub.absoluteFilePath());
        for (const QString &f : d.entryList(QDir::Files))
            if (f.compare(QLatin1String("VRBA.db"), Qt::CaseInsensitive) == 0)
                return sub.absoluteFilePath();
    }
    return {};
}

}  // namespace zvt::oracle
