// The embedded back end: an installation directory of SQLite files, one per
// schema user, reached through one connection. The login user's file is the
// main database; the other schemas are attached when a statement names them
// and the least recently used one is detached when SQLite's attach limit is
// reached, so any number of schemas works.
//
// Each schema file keeps, beside its tables, the tables
//   zvt_account(salt, hash)            the user's password (salted hash)
//   zvt_columns(...)                   the Oracle column types (dictionary)
//   zvt_triggers(name, table, event, enabled)
//   zvt_sequences(name, last_value, increment_by)
//   zvt_keycounters(table_name, last_value)   behind getSequence('T')
#pragma once

#include "oracle/Backend.h"
#include "oracle/SqlAdapter.h"

#include <QSet>

#include <array>
#include <map>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace zvt::oracle {

class EmbeddedBackend;

struct SchemaState {
    QString name;
    QString path;
    std::map<QString, TableInfo> tables;
    QHash<QString, bool> triggerEnabled;  // trigger name -> enabled
    QHash<QString, QString> triggerTable;
    QHash<QString, QString> triggerEvent;
    QHash<QString, qint64> sequences;  // name -> last value (for the dictionary)
    QHash<QString, qint64> currval;
    QString initParam;
};

struct ColumnRule {
    QString schema, table;
    ColumnInfo column;
    enum Kind { Number, Float, Varchar, Char, Date, Text, Other } kind;
};

namespace embedded {

// A value as a column's data rule sees it: SQLite's type (SQLITE_NULL, SQLITE_INTEGER,
// SQLITE_FLOAT, SQLITE_TEXT, ...) and the value of that type.
struct RuleInput {
    int type = 0;
    qint64 i = 0;
    double d = 0;
    const unsigned char *text = nullptr;  // UTF-8
    int bytes = 0;
    int chars = -1;  // characters of the text, when the caller counted them
};
// What the rule makes of it: the value as it came, NULL, another value, or the error that
// refuses it.
struct RuleOutput {
    enum Kind { Same, Null, Int, Real, Text, Error } kind = Same;
    qint64 i = 0;
    double d = 0;
    QByteArray text;
    QString error;
};
RuleOutput applyColumnRule(const ColumnRule &rule, const RuleInput &value);

}  // namespace embedded

class EmbeddedBackend final : public Backend, public AdapterCatalog {
public:
    // Logs on as `user`; with checkPassword false (installer) the account is
    // not checked.
    EmbeddedBackend(const QString &installDir, const QString &user, const QString &password, bool checkPassword);
    ~EmbeddedBackend() override;

    std::unique_ptr<Cursor> createCursor() override;
    void commit() override;
    void rollback() override;
    void savepoint(const QString &name) override;
    void rollbackToSavepoint(const QString &name) override;
    void startTransaction() override { beginIfNeeded(); }
    void logoff() override;

    // AdapterCatalog
    QString loginSchema() const override { return m_login; }
    bool hasSchema(const QString &upperName) const override;
    QString dbName(const QString &schema) const override;
    const TableInfo *table(const QString &schema, const QString &upperName) const override;

    std::shared_ptr<Adapted> adapt(const QString &sql);
    int catalogGeneration() const { return m_catalogGen; }
    int attachGeneration() const { return m_attachGen; }
    void ensureAttached(const QSet<QString> &schemas);
    void ensureAttached(const QStringList &schemas);
    // The same for one schema, without building a set: the per-row path asks for one.
    void ensureAttached(const QString &schema);
    void beginIfNeeded();
    // The savepoint around a statement that must fail whole (a block, DML with RETURNING):
    // prepared once, as it runs for every row. Undo rolls back to it and releases it, and
    // reports no failure.
    enum class Savepoint { Begin, Release, Undo };
    void statementSavepoint(Savepoint what);
    // After a statement failed on another session's write lock (ORA-00054), having waited
    // `waitedMs` for it so far: makes a new try able to wait and tells whether to try again.
    bool readyToRetryAfterLock(qint64 waitedMs);
    void executeDdl(const QString &sql);
    void alterTrigger(const QString &schema, const QString &name, bool enable);
    void createTrigger(const QString &schema, const QString &name, const QString &table,
                       const QString &timingEvent, const QString &body);
    void setKeyCounter(const QString &schema, const QString &table, qint64 value);

    sqlite3 *handle() const { return m_db; }
    // Translates SQLite's message to the form Oracle's would take.
    QString errorText(const QString &sqliteMessage, const QString &schema) const;
    [[noreturn]] void raise(const QString &schema = QString()) const;
    void exec(const QString &sql);

    // Used by the SQL functions.
    const ColumnRule &rule(int i) const { return m_rules[size_t(i)]; }
    int ruleCount() const { return int(m_rules.size()); }
    SchemaState *schema(const QString &name);
    QString user() const { return m_login; }
    bool triggerEnabled(const QString &schema, const QString &name);
    qint64 nextKey(const QString &schema, const QString &table);
    // After part of the open transaction was undone (a failed statement, a rollback to a
    // savepoint): getSequence's counters go back up past every number handed out.
    void keepKeysPastUndo() noexcept;
    // Fails naming the file when the database `db` ("main" or an attached name) is not a
    // readable schema file of an installation.
    void checkSchemaFile(const QString &db, const QString &path);
    qint64 sequenceValue(const QString &schema, const QString &name, bool next);
    QString lastLargeRbState;

    // Creates a schema file with its account (installer).
    static void createSchemaFile(const QString &installDir, const QString &user, const QString &password);
    static void setAccountPassword(const QString &path, const QString &password);

private:
    void scanFiles();
    void rescan();
    void loadSchemas();
    void loadSchema(SchemaState &s, sqlite3 *db, const QString &dbname);
    void reloadSchema(const QString &name);
    void assignRules(SchemaState &s);
    void rebuildRules();
    void applyPendingSync();
    void refreshDictionary();
    void registerFunctions(sqlite3 *db);
    void ddlCreateTable(const std::vector<SqlToken> &t, size_t i);
    void ddlCreateIndex(const std::vector<SqlToken> &t, size_t i, bool unique);
    void ddlCreateSequence(const std::vector<SqlToken> &t, size_t i);
    void ddlDrop(const std::vector<SqlToken> &t);
    void ddlAlterTable(const std::vector<SqlToken> &t, size_t i);

    // getSequence's statements on one connection: KA999SEQ's (served schemas) and the layer's
    // own key counters.
    struct KeyCounterStatements {
        sqlite3_stmt *servedNext = nullptr, *servedRead = nullptr, *servedInsert = nullptr, *servedRaise = nullptr;
        sqlite3_stmt *counterNext = nullptr, *counterRaise = nullptr;
        void finalize();
    };
    // A connection of its own to one schema file, for getSequence's autonomous transactions.
    struct AutonomousCounter {
        sqlite3 *db = nullptr;
        sqlite3_stmt *begin = nullptr, *commit = nullptr;
        KeyCounterStatements statements;
    };
    KeyCounterStatements &keyCounterStatements(KeyCounterStatements &st, sqlite3 *db, const QString &schemaName,
                                               const QString &prefix);
    bool servedNumbering(const QString &schemaName) const;
    qint64 countKey(sqlite3 *db, KeyCounterStatements &st, const QString &schemaName, const QByteArray &table, qint64 floor);
    KeyCounterStatements &countersInTransaction(const QString &schemaName);
    AutonomousCounter &autonomousCounter(const QString &schemaName);
    template <typename F>
    auto autonomously(const QString &schemaName, F work);
    void closeAutonomousCounters();
    void raiseKeyCountersAfterRollback();

    sqlite3 *m_db = nullptr;
    std::map<QString, AutonomousCounter> m_autonomous;
    std::unordered_map<QString, KeyCounterStatements> m_countersInTxn;  // schema -> on this connection
    int m_countersInTxnGen = -1;
    int m_countersInTxnCatalog = -1;
    int m_autonomousCatalog = -1;
    std::unordered_map<QString, qint64> m_keysHandedOut;  // "SCHEMA.TABLE" -> highest number handed out
    QSet<QString> m_keysCountedInTxn;  // counted inside the open transaction
    int m_keysCountedEpoch = 0;  // moves on whenever m_keysCountedInTxn is emptied
    // What the last getSequence worked out for its table, kept while it stays valid.
    struct {
        QString schemaName, tableName;  // as the last getSequence named them
        QByteArray table, db;
        QString key;
        qint64 *handedOut = nullptr;  // its entry of m_keysHandedOut
        int countedEpoch = -1;  // the key is in m_keysCountedInTxn while this is the epoch
        KeyCounterStatements *counters = nullptr;  // in m_countersInTxn, for these generations
        int countersGen = -1, countersCatalog = -1;
    } m_lastKey;
    qint64 keysHandedOut(const QString &key) const;
    void forgetKeysCountedInTxn();
    QString m_dir;
    QString m_login;
    std::map<QString, SchemaState> m_schemas;
    QHash<QString, qint64> m_attached;  // schema -> last use
    qint64 m_tick = 0;
    int m_attachLimit = 10;
    int m_attachGen = 0;
    int m_catalogGen = 0;
    bool m_inTxn = false;
    bool m_dictionaryInTxn = false;
    QSet<QString> m_syncPending;
    std::vector<ColumnRule> m_rules;
    QHash<QString, std::shared_ptr<Adapted>> m_adaptCache;
    sqlite3_stmt *m_begin = nullptr;
    sqlite3_stmt *m_commit = nullptr;
    sqlite3_stmt *m_savepoint[3] = {nullptr, nullptr, nullptr};  // by Savepoint
    // The caller's savepoints (Savepoint): name -> SAVEPOINT, RELEASE, ROLLBACK TO, prepared
    // once; `m_savepointsSet` names those set in the open transaction.
    QHash<QString, std::array<sqlite3_stmt *, 3>> m_namedSavepoints;
    QSet<QString> m_savepointsSet;
    bool m_rolledBackToSavepoint = false;
    void stepNamedSavepoint(const QString &name, int what);
    QHash<QString, sqlite3_stmt *> m_triggerStmts;
    int m_triggerStmtGen = -1;
};

// Drops the password derivations kept for this process, so that the next logon derives
// again as the first logon of a new process does (a benchmark running many runs in one
// process calls it before each).
void forgetDerivedPasswords();

}  // namespace zvt::oracle
