// The session: choosing the back end, logon, logoff, transactions, aliases.
#include "oracle/OracleSession.h"

#include "oracle/Backend.h"
#include "oracle/OracleQuery.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

using namespace zvt::oracle;

TOracleSession::TOracleSession() : m_databasesDir(DefaultDatabasesDirectory(QString())) {}

TOracleSession::~TOracleSession()
{
    // Destroying a connected session logs off without committing, as a
    // client that goes away does. Its statements stay usable objects that
    // report "not connected".
    m_backend.reset();
    while (!m_statements.empty())
        (*m_statements.begin())->SetSession(nullptr);
}

bool TOracleSession::Connected() const { return m_backend != nullptr; }

void TOracleSession::SetConnected(bool connected)
{
    if (connected == Connected())
        return;
    if (!connected) {
        std::unique_ptr<zvt::oracle::Backend> b = std::move(m_backend);
        b->logoff();  // commits what is pending; a failure keeps nothing open
        return;
    }
    const QString installDir = embeddedInstallDir(m_databasesDir, m_database);
    const bool forceOracle = m_backendChoice.compare(QLatin1String("oracle"), Qt::CaseInsensitive) == 0;
    if (!installDir.isEmpty() && !forceOracle)
        m_backend = openEmbedded(installDir, m_user, m_password);
    else
        m_backend = openQtSql(m_database, m_user, m_password);
}

void TOracleSession::Commit()
{
    if (!m_backend)
        throw EOracleError(QStringLiteral("ORA-03114: not connected to ORACLE"));
    m_backend->commit();
}

void TOracleSession::Rollback()
{
    if (!m_backend)
        throw EOracleError(QStringLiteral("ORA-03114: not connected to ORACLE"));
    m_backend->rollback();
}

void TOracleSession::Savepoint(const QString &name)
{
    if (!m_backend)
        throw EOracleError(QStringLiteral("ORA-03114: not connected to ORACLE"));
    // The usual name is upper case already: used as it is.
    const bool upper = std::none_of(name.cbegin(), name.cend(), [](QChar c) { return c.isLower(); });
    m_backend->savepoint(upper ? name : name.toUpper());
}

void TOracleSession::StartTransaction()
{
    if (!m_backend)
        throw EOracleError(QStringLiteral("ORA-03114: not connected to ORACLE"));
    m_backend->startTransaction();
}

void TOracleSession::RollbackToSavepoint(const QString &name)
{
    if (!m_backend)
        throw EOracleError(QStringLiteral("ORA-03114: not connected to ORACLE"));
    m_backend->rollbackToSavepoint(name.toUpper());
}

QString TOracleSession::DefaultDatabasesDirectory(const QString &settingsFile)
{
    const QString env = qEnvironmentVariable("ZVT_DATABASES");
    if (!env.isEmpty())
        return env;
    const QString base = settingsFile.isEmpty() ? QDir::currentPath() : QFileInfo(settingsFile).absolutePath();
    return QDir(base).filePath(QStringLiteral("databases"));
}

QStringList TOracleSession::AliasList() const
{
    QStringList all = clientAliases() + embeddedAliases(m_databasesDir);
    // Sorted, without duplicates; names that differ only in case are one.
    std::sort(all.begin(), all.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    QStringList out;
    for (const QString &a : all)
        if (out.isEmpty() || out.back().compare(a, Qt::CaseInsensitive) != 0)
            out << a;
    return out;
}
