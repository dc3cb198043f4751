// Creating and furnishing embedded installations.
#include "oracle/Installer.h"

#include "oracle/EmbeddedBackend.h"

#include <QDir>
#include <QFileInfo>

namespace zvt::oracle {

namespace {

// Finds the schema's file by scanning installDir for files with a "db" suffix in any case whose
// complete base name, upper-cased, equals the trimmed, upper-cased user, so " scott " matches
// "Scott.db". It returns an empty string when nothing matches, which every caller below takes to
// mean the user does not exist.
QString schemaPath(const QString &installDir, const QString &user)
{
    const QString want = user.trimmed().toUpper();
    for (const QFileInfo &fi : QDir(installDir).entryInfoList(QDir::Files))
        if (fi.suffix().compare(QLatin1String("db"), Qt::CaseInsensitive) == 0 && fi.completeBaseName().toUpper() == want)
            return fi.absoluteFilePath();
    return {};
}


}  // namespace

void createSchema(const QString &installDir, const QString &user, const QString &password)
{
    EmbeddedBackend::createSchemaFile(installDir, user, password);
}

void setPassword(const QString &installDir, const QString &user, const QString &password)
{
    const QString path = schemaPath(installDir, user);
    // An unknown user is reported as ORA-01918 before the backend is asked to change anything.
    if (path.isEmpty())
        throw EOracleError(QStringLiteral("ORA-01918: user '%1' does not exist in %2").arg(user.toUpper(), installDir));
    EmbeddedBackend::setAccountPassword(path, password);
}

bool schemaExists(const QString &installDir, const QString &user) { return !schemaPath(installDir, user).isEmpty(); }

void runDdl(const QString &installDir, const QString &schema, const QString &statement)
{
    if (schemaPath(installDir, schema).isEmpty())
        throw EOracleError(QStringLiteral("ORA-01918: user '%1' does not exist in %2").arg(schema.toUpper(), installDir));
    EmbeddedBackend be(installDir, schema, QString(), false);
    VariableList vars;
    {
        // The cursor lives in its own scope so it is destroyed before the commit runs.
        std::unique_ptr<Cursor> c = be.createCursor();
        c->run(statement, vars, false);
    }
    be.commit();
}

void runDdlScript(const QString &installDir, const QString &schema, const QString &script)
{
    if (schemaPath(installDir, schema).isEmpty())
        throw EOracleError(QStringLiteral("ORA-01918: user '%1' does not exist in %2").arg(schema.toUpper(), installDir));
    EmbeddedBackend be(installDir, schema, QString(), false);
    VariableList vars;
    QString current;
    int firstLine = 0;
    int lineNo = 0;
    // Runs whatever statement has been gathered and then empties the buffer, so a buffer holding
    // only whitespace runs nothing. A failure is rethrown with the script line where that
    // statement began.
    auto flush = [&]() {
        QString text = current.trimmed();
        current.clear();
        if (text.isEmpty())
            return;
        try {
            std::unique_ptr<Cursor> c = be.createCursor();
            c->run(text, vars, false);
        } catch (const EOracleError &e) {
            throw EOracleError(QStringLiteral("%1 (statement at line %2)").arg(e.Message()).arg(firstLine));
        }
    };
    for (const QString &rawLine : script.split(QLatin1Char('\n'))) {
        ++lineNo;
        QString line = rawLine;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        // A line holding only "/" ends the current statement, whatever it contains.
        if (trimmed == QLatin1String("/")) {
            flush();
            continue;
        }
        // Blank lines and "--" comment lines are dropped only while no statement is open; inside a
        // statement they are kept. firstLine marks where each statement starts.
        if (current.trimmed().isEmpty()) {
            if (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("--")))
                continue;
            firstLine = lineNo;
        }
        current += line + QLatin1Char('\n');
        // head is the first word of the gathered text, cut at a space or a colon and upper-cased,
        // so "begin foo;" gives "BEGIN". A line ending in ';' flushes the statement unless head is
        // BEGIN or DECLARE.
        const QString head = current.trimmed().section(QLatin1Char(' '), 0, 0).section(QLatin1Char(':'), 0, 0).toUpper();
        const bool isBlock = head == QLatin1String("BEGIN") || head == QLatin1String("DECLARE");
        if (!isBlock && trimmed.endsWith(QLatin1Char(';')))
            flush();
    }
    // Runs any statement left without a terminator, and then one commit covers the whole script.
    flush();
    be.commit();
}

void createTrigger(const QString &installDir, const QString &schema, const QString &name, const QString &table,
                   const QString &timingEvent, const QString &body)
{
    if (schemaPath(installDir, schema).isEmpty())
        throw EOracleError(QStringLiteral("ORA-01918: user '%1' does not exist in %2").arg(schema.toUpper(), installDir));
    EmbeddedBackend be(installDir, schema, QString(), false);
    // The schema name is passed trimmed and upper-cased, matching how schemaPath compares names.
    be.createTrigger(schema.trimmed().toUpper(), name, table, timingEvent, body);
}

void setKeyCounter(const QString &installDir, const QString &schema, const QString &table, qint64 lastValue)
{
    if (schemaPath(installDir, schema).isEmpty())
        throw EOracleError(QStringLiteral("ORA-01918: user '%1' does not exist in %2").arg(schema.toUpper(), installDir));
    EmbeddedBackend be(installDir, schema, QString(), false);
    // The counter is stored under the normalized schema name, and the change is committed before
    // the backend goes out of scope.
    be.setKeyCounter(schema.trimmed().toUpper(), table, lastValue);
    be.commit();
}

}  // namespace zvt::oracle
