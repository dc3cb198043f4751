// The database session: logon to an Oracle database alias or to an embedded
// installation, connected state, commit and rollback, the alias list.
//
// Transactions behave as in Oracle: nothing commits by itself, a failed
// statement undoes only itself, DDL commits, open row sources survive a
// commit or rollback, and a normal logoff (Connected = false) commits.
#pragma once

#include "oracle/OracleTypes.h"

#include <QStringList>
#include <memory>

#include <set>

namespace zvt::oracle {
class Backend;
}
class TOracleStatement;

class TOracleSession {
public:
    TOracleSession();
    ~TOracleSession();
    TOracleSession(const TOracleSession &) = delete;
    TOracleSession &operator=(const TOracleSession &) = delete;

    // Logon user name, password and database alias.
    QString LogonUsername() const { return m_user; }
    void SetLogonUsername(const QString &v) { m_user = v; }
    QString LogonPassword() const { return m_password; }
    void SetLogonPassword(const QString &v) { m_password = v; }
    QString LogonDatabase() const { return m_database; }
    void SetLogonDatabase(const QString &v) { m_database = v; }

    // Connected state: true logs on (raises EOracleError on failure), false
    // logs off after committing what is pending.
    bool Connected() const;
    void SetConnected(bool connected);
    void LogOn() { SetConnected(true); }
    void LogOff() { SetConnected(false); }

    void Commit();
    void Rollback();
    // A named point in the open transaction (a name used again moves the point), and the undo
    // of everything done after it: the transaction stays open. Commit and Rollback end every
    // savepoint.
    void Savepoint(const QString &name);
    void RollbackToSavepoint(const QString &name);
    // Opens the transaction now instead of at its first write. On an embedded installation a
    // query outside a transaction reads in a transaction of its own (a lock taken and given back
    // on every query); opened first, the reads and writes of one unit of work share one. Oracle
    // needs nothing: there it changes nothing.
    void StartTransaction();

    // Directory holding the embedded installations (one subdirectory per
    // alias). Defaults to DefaultDatabasesDirectory(QString()).
    QString DatabasesDirectory() const { return m_databasesDir; }
    void SetDatabasesDirectory(const QString &dir) { m_databasesDir = dir; }

    // ZVT_DATABASES when set, else the folder "databases" beside the given
    // settings file (or beside the current directory when none is given).
    static QString DefaultDatabasesDirectory(const QString &settingsFile);

    // Database aliases, sorted, without duplicates: the Oracle client's
    // (tnsnames.ora under TNS_ADMIN, ODBC data sources) and the embedded
    // installations of DatabasesDirectory().
    QStringList AliasList() const;

    // Which back end serves LogonDatabase(): "embedded" when the alias is an
    // installation under DatabasesDirectory(), else "oracle". Setting
    // "oracle" forces the Oracle back end over Qt SQL (QOCI, else QODBC).
    QString Backend() const { return m_backendChoice; }
    void SetBackend(const QString &choice) { m_backendChoice = choice; }

    // Internal: the live back end (nullptr when not connected).
    zvt::oracle::Backend *backend() const { return m_backend.get(); }
    // Internal: statements of this session, told when it goes away.
    void attachStatement(TOracleStatement *s) { m_statements.insert(s); }
    void detachStatement(TOracleStatement *s) { m_statements.erase(s); }

private:
    QString m_user, m_password, m_database;
    QString m_databasesDir;
    QString m_backendChoice;
    std::unique_ptr<zvt::oracle::Backend> m_backend;
    std::set<TOracleStatement *> m_statements;
};
