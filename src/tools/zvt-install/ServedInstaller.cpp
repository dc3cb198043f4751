// Creating embedded installations of the served system from the scripts in served/.
#include "tools/zvt-install/ServedInstaller.h"

#include "oracle/Installer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace zvt::served {

namespace {

using zvt::oracle::createSchema;
using zvt::oracle::createTrigger;
using zvt::oracle::runDdl;
using zvt::oracle::runDdlScript;

// Resolves relative against servedDir and returns the whole file decoded as UTF-8. A file that
// cannot be opened becomes an InstallError naming the full path and the system's reason.
QString readScript(const QString &servedDir, const QString &relative)
{
    const QString path = QDir(servedDir).filePath(relative);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw InstallError(QStringLiteral("Cannot read %1: %2").arg(path, f.errorString()));
    return QString::fromUtf8(f.readAll());
}

// Maps a demo to its script under served/. Demo::None gives an empty name, which build never asks
// for because it runs a demo script only when the demo is not None.
QString demoScriptName(Demo demo)
{
    switch (demo) {
    case Demo::Source: return QStringLiteral("demo/source.sql");
    case Demo::Target: return QStringLiteral("demo/target.sql");
    case Demo::Multi: return QStringLiteral("demo/multi.sql");
    case Demo::None: break;
    }
    return {};
}

// A literal for a text put into SQL by the installer itself (the password).
QString sqlLiteral(const QString &text)
{
    // Works on a copy because QString::replace changes the string in place; doubling each quote
    // keeps the text one literal, so O'x becomes 'O''x'.
    QString t = text;
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The demo scripts are written for Oracle. The one function they use that the embedded back end
// lacks is TO_CLOB (needed in Oracle to join literals beyond 4000 bytes); embedded texts have no
// such limit, so TO_CLOB(x) becomes (x). Literals and comments are left as they are.
QString translateForEmbedded(const QString &script)
{
    QString out;
    out.reserve(script.size());
    const int n = int(script.size());
    // Single pass that copies quoted literals, -- comments and whole words unchanged, so a TO_CLOB
    // inside a literal or a comment survives; only the word TO_CLOB followed, after optional
    // blanks, by ( loses its name.
    int i = 0;
    while (i < n) {
        const QChar c = script[i];
        if (c == QLatin1Char('\'')) {
            int j = i + 1;
            // Inside a literal a doubled quote is an escaped quote and is stepped over as a pair;
            // the first lone quote ends the literal. An unclosed literal runs to the end: j stops
            // at n and mid copies what is left.
            while (j < n) {
                if (script[j] == QLatin1Char('\'')) {
                    if (j + 1 < n && script[j + 1] == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += script.mid(i, j + 1 - i);
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && script[i + 1] == QLatin1Char('-')) {
            // The comment is copied up to the newline but not including it; the next pass copies
            // the newline as an ordinary character.
            int j = int(script.indexOf(QLatin1Char('\n'), i));
            if (j < 0)
                j = n;
            out += script.mid(i, j - i);
            i = j;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            int j = i;
            // Words also take digits, $ and #, so names like KA999SEQ stay whole and a word such
            // as TO_CLOBX is never taken for the function.
            while (j < n && (script[j].isLetterOrNumber() || script[j] == QLatin1Char('_') || script[j] == QLatin1Char('$')
                             || script[j] == QLatin1Char('#')))
                ++j;
            const QString word = script.mid(i, j - i);
            int k = j;
            while (k < n && script[k].isSpace())
                ++k;
            // Example: "to_clob ('a')" becomes "('a')": i jumps straight to the parenthesis,
            // dropping the name and the blanks after it.
            if (word.compare(QLatin1String("TO_CLOB"), Qt::CaseInsensitive) == 0 && k < n && script[k] == QLatin1Char('('))
                i = k;  // keep the parenthesis, drop the name
            else {
                out += word;
                i = j;
            }
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// One trigger block: its name, the BEFORE/AFTER clause with its event as written, the table, the
// body lines each ending in a newline, and the line of its CREATE TRIGGER head for error messages.
struct TriggerDefinition {
    QString name, timingEvent, table, body;
    int line = 0;
};

// Reads the trigger blocks of an *_code.embedded.sql file (see the file's head comment).
QList<TriggerDefinition> parseTriggers(const QString &script, const QString &fileName)
{
    // Matches a whole head line. Example: "CREATE TRIGGER T_X BEFORE INSERT OR UPDATE ON KA000HED"
    // gives group 2 "BEFORE INSERT OR UPDATE" and group 3 "KA000HED"; the table must be the single
    // word after the final ON.
    static const QRegularExpression head(
        QStringLiteral("^\\s*CREATE\\s+TRIGGER\\s+(\\w+)\\s+((?:BEFORE|AFTER)\\s+.+?)\\s+ON\\s+(\\w+)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    QList<TriggerDefinition> out;
    TriggerDefinition cur;
    bool inBlock = false;
    int lineNo = 0;
    // Outside a block only blank lines and -- comments may stand between heads; inside, every line
    // up to a line holding only / is body text, kept with its indentation. A trailing CR is
    // dropped so CRLF files parse the same and no CR reaches a body.
    for (QString line : script.split(QLatin1Char('\n'))) {
        ++lineNo;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (!inBlock) {
            if (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("--")))
                continue;
            const QRegularExpressionMatch m = head.match(line);
            if (!m.hasMatch())
                throw InstallError(QStringLiteral("%1, line %2: expected \"CREATE TRIGGER name BEFORE|AFTER event ON table\"")
                                       .arg(fileName)
                                       .arg(lineNo));
            cur = TriggerDefinition{m.captured(1), m.captured(2), m.captured(3), QString(), lineNo};
            inBlock = true;
        } else if (trimmed == QLatin1String("/")) {
            if (cur.body.trimmed().isEmpty())
                throw InstallError(QStringLiteral("%1, line %2: trigger %3 has no body").arg(fileName).arg(cur.line).arg(cur.name));
            out << cur;
            inBlock = false;
        } else {
            cur.body += line + QLatin1Char('\n');
        }
    }
    // A file that ends inside a block is an error rather than a silently dropped trigger.
    if (inBlock)
        throw InstallError(QStringLiteral("%1, line %2: trigger %3 is not ended by a line \"/\"").arg(fileName).arg(cur.line).arg(cur.name));
    return out;
}

// Accepts names like VRBA.db and its -wal, -shm or -journal companions; the part before .db may
// hold only letters, digits, _, $ and #, so other files in the directory are never touched.
bool isSchemaFile(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_$#]+\\.db(-wal|-shm|-journal)?$"));
    return re.match(name).hasMatch();
}

void removeSchemaFiles(const QString &directory)
{
    QDir d(directory);
    // Hidden files are listed too so no companion file is missed; the first file that cannot be
    // removed stops with an InstallError.
    for (const QString &name : d.entryList(QDir::Files | QDir::Hidden)) {
        if (isSchemaFile(name) && !d.remove(name))
            throw InstallError(QStringLiteral("Cannot remove %1").arg(d.filePath(name)));
    }
}

// After a failed build: the new files go, an old installation stays.
void cleanUp(const QString &directory, const QString &buildDir)
{
    // A separate build directory is dropped whole. When the build ran in the installation
    // directory itself, which install does only when it held no schema files, just the new schema
    // files are removed.
    if (buildDir != directory)
        QDir(buildDir).removeRecursively();
    else
        removeSchemaFiles(directory);
}

// Order: every schema, then the tables, the demo rows, the password update and last the triggers,
// all in o.directory with o.password. Any exception goes up to install, which cleans up.
void build(const InstallOptions &o, const QString &served)
{
    const QString dir = o.directory;
    const auto installations = installationSchemas(o.demo);
    for (const auto &inst : installations) {
        createSchema(dir, inst.first, o.password);
        createSchema(dir, inst.second, o.password);
    }
    // LUNA_UTIL is created once, whatever the number of installations.
    createSchema(dir, QStringLiteral("LUNA_UTIL"), o.password);

    // Each script is translated before it runs; a back-end error is rethrown as an InstallError
    // naming the script file and the schema.
    auto run = [&](const QString &schema, const QString &file) {
        try {
            runDdlScript(dir, schema, translateForEmbedded(readScript(served, file)));
        } catch (const EOracleError &e) {
            throw InstallError(QStringLiteral("%1 in schema %2: %3").arg(QDir(served).filePath(file), schema, e.Message()));
        }
    };
    run(QStringLiteral("LUNA_UTIL"), QStringLiteral("schema/luna_util.sql"));
    // Each installation gets the same two table scripts: the first schema of the pair vrba.sql,
    // the second faktur.sql.
    for (const auto &inst : installations) {
        run(inst.first, QStringLiteral("schema/vrba.sql"));
        run(inst.second, QStringLiteral("schema/faktur.sql"));
    }
    // The demo scripts name the schema of every row; LUNA_UTIL runs them as the DBA would.
    if (o.demo != Demo::None)
        run(QStringLiteral("LUNA_UTIL"), demoScriptName(o.demo));
    // With the default password DEMO the multi demo's rows stay as the script wrote them; any
    // other password is written into both columns of every row.
    if (o.demo == Demo::Multi && o.password != QLatin1String("DEMO")) {
        // The installations table keeps the passwords the served system logs on with.
        runDdl(dir, QStringLiteral("LUNA_UTIL"),
               QStringLiteral("UPDATE LUNA_INSTALATIONS SET PASS_VRBA = %1, PASS_FAKTUR = %1").arg(sqlLiteral(o.password)));
    }

    // Triggers come after the demo rows, whose stamps they would otherwise replace.
    const QString codeFile = QStringLiteral("schema/vrba_code.embedded.sql");
    // The trigger file is parsed once; each trigger is then created in the first schema of every
    // installation only, never in the billing schemas. Errors name the file, the head's line, the
    // trigger and the schema.
    const QList<TriggerDefinition> triggers = parseTriggers(readScript(served, codeFile), QDir(served).filePath(codeFile));
    for (const auto &inst : installations) {
        for (const TriggerDefinition &t : triggers) {
            try {
                createTrigger(dir, inst.first, t.name, t.table, t.timingEvent, t.body);
            } catch (const EOracleError &e) {
                throw InstallError(QStringLiteral("%1, line %2, trigger %3 in schema %4: %5")
                                       .arg(QDir(served).filePath(codeFile))
                                       .arg(t.line)
                                       .arg(t.name, inst.first, e.Message()));
            }
        }
    }
}

}  // namespace

// Blanks around the name and its case are ignored, so " Multi " gives Demo::Multi. No name maps to
// Demo::None, which stays the option's default.
Demo demoFromName(const QString &name)
{
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("source"))
        return Demo::Source;
    if (n == QLatin1String("target"))
        return Demo::Target;
    if (n == QLatin1String("multi"))
        return Demo::Multi;
    throw InstallError(QStringLiteral("Unknown demo \"%1\" (source, target or multi)").arg(name));
}

QList<QPair<QString, QString>> installationSchemas(Demo demo)
{
    // Every demo, None included, yields the VRBA/FAKTUR pair first; only Multi adds a second pair.
    QList<QPair<QString, QString>> out{{QStringLiteral("VRBA"), QStringLiteral("FAKTUR")}};
    if (demo == Demo::Multi)
        out.append({QStringLiteral("VRBA2"), QStringLiteral("FAKTUR2")});
    return out;
}

QString defaultServedDir()
{
    // An empty ZVT_SERVED counts as unset.
    const QString env = qEnvironmentVariable("ZVT_SERVED");
    if (!env.isEmpty())
        return env;
    // Without a QCoreApplication the program's folder is unknown, so the search falls through to
    // the path fixed at build time. A candidate counts only when it holds schema/vrba.sql, the
    // file install checks for.
    if (QCoreApplication::instance()) {
        const QDir appDir(QCoreApplication::applicationDirPath());
        for (const QString &rel : {QStringLiteral("served"), QStringLiteral("../served")}) {
            const QString candidate = QDir::cleanPath(appDir.filePath(rel));
            if (QFileInfo::exists(candidate + QStringLiteral("/schema/vrba.sql")))
                return candidate;
        }
    }
    return QStringLiteral(ZVT_SERVED_SOURCE_DIR);
}

QStringList existingSchemaFiles(const QString &directory)
{
    QStringList out;
    // Only main .db files are listed, sorted by name, so companion -wal or -journal files alone do
    // not mark the directory as holding an installation.
    for (const QString &name : QDir(directory).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (isSchemaFile(name) && name.endsWith(QLatin1String(".db")))
            out << name;
    }
    return out;
}

void install(const InstallOptions &options)
{
    // A copy, because the directory is made absolute below and passed on.
    InstallOptions o = options;
    if (o.directory.trimmed().isEmpty())
        throw InstallError(QStringLiteral("No installation directory given"));
    if (o.password.isEmpty())
        throw InstallError(QStringLiteral("The password must not be empty"));
    // Any whitespace character is refused, not just the blank.
    if (o.password.contains(QRegularExpression(QStringLiteral("\\s"))))
        throw InstallError(QStringLiteral("The password must not contain blanks (a CONNECT line could not carry it)"));
    const QString served = o.servedDir.isEmpty() ? defaultServedDir() : o.servedDir;
    if (!QFileInfo::exists(QDir(served).filePath(QStringLiteral("schema/vrba.sql"))))
        throw InstallError(QStringLiteral("No served system scripts in %1 (set ZVT_SERVED to the served folder)").arg(served));

    // A plain file at the path is refused; a missing path is fine and is created by mkpath below.
    const QFileInfo fi(o.directory);
    if (fi.exists() && !fi.isDir())
        throw InstallError(QStringLiteral("%1 exists and is not a directory").arg(o.directory));
    o.directory = fi.absoluteFilePath();
    const QStringList existing = existingSchemaFiles(o.directory);
    if (!existing.isEmpty() && !o.force)
        throw InstallError(QStringLiteral("%1 already holds an installation (%2); use --force to replace it")
                               .arg(o.directory, existing.join(QStringLiteral(", "))));
    if (!QDir().mkpath(o.directory))
        throw InstallError(QStringLiteral("Cannot create the directory %1").arg(o.directory));

    // A replacement is built beside the old installation and moved in only when it is complete,
    // so a failure leaves the old one as it was.
    const QString buildDir = existing.isEmpty()
                                 ? o.directory
                                 : o.directory + QStringLiteral(".new-%1").arg(QCoreApplication::applicationPid());
    // b differs from o only in the directory, so build writes into the build directory while o
    // keeps the final one. Example: replacing an installation in /data/ZVT from process 4711
    // builds in /data/ZVT.new-4711.
    InstallOptions b = o;
    b.directory = buildDir;
    try {
        if (buildDir != o.directory) {
            // A leftover from an earlier run with the same process id is removed first, so the
            // build starts empty.
            if (QFileInfo::exists(buildDir) && !QDir(buildDir).removeRecursively())
                throw InstallError(QStringLiteral("Cannot remove %1").arg(buildDir));
            if (!QDir().mkpath(buildDir))
                throw InstallError(QStringLiteral("Cannot create the directory %1").arg(buildDir));
        }
        build(b, served);
    } catch (const EOracleError &e) {
        // Back-end errors get the installation directory as context; every other exception, an
        // InstallError included, is rethrown unchanged after the same cleanup.
        cleanUp(o.directory, buildDir);
        throw InstallError(QStringLiteral("%1: %2").arg(o.directory, e.Message()));
    } catch (...) {
        cleanUp(o.directory, buildDir);
        throw;
    }
    // Only after a complete build are the old schema files removed and the new files renamed into
    // the directory one by one; the emptied build directory is then deleted.
    if (buildDir != o.directory) {
        removeSchemaFiles(o.directory);
        QDir from(buildDir);
        for (const QString &name : from.entryList(QDir::Files | QDir::Hidden)) {
            if (!QFile::rename(from.filePath(name), QDir(o.directory).filePath(name)))
                throw InstallError(QStringLiteral("Cannot move %1 into %2").arg(from.filePath(name), o.directory));
        }
        from.removeRecursively();
    }
}

}  // namespace zvt::served
