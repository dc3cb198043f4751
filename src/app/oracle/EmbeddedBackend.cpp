// The embedded back end: connection, schemas, catalogue, transactions, sequences.
#include "oracle/EmbeddedBackend.h"
#include "oracle/EmbeddedShared.h"

#include "oracle/Values.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QThread>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <sqlite3.h>

namespace zvt::oracle {

using namespace embedded;

namespace {

// The key derivation is most of a logon's own work, and one zvt run logs on with the same
// account more than once (at start-up, then again for the command list's CONNECT). So a
// derivation is kept for the process, keyed by the salt and a single-round digest of the
// password (never the password itself): the same account with the same password is proven
// again by one comparison. A changed password brings a new salt and hash, so nothing kept
// can let an old password in.
std::mutex derivedGuard;
QHash<QByteArray, QString> derived;

bool passwordMatches(const QString &salt, const QString &storedHash, const QString &password)
{
    const QByteArray key =
        salt.toUtf8() + ':' +
        QCryptographicHash::hash((salt + QLatin1Char(':') + password.toUpper()).toUtf8(), QCryptographicHash::Sha256);
    {
        const std::lock_guard<std::mutex> lock(derivedGuard);
        const auto it = derived.constFind(key);
        if (it != derived.constEnd())
            return *it == storedHash;
    }
    const QString hash = passwordHash(salt, password);
    const std::lock_guard<std::mutex> lock(derivedGuard);
    // A handful of accounts per run; the bound only keeps a long-lived process from growing.
    if (derived.size() >= 64)
        derived.clear();
    derived.insert(key, hash);
    return hash == storedHash;
}

}  // namespace

void forgetDerivedPasswords()
{
    const std::lock_guard<std::mutex> lock(derivedGuard);
    derived.clear();
}

EmbeddedBackend::EmbeddedBackend(const QString &installDir, const QString &user, const QString &password,
                                 bool checkPassword)
    : m_dir(installDir), m_login(user.trimmed().toUpper())
{
    const QString denied = QStringLiteral("ORA-01017: invalid username/password; logon denied");
    scanFiles();
    auto it = m_schemas.find(m_login);
    if (m_login.isEmpty() || it == m_schemas.end())
        fail(denied);
    if (sqlite3_open_v2(utf8(it->second.path).constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        fail(QStringLiteral("ORA-01034: cannot open %1: %2").arg(it->second.path, msg));
    }
    try {
        sqlite3_extended_result_codes(m_db, 0);
        sqlite3_busy_timeout(m_db, kLockWaitMs);
        // A misspelt column must fail, never turn into a string literal.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        // Triggers and column defaults call the layer's functions.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 1, nullptr);
        m_attachLimit = sqlite3_limit(m_db, SQLITE_LIMIT_ATTACHED, -1);
        checkSchemaFile(QStringLiteral("main"), it->second.path);
        exec(QStringLiteral("PRAGMA main.synchronous=NORMAL"));
        if (checkPassword) {
            sqlite3_stmt *st = nullptr;
            bool ok = false;
            if (sqlite3_prepare_v2(m_db, "SELECT salt, hash FROM main.zvt_account", -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW) {
                const QString salt = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
                const QString hash = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
                ok = !password.isEmpty() && passwordMatches(salt, hash, password);
            }
            sqlite3_finalize(st);
            if (!ok)
                fail(denied);
        }
        registerFunctions(m_db);
        loadSchemas();
        if (sqlite3_prepare_v3(m_db, "BEGIN", -1, SQLITE_PREPARE_PERSISTENT, &m_begin, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v3(m_db, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &m_commit, nullptr) != SQLITE_OK)
            raise();
    } catch (...) {
        sqlite3_finalize(m_begin);
        sqlite3_finalize(m_commit);
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw;
    }
}

void EmbeddedBackend::checkSchemaFile(const QString &db, const QString &path)
{
    // A damaged login schema file, or an SQLite database of something else that carries its
    // name, is reported by its path before anything reads or writes it (the other schemas'
    // files are checked as their catalogues load).
    sqlite3_stmt *st = nullptr;
    const QByteArray sql = utf8(QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE type = 'table' AND "
                                               "name IN ('zvt_account', 'zvt_columns')")
                                    .arg(db));
    int rc = sqlite3_prepare_v2(m_db, sql.constData(), -1, &st, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(st);
    const int found = rc == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_finalize(st);
    if (found < 0)
        fail(QStringLiteral("ORA-00604: %1 is not a schema file of this program: %2").arg(path, msg));
    if (found < 2)
        fail(QStringLiteral("ORA-00604: %1 is not a schema file of this program: it holds no account and no column catalogue")
                 .arg(path));
}

EmbeddedBackend::~EmbeddedBackend()
{
    orphanCursors();
    if (m_db && !sqlite3_get_autocommit(m_db)) {
        // A session destroyed while connected rolls back; numbers counted in that transaction
        // stay taken.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        m_inTxn = false;
        try {
            raiseKeyCountersAfterRollback();
        } catch (...) {
        }
    }
    closeAutonomousCounters();
    for (auto &entry : m_countersInTxn)
        entry.second.finalize();
    for (sqlite3_stmt *st : std::as_const(m_triggerStmts))
        sqlite3_finalize(st);
    if (m_db) {
        sqlite3_finalize(m_begin);
        sqlite3_finalize(m_commit);
        for (sqlite3_stmt *st : m_savepoint)
            sqlite3_finalize(st);
        for (const auto &named : std::as_const(m_namedSavepoints))
            for (sqlite3_stmt *st : named)
                sqlite3_finalize(st);
        sqlite3_close_v2(m_db);
    }
}

void EmbeddedBackend::exec(const QString &sql)
{
    char *err = nullptr;
    if (sqlite3_exec(m_db, utf8(sql).constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : "unknown error");
        sqlite3_free(err);
        if (sqlite3_get_autocommit(m_db))
            m_inTxn = false;
        fail(errorText(msg, QString()));
    }
}

void EmbeddedBackend::raise(const QString &schema) const
{
    fail(errorText(QString::fromUtf8(sqlite3_errmsg(m_db)), schema));
}

QString EmbeddedBackend::errorText(const QString &m, const QString &schemaIn) const
{
    const QString schema = schemaIn.isEmpty() ? m_login : schemaIn;
    if (m.startsWith(QLatin1String("ORA-")) || m.startsWith(QLatin1String("ZVT-")) || m.startsWith(QLatin1String("PLS-")))
        return m;
    if (m.startsWith(QLatin1String("NOT NULL constraint failed: "))) {
        const QStringList p = m.mid(28).split(QLatin1Char('.'));
        return QStringLiteral("ORA-01400: cannot insert NULL into (\"%1\".\"%2\".\"%3\")")
            .arg(schema, p.value(0), p.value(1));
    }
    if (m.startsWith(QLatin1String("UNIQUE constraint failed: ")))
        return QStringLiteral("ORA-00001: unique constraint (%1) violated (%2)").arg(schema, m.mid(26));
    if (m.startsWith(QLatin1String("CHECK constraint failed")))
        return QStringLiteral("ORA-02290: check constraint violated (%1)").arg(m);
    if (m.startsWith(QLatin1String("no such table: ")))
        return QStringLiteral("ORA-00942: table or view does not exist (%1)").arg(m.mid(15));
    if (m.startsWith(QLatin1String("no such column: ")))
        return QStringLiteral("ORA-00904: \"%1\": invalid identifier").arg(m.mid(16).toUpper());
    if (m.contains(QLatin1String("database is locked")) || m.contains(QLatin1String("database table is locked")))
        return QStringLiteral("ORA-00054: resource busy (%1)").arg(m);
    if (m.contains(QLatin1String("ambiguous column name")))
        return QStringLiteral("ORA-00918: column ambiguously defined (%1)").arg(m);
    return QStringLiteral("ORA-00604: error in the embedded database: %1").arg(m);
}

bool EmbeddedBackend::hasSchema(const QString &n) const { return m_schemas.count(n) > 0; }

QString EmbeddedBackend::dbName(const QString &schema) const
{
    return schema == m_login ? QStringLiteral("main") : quoteName(schema);
}

const TableInfo *EmbeddedBackend::table(const QString &schema, const QString &name) const
{
    auto s = m_schemas.find(schema);
    if (s == m_schemas.end())
        return nullptr;
    auto t = s->second.tables.find(name);
    return t == s->second.tables.end() ? nullptr : &t->second;
}

SchemaState *EmbeddedBackend::schema(const QString &name)
{
    auto s = m_schemas.find(name);
    return s == m_schemas.end() ? nullptr : &s->second;
}

std::shared_ptr<Adapted> EmbeddedBackend::adapt(const QString &sql)
{
    auto it = m_adaptCache.constFind(sql);
    if (it != m_adaptCache.constEnd())
        return *it;
    std::shared_ptr<Adapted> ad;
    try {
        ad = adaptStatement(sql, *this);
    } catch (const EOracleError &e) {
        // Another session (or the installer) may have created the table or
        // the schema since this one logged on: look again, once.
        if (!e.Message().startsWith(QLatin1String("ORA-00942")) && !e.Message().startsWith(QLatin1String("ORA-02289")))
            throw;
        rescan();
        ad = adaptStatement(sql, *this);
    }
    if (m_adaptCache.size() > 2000)
        m_adaptCache.clear();
    m_adaptCache.insert(sql, ad);
    return ad;
}

void EmbeddedBackend::ensureAttached(const QString &schema)
{
    if (schema == m_login)
        return;
    if (auto it = m_attached.find(schema); it != m_attached.end()) {
        *it = ++m_tick;
        return;
    }
    ensureAttached(QStringList{schema});
}

void EmbeddedBackend::ensureAttached(const QSet<QString> &schemas)
{
    ensureAttached(QStringList(schemas.cbegin(), schemas.cend()));
}

void EmbeddedBackend::ensureAttached(const QStringList &schemas)
{
    for (const QString &s : schemas) {
        if (s == m_login)
            continue;
        auto it = m_attached.find(s);
        if (it != m_attached.end()) {
            *it = ++m_tick;
            continue;
        }
        SchemaState *st = schema(s);
        if (!st)
            fail(QStringLiteral("ORA-01918: user '%1' does not exist").arg(s));
        if (m_attached.size() >= m_attachLimit) {
            // Detach the least recently used schema that no statement is
            // reading and no transaction holds.
            auto pick = [&] {
                QString victim;
                qint64 best = 0;
                for (auto a = m_attached.constBegin(); a != m_attached.constEnd(); ++a) {
                    if (schemas.contains(a.key()))
                        continue;
                    if (sqlite3_txn_state(m_db, utf8(a.key()).constData()) != SQLITE_TXN_NONE)
                        continue;
                    if (victim.isEmpty() || a.value() < best) {
                        victim = a.key();
                        best = a.value();
                    }
                }
                return victim;
            };
            QString victim = pick();
            if (victim.isEmpty()) {
                // A row source still reading keeps every schema read since
                // it opened in use: let open row sources keep their rows,
                // which ends those reads.
                for (Cursor *c : m_cursors)
                    c->detachFromTransaction();
                victim = pick();
            }
            if (victim.isEmpty())
                fail(QStringLiteral("ZVT-00004: more than %1 schemas take part in one transaction; commit first")
                         .arg(m_attachLimit + 1));
            exec(QStringLiteral("DETACH DATABASE ") + quoteName(victim));
            m_attached.remove(victim);
            ++m_attachGen;
        }
        sqlite3_stmt *st2 = nullptr;
        const QString sql = QStringLiteral("ATTACH DATABASE ?1 AS ") + quoteName(s);
        if (sqlite3_prepare_v2(m_db, utf8(sql).constData(), -1, &st2, nullptr) != SQLITE_OK)
            raise();
        const QByteArray path = utf8(st->path);
        sqlite3_bind_text(st2, 1, path.constData(), int(path.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(st2);
        sqlite3_finalize(st2);
        if (rc != SQLITE_DONE)
            raise();
        // WAL with NORMAL syncing keeps a commit per row cheap; SQLite
        // takes the setting only outside a transaction.
        if (sqlite3_get_autocommit(m_db))
            exec(QStringLiteral("PRAGMA %1.synchronous=NORMAL").arg(quoteName(s)));
        else
            m_syncPending.insert(s);  // set after the transaction
        m_attached.insert(s, ++m_tick);
        ++m_attachGen;
    }
}

void EmbeddedBackend::beginIfNeeded()
{
    if (m_inTxn && !sqlite3_get_autocommit(m_db))
        return;
    if (sqlite3_step(m_begin) != SQLITE_DONE) {
        sqlite3_reset(m_begin);
        raise();
    }
    sqlite3_reset(m_begin);
    m_inTxn = true;
    m_savepointsSet.clear();
}

void EmbeddedBackend::stepNamedSavepoint(const QString &name, int what)
{
    auto it = m_namedSavepoints.find(name);
    if (it == m_namedSavepoints.end())
        it = m_namedSavepoints.insert(name, {nullptr, nullptr, nullptr});
    sqlite3_stmt *&st = (*it)[size_t(what)];
    if (!st) {
        static const char *const verbs[] = {"SAVEPOINT ", "RELEASE ", "ROLLBACK TO "};
        const QByteArray sql = QByteArray(verbs[what]) + utf8(quoteName(name));
        if (sqlite3_prepare_v3(m_db, sql.constData(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
            st = nullptr;
            raise();
        }
    }
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc != SQLITE_DONE)
        raise();
}

void EmbeddedBackend::savepoint(const QString &name)
{
    beginIfNeeded();
    // Oracle moves a savepoint whose name is used again; SQLite would stack a second one.
    if (m_savepointsSet.contains(name)) {
        stepNamedSavepoint(name, 1);
        try {
            stepNamedSavepoint(name, 0);
        } catch (...) {
            m_savepointsSet.remove(name);
            throw;
        }
        return;
    }
    stepNamedSavepoint(name, 0);
    m_savepointsSet.insert(name);
}

void EmbeddedBackend::rollbackToSavepoint(const QString &name)
{
    if (!m_inTxn || sqlite3_get_autocommit(m_db) || !m_savepointsSet.contains(name))
        fail(QStringLiteral("ORA-01086: savepoint '%1' never established in this session or is invalid").arg(name));
    stepNamedSavepoint(name, 2);
    // getSequence numbers counted inside the undone part must not be handed out again.
    keepKeysPastUndo();
    if (m_dictionaryInTxn)
        refreshDictionary();
}

void EmbeddedBackend::statementSavepoint(Savepoint what)
{
    static const char *const texts[] = {"SAVEPOINT zvt_statement", "RELEASE zvt_statement", "ROLLBACK TO zvt_statement"};
    sqlite3_stmt *&st = m_savepoint[int(what)];
    if (!st && sqlite3_prepare_v3(m_db, texts[int(what)], -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
        st = nullptr;
        raise();
    }
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (what == Savepoint::Undo) {
        if (rc == SQLITE_DONE)
            statementSavepoint(Savepoint::Release);
        keepKeysPastUndo();
        return;
    }
    if (rc != SQLITE_DONE) {
        if (sqlite3_get_autocommit(m_db))
            m_inTxn = false;
        raise();
    }
}

bool EmbeddedBackend::readyToRetryAfterLock(qint64 waitedMs)
{
    if (waitedMs >= kLockWaitMs)
        return false;
    // SQLite waits for a write lock only when the connection does not read the file already:
    // asked to write by a connection that reads it (an open row source, or a read earlier in
    // the transaction), it fails at once, since waiting could deadlock. When the transaction
    // has written nothing yet, ending it loses nothing: open row sources keep their remaining
    // rows in memory, the reads end, and the statement's next try waits as promised.
    if (sqlite3_txn_state(m_db, nullptr) != SQLITE_TXN_WRITE) {
        for (Cursor *c : m_cursors)
            c->detachFromTransaction();
        rollback();
        return true;
    }
    // The transaction holds writes that must not be lost: try again after a pause while the
    // lock is held. Once the other session commits, this transaction's reads are older than
    // its data and the write cannot succeed before this transaction ends: ORA-00054 then.
    if (sqlite3_extended_errcode(m_db) == SQLITE_BUSY_SNAPSHOT)
        return false;
    QThread::msleep(20);
    return true;
}

void EmbeddedBackend::commit()
{
    if (!m_inTxn || sqlite3_get_autocommit(m_db)) {
        m_inTxn = false;
        return;
    }
    const int rc = sqlite3_step(m_commit);
    sqlite3_reset(m_commit);
    if (rc != SQLITE_DONE) {
        // Readers still stepping can keep SQLite from committing: keep
        // their rows and try again.
        for (Cursor *c : m_cursors)
            c->detachFromTransaction();
        if (sqlite3_step(m_commit) != SQLITE_DONE) {
            const QString msg = errorText(QString::fromUtf8(sqlite3_errmsg(m_db)), QString());
            sqlite3_reset(m_commit);
            // A commit that undid the transaction took its numbers with it.
            keepKeysPastUndo();
            fail(msg);
        }
        sqlite3_reset(m_commit);
    }
    m_inTxn = false;
    m_savepointsSet.clear();
    if (std::exchange(m_rolledBackToSavepoint, false))
        raiseKeyCountersAfterRollback();
    else
        forgetKeysCountedInTxn();
    applyPendingSync();
}

void EmbeddedBackend::applyPendingSync()
{
    if (m_syncPending.isEmpty() || !sqlite3_get_autocommit(m_db))
        return;
    const QSet<QString> pending = std::exchange(m_syncPending, {});
    for (const QString &s : pending)
        if (m_attached.contains(s))
            sqlite3_exec(m_db, utf8(QStringLiteral("PRAGMA %1.synchronous=NORMAL").arg(quoteName(s))).constData(),
                         nullptr, nullptr, nullptr);
}

void EmbeddedBackend::rollback()
{
    if (!m_inTxn || sqlite3_get_autocommit(m_db)) {
        m_inTxn = false;
        return;
    }
    // A rollback would end the reading of open row sources: they keep their
    // remaining rows.
    for (Cursor *c : m_cursors)
        c->detachFromTransaction();
    exec(QStringLiteral("ROLLBACK"));
    m_inTxn = false;
    m_savepointsSet.clear();
    m_rolledBackToSavepoint = false;
    applyPendingSync();
    raiseKeyCountersAfterRollback();
    // The dictionary lives in temporary tables: a refresh made inside the
    // transaction was undone with it.
    if (m_dictionaryInTxn) {
        m_dictionaryInTxn = false;
        refreshDictionary();
    }
}

void EmbeddedBackend::logoff() { commit(); }

void EmbeddedBackend::loadSchema(SchemaState &s, sqlite3 *db, const QString &dbname)
{
    s.tables.clear();
    s.triggerEnabled.clear();
    s.triggerTable.clear();
    s.triggerEvent.clear();
    s.sequences.clear();
    auto query = [&](const QString &sql, const std::function<void(sqlite3_stmt *)> &row) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, utf8(sql).constData(), -1, &st, nullptr) != SQLITE_OK) {
            const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_finalize(st);
            fail(QStringLiteral("ORA-00604: %1 is not a schema file of this program: %2").arg(s.path, msg));
        }
        while (sqlite3_step(st) == SQLITE_ROW)
            row(st);
        sqlite3_finalize(st);
    };
    auto text = [](sqlite3_stmt *st, int i) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)));
    };
    auto intOrNull = [](sqlite3_stmt *st, int i) {
        return sqlite3_column_type(st, i) == SQLITE_NULL ? -1 : sqlite3_column_int(st, i);
    };
    query(QStringLiteral("SELECT table_name, column_name, column_id, data_type, data_length, data_precision, "
                         "data_scale, nullable FROM %1.zvt_columns ORDER BY table_name, column_id")
              .arg(dbname),
          [&](sqlite3_stmt *st) {
              ColumnInfo c;
              c.name = text(st, 1);
              c.id = sqlite3_column_int(st, 2);
              c.dataType = text(st, 3);
              c.length = intOrNull(st, 4);
              c.precision = intOrNull(st, 5);
              c.scale = intOrNull(st, 6);
              c.nullable = text(st, 7) != QLatin1String("N");
              TableInfo &t = s.tables[text(st, 0)];
              t.name = text(st, 0);
              t.columns.push_back(c);
          });
    query(QStringLiteral("SELECT trigger_name, table_name, triggering_event, enabled FROM %1.zvt_triggers").arg(dbname),
          [&](sqlite3_stmt *st) {
              s.triggerEnabled.insert(text(st, 0), sqlite3_column_int(st, 3) != 0);
              s.triggerTable.insert(text(st, 0), text(st, 1));
              s.triggerEvent.insert(text(st, 0), text(st, 2));
          });
    query(QStringLiteral("SELECT sequence_name, last_value FROM %1.zvt_sequences").arg(dbname),
          [&](sqlite3_stmt *st) { s.sequences.insert(text(st, 0), sqlite3_column_int64(st, 1)); });
}

// Numbers the data rules of every column afresh. Adapted statements carry
// these numbers; they are adapted again whenever the catalogue changes.
void EmbeddedBackend::rebuildRules()
{
    m_rules.clear();
    for (auto &entry : m_schemas)
        assignRules(entry.second);
}

void EmbeddedBackend::assignRules(SchemaState &s)
{
    for (auto &t : s.tables)
        for (ColumnInfo &c : t.second.columns) {
            c.rule = int(m_rules.size());
            ColumnRule r{s.name, t.first, c, ColumnRule::Other};
            if (c.dataType == QLatin1String("NUMBER"))
                r.kind = ColumnRule::Number;
            else if (c.dataType == QLatin1String("FLOAT"))
                r.kind = ColumnRule::Float;
            else if (c.dataType == QLatin1String("VARCHAR2"))
                r.kind = ColumnRule::Varchar;
            else if (c.dataType == QLatin1String("CHAR"))
                r.kind = ColumnRule::Char;
            else if (c.dataType == QLatin1String("DATE"))
                r.kind = ColumnRule::Date;
            else if (c.dataType == QLatin1String("CLOB") || c.dataType == QLatin1String("LONG"))
                r.kind = ColumnRule::Text;
            m_rules.push_back(r);
        }
}

void EmbeddedBackend::scanFiles()
{
    const QFileInfoList files = QDir(m_dir).entryInfoList(QDir::Files);
    for (const QFileInfo &fi : files) {
        if (fi.suffix().compare(QLatin1String("db"), Qt::CaseInsensitive) != 0)
            continue;
        const QString name = fi.completeBaseName().toUpper();
        if (m_schemas.count(name))
            continue;
        SchemaState s;
        s.name = name;
        s.path = fi.absoluteFilePath();
        m_schemas[name] = s;
    }
}

void EmbeddedBackend::rescan()
{
    scanFiles();
    loadSchemas();
    ++m_catalogGen;
    m_adaptCache.clear();
}

bool EmbeddedBackend::triggerEnabled(const QString &schemaName, const QString &name)
{
    // Read from the schema's own table each time the trigger fires, so that
    // a switch made by any session counts at once.
    if (m_triggerStmtGen != m_attachGen) {
        for (sqlite3_stmt *st : std::as_const(m_triggerStmts))
            sqlite3_finalize(st);
        m_triggerStmts.clear();
        m_triggerStmtGen = m_attachGen;
    }
    sqlite3_stmt *st = m_triggerStmts.value(schemaName);
    if (!st) {
        const QString sql = QStringLiteral("SELECT enabled FROM %1.zvt_triggers WHERE trigger_name = ?1").arg(dbName(schemaName));
        if (sqlite3_prepare_v2(m_db, utf8(sql).constData(), -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            return true;
        }
        m_triggerStmts.insert(schemaName, st);
    }
    const QByteArray n = utf8(name);
    sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
    bool on = true;
    if (sqlite3_step(st) == SQLITE_ROW)
        on = sqlite3_column_int(st, 0) != 0;
    sqlite3_reset(st);
    return on;
}

void EmbeddedBackend::loadSchemas()
{
    for (auto &entry : m_schemas) {
        SchemaState &s = entry.second;
        if (s.name == m_login) {
            loadSchema(s, m_db, QStringLiteral("main"));
            continue;
        }
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(utf8(s.path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_close_v2(db);
            fail(QStringLiteral("ORA-01034: cannot open %1: %2").arg(s.path, msg));
        }
        sqlite3_busy_timeout(db, 10000);
        try {
            loadSchema(s, db, QStringLiteral("main"));
        } catch (...) {
            sqlite3_close_v2(db);
            throw;
        }
        sqlite3_close_v2(db);
    }
    rebuildRules();
    refreshDictionary();
}

void EmbeddedBackend::reloadSchema(const QString &name)
{
    SchemaState *s = schema(name);
    if (!s)
        return;
    ensureAttached({name});
    loadSchema(*s, m_db, dbName(name));
    rebuildRules();
    ++m_catalogGen;
    m_adaptCache.clear();
    refreshDictionary();
}

void EmbeddedBackend::refreshDictionary()
{
    m_dictionaryInTxn = !sqlite3_get_autocommit(m_db);
    exec(QStringLiteral(
        "CREATE TEMP TABLE IF NOT EXISTS DUAL(DUMMY VARCHAR2);"
        "CREATE TEMP TABLE IF NOT EXISTS ALL_USERS(USERNAME VARCHAR2, USER_ID NUMBER, CREATED DATE);"
        "CREATE TEMP TABLE IF NOT EXISTS ALL_TABLES(OWNER VARCHAR2, TABLE_NAME VARCHAR2, TABLESPACE_NAME VARCHAR2);"
        "CREATE TEMP TABLE IF NOT EXISTS ALL_TAB_COLUMNS(OWNER VARCHAR2, TABLE_NAME VARCHAR2, COLUMN_NAME VARCHAR2,"
        " DATA_TYPE VARCHAR2, DATA_LENGTH NUMBER, DATA_PRECISION NUMBER, DATA_SCALE NUMBER, NULLABLE VARCHAR2,"
        " COLUMN_ID NUMBER);"
        "CREATE TEMP TABLE IF NOT EXISTS ALL_TRIGGERS(OWNER VARCHAR2, TRIGGER_NAME VARCHAR2, TRIGGER_TYPE VARCHAR2,"
        " TRIGGERING_EVENT VARCHAR2, TABLE_OWNER VARCHAR2, TABLE_NAME VARCHAR2, STATUS VARCHAR2);"
        "CREATE TEMP TABLE IF NOT EXISTS ALL_SEQUENCES(SEQUENCE_OWNER VARCHAR2, SEQUENCE_NAME VARCHAR2,"
        " INCREMENT_BY NUMBER, LAST_NUMBER NUMBER);"
        "CREATE TEMP VIEW IF NOT EXISTS DBA_USERS AS SELECT * FROM temp.ALL_USERS;"
        "CREATE TEMP VIEW IF NOT EXISTS DBA_TABLES AS SELECT * FROM temp.ALL_TABLES;"
        "CREATE TEMP VIEW IF NOT EXISTS DBA_TAB_COLUMNS AS SELECT * FROM temp.ALL_TAB_COLUMNS;"
        "CREATE TEMP VIEW IF NOT EXISTS DBA_TRIGGERS AS SELECT * FROM temp.ALL_TRIGGERS;"
        "CREATE TEMP VIEW IF NOT EXISTS DBA_SEQUENCES AS SELECT * FROM temp.ALL_SEQUENCES;"
        "DELETE FROM temp.DUAL; DELETE FROM temp.ALL_USERS; DELETE FROM temp.ALL_TABLES;"
        "DELETE FROM temp.ALL_TAB_COLUMNS; DELETE FROM temp.ALL_TRIGGERS; DELETE FROM temp.ALL_SEQUENCES;"
        "INSERT INTO temp.DUAL VALUES('X');"));
    // USER_ views depend on the login user.
    exec(QStringLiteral("CREATE TEMP VIEW IF NOT EXISTS USER_TABLES AS SELECT TABLE_NAME, TABLESPACE_NAME FROM "
                        "temp.ALL_TABLES WHERE OWNER=%1;"
                        "CREATE TEMP VIEW IF NOT EXISTS USER_TAB_COLUMNS AS SELECT TABLE_NAME, COLUMN_NAME, DATA_TYPE,"
                        " DATA_LENGTH, DATA_PRECISION, DATA_SCALE, NULLABLE, COLUMN_ID FROM temp.ALL_TAB_COLUMNS "
                        "WHERE OWNER=%1;"
                        "CREATE TEMP VIEW IF NOT EXISTS USER_TRIGGERS AS SELECT * FROM temp.ALL_TRIGGERS WHERE OWNER=%1;"
                        "CREATE TEMP VIEW IF NOT EXISTS USER_SEQUENCES AS SELECT * FROM temp.ALL_SEQUENCES "
                        "WHERE SEQUENCE_OWNER=%1;")
             .arg(quoteLiteral(m_login)));
    sqlite3_stmt *users = nullptr, *tables = nullptr, *cols = nullptr, *trg = nullptr, *seq = nullptr;
    sqlite3_prepare_v2(m_db, "INSERT INTO temp.ALL_USERS VALUES(?1, ?2, NULL)", -1, &users, nullptr);
    sqlite3_prepare_v2(m_db, "INSERT INTO temp.ALL_TABLES VALUES(?1, ?2, 'USERS')", -1, &tables, nullptr);
    sqlite3_prepare_v2(m_db, "INSERT INTO temp.ALL_TAB_COLUMNS VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9)", -1, &cols, nullptr);
    sqlite3_prepare_v2(m_db, "INSERT INTO temp.ALL_TRIGGERS VALUES(?1,?2,?3,?4,?1,?5,?6)", -1, &trg, nullptr);
    sqlite3_prepare_v2(m_db, "INSERT INTO temp.ALL_SEQUENCES VALUES(?1,?2,1,?3)", -1, &seq, nullptr);
    auto bindText = [](sqlite3_stmt *st, int i, const QString &s) {
        const QByteArray b = s.toUtf8();
        sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    };
    auto bindIntOrNull = [](sqlite3_stmt *st, int i, int v) {
        if (v < 0)
            sqlite3_bind_null(st, i);
        else
            sqlite3_bind_int(st, i, v);
    };
    auto run = [](sqlite3_stmt *st) {
        sqlite3_step(st);
        sqlite3_reset(st);
    };
    int userId = 0;
    for (const auto &entry : m_schemas) {
        const SchemaState &s = entry.second;
        bindText(users, 1, s.name);
        sqlite3_bind_int(users, 2, ++userId);
        run(users);
        for (const auto &t : s.tables) {
            bindText(tables, 1, s.name);
            bindText(tables, 2, t.first);
            run(tables);
            for (const ColumnInfo &c : t.second.columns) {
                bindText(cols, 1, s.name);
                bindText(cols, 2, t.first);
                bindText(cols, 3, c.name);
                bindText(cols, 4, c.dataType);
                bindIntOrNull(cols, 5, c.length);
                bindIntOrNull(cols, 6, c.precision);
                bindIntOrNull(cols, 7, c.scale);
                bindText(cols, 8, c.nullable ? QStringLiteral("Y") : QStringLiteral("N"));
                sqlite3_bind_int(cols, 9, c.id);
                run(cols);
            }
        }
        for (auto tr = s.triggerEnabled.constBegin(); tr != s.triggerEnabled.constEnd(); ++tr) {
            bindText(trg, 1, s.name);
            bindText(trg, 2, tr.key());
            const QString ev = s.triggerEvent.value(tr.key());
            bindText(trg, 3, ev.section(QLatin1Char(' '), 0, 0) + QStringLiteral(" EACH ROW"));
            bindText(trg, 4, ev.section(QLatin1Char(' '), 1));
            bindText(trg, 5, s.triggerTable.value(tr.key()));
            bindText(trg, 6, tr.value() ? QStringLiteral("ENABLED") : QStringLiteral("DISABLED"));
            run(trg);
        }
        for (auto sq = s.sequences.constBegin(); sq != s.sequences.constEnd(); ++sq) {
            bindText(seq, 1, s.name);
            bindText(seq, 2, sq.key());
            sqlite3_bind_int64(seq, 3, sq.value() + 1);
            run(seq);
        }
    }
    for (sqlite3_stmt *st : {users, tables, cols, trg, seq})
        sqlite3_finalize(st);
}

namespace {

// Binds the table name and the floor, steps the statement to its end and resets it; the
// first column of the first row, if any.
std::optional<qint64> stepCounter(sqlite3 *db, sqlite3_stmt *st, const QByteArray &table, qint64 floor,
                                  const EmbeddedBackend &be, const QString &schema)
{
    sqlite3_bind_text(st, 1, table.constData(), int(table.size()), SQLITE_STATIC);
    sqlite3_bind_int64(st, 2, floor);
    std::optional<qint64> v;
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        v = sqlite3_column_int64(st, 0);
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_reset(st);
        fail(be.errorText(msg, schema));
    }
    sqlite3_reset(st);
    return v;
}

sqlite3_stmt *prepareCounter(sqlite3 *db, const QString &sql, const EmbeddedBackend &be, const QString &schema)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v3(db, utf8(sql).constData(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(st);
        fail(be.errorText(msg, schema));
    }
    return st;
}

}  // namespace

void EmbeddedBackend::KeyCounterStatements::finalize()
{
    for (sqlite3_stmt *st : {servedNext, servedRead, servedInsert, servedRaise, counterNext, counterRaise})
        sqlite3_finalize(st);
    *this = {};
}

EmbeddedBackend::KeyCounterStatements &EmbeddedBackend::keyCounterStatements(KeyCounterStatements &st, sqlite3 *db,
                                                                            const QString &schemaName,
                                                                            const QString &prefix)
{
    if (st.counterNext)
        return st;
    st.counterNext = prepareCounter(db,
                                    QStringLiteral("INSERT INTO %1.zvt_keycounters(table_name, last_value) VALUES(?1, ?2 + 1) "
                                                   "ON CONFLICT(table_name) DO UPDATE SET last_value = max(last_value, ?2) + 1 "
                                                   "RETURNING last_value")
                                        .arg(prefix),
                                    *this, schemaName);
    st.counterRaise = prepareCounter(db,
                                     QStringLiteral("INSERT INTO %1.zvt_keycounters(table_name, last_value) VALUES(?1, ?2) "
                                                    "ON CONFLICT(table_name) DO UPDATE SET last_value = max(last_value, ?2)")
                                         .arg(prefix),
                                     *this, schemaName);
    if (servedNumbering(schemaName)) {
        // The update and the read of the new value are two statements: RETURNING collects its
        // rows in a temporary table, which costs more than a second lookup. Both run in one
        // transaction that holds the schema's write lock from the update on (the caller's, or
        // the autonomous connection's BEGIN IMMEDIATE), so no other session counts between them.
        st.servedNext = prepareCounter(db,
                                       QStringLiteral("UPDATE %1.\"KA999SEQ\" SET \"LAST_VAL\" = max(\"LAST_VAL\", ?2) + \"STEP_VAL\" "
                                                      "WHERE \"TABLE_NAME\" = ?1")
                                           .arg(prefix),
                                       *this, schemaName);
        st.servedRead = prepareCounter(db, QStringLiteral("SELECT \"LAST_VAL\" FROM %1.\"KA999SEQ\" WHERE \"TABLE_NAME\" = ?1").arg(prefix),
                                       *this, schemaName);
        st.servedInsert = prepareCounter(
            db, QStringLiteral("INSERT INTO %1.\"KA999SEQ\"(\"TABLE_NAME\", \"LAST_VAL\", \"STEP_VAL\") VALUES(?1, ?2, 1)").arg(prefix),
            *this, schemaName);
        st.servedRaise = prepareCounter(db,
                                        QStringLiteral("UPDATE %1.\"KA999SEQ\" SET \"LAST_VAL\" = max(\"LAST_VAL\", ?2) "
                                                       "WHERE \"TABLE_NAME\" = ?1")
                                            .arg(prefix),
                                        *this, schemaName);
    }
    return st;
}

bool EmbeddedBackend::servedNumbering(const QString &schemaName) const
{
    // A schema of the served system keeps its numbering in KA999SEQ.
    const TableInfo *seq = table(schemaName, QStringLiteral("KA999SEQ"));
    return seq && seq->column(QStringLiteral("TABLE_NAME")) && seq->column(QStringLiteral("LAST_VAL")) &&
           seq->column(QStringLiteral("STEP_VAL"));
}

qint64 EmbeddedBackend::countKey(sqlite3 *db, KeyCounterStatements &st, const QString &schemaName, const QByteArray &table,
                                 qint64 floor)
{
    // The served getSequence hands out LAST_VAL + STEP_VAL; doing the same keeps the table and
    // the keys in step. A table without a row there gets one, starting from the layer's own
    // counter (1 unless setKeyCounter moved it), as the served function starts a missing table
    // at 1. `floor` is the highest number this session handed out already.
    if (st.servedNext) {
        stepCounter(db, st.servedNext, table, floor, *this, schemaName);
        if (sqlite3_changes(db) > 0)
            if (const auto v = stepCounter(db, st.servedRead, table, floor, *this, schemaName))
                return *v;
        const qint64 v = *stepCounter(db, st.counterNext, table, floor, *this, schemaName);
        stepCounter(db, st.servedInsert, table, v, *this, schemaName);
        return v;
    }
    return *stepCounter(db, st.counterNext, table, floor, *this, schemaName);
}

EmbeddedBackend::AutonomousCounter &EmbeddedBackend::autonomousCounter(const QString &schemaName)
{
    AutonomousCounter &c = m_autonomous[schemaName];
    if (c.db)
        return c;
    const SchemaState *s = schema(schemaName);
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(utf8(s->path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close_v2(db);
        m_autonomous.erase(schemaName);
        fail(QStringLiteral("ORA-01034: cannot open %1: %2").arg(s->path, msg));
    }
    c.db = db;
    sqlite3_extended_result_codes(db, 0);
    sqlite3_busy_timeout(db, kLockWaitMs);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 1, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    registerFunctions(db);
    c.begin = prepareCounter(db, QStringLiteral("BEGIN IMMEDIATE"), *this, schemaName);
    c.commit = prepareCounter(db, QStringLiteral("COMMIT"), *this, schemaName);
    return c;
}

void EmbeddedBackend::closeAutonomousCounters()
{
    for (auto &entry : m_autonomous) {
        AutonomousCounter &c = entry.second;
        c.statements.finalize();
        sqlite3_finalize(c.begin);
        sqlite3_finalize(c.commit);
        sqlite3_close_v2(c.db);
    }
    m_autonomous.clear();
}

template <typename F>
auto EmbeddedBackend::autonomously(const QString &schemaName, F work)
{
    AutonomousCounter &c = autonomousCounter(schemaName);
    const int rc = sqlite3_step(c.begin);
    sqlite3_reset(c.begin);
    if (rc != SQLITE_DONE)
        fail(errorText(QString::fromUtf8(sqlite3_errmsg(c.db)), schemaName));
    try {
        auto result = work(c);
        if (sqlite3_step(c.commit) != SQLITE_DONE) {
            const QString msg = QString::fromUtf8(sqlite3_errmsg(c.db));
            sqlite3_reset(c.commit);
            fail(errorText(msg, schemaName));
        }
        sqlite3_reset(c.commit);
        return result;
    } catch (...) {
        if (!sqlite3_get_autocommit(c.db))
            sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

EmbeddedBackend::KeyCounterStatements &EmbeddedBackend::countersInTransaction(const QString &schemaName)
{
    ensureAttached(schemaName);
    if (m_countersInTxnGen != m_attachGen || m_countersInTxnCatalog != m_catalogGen) {
        for (auto &entry : m_countersInTxn)
            entry.second.finalize();
        m_countersInTxn.clear();
        m_countersInTxnGen = m_attachGen;
        m_countersInTxnCatalog = m_catalogGen;
    }
    return keyCounterStatements(m_countersInTxn[schemaName], m_db, schemaName, dbName(schemaName));
}

qint64 EmbeddedBackend::keysHandedOut(const QString &key) const
{
    const auto it = m_keysHandedOut.find(key);
    return it == m_keysHandedOut.end() ? 0 : it->second;
}

void EmbeddedBackend::forgetKeysCountedInTxn()
{
    m_keysCountedInTxn.clear();
    ++m_keysCountedEpoch;
}

qint64 EmbeddedBackend::nextKey(const QString &schemaName, const QString &tableName)
{
    if (!schema(schemaName))
        fail(QStringLiteral("ORA-01918: user '%1' does not exist").arg(schemaName));
    // A run numbers one table row after row: its names are worked out once.
    if (m_lastKey.schemaName != schemaName || m_lastKey.tableName != tableName) {
        m_lastKey.schemaName = schemaName;
        m_lastKey.tableName = tableName;
        m_lastKey.table = utf8(tableName.trimmed().toUpper());
        m_lastKey.key = schemaName + QLatin1Char('.') + QString::fromUtf8(m_lastKey.table);
        m_lastKey.db = schemaName == m_login ? QByteArrayLiteral("main") : utf8(schemaName);
        m_lastKey.handedOut = &m_keysHandedOut[m_lastKey.key];  // a new table starts at 0
        m_lastKey.countedEpoch = -1;
        m_lastKey.counters = nullptr;
    }
    const QByteArray &table = m_lastKey.table;
    const QString &key = m_lastKey.key;
    qint64 &handedOut = *m_lastKey.handedOut;
    const qint64 floor = handedOut;
    // As the served function, a number once handed out is never handed out again, whatever the
    // caller rolls back. Inside the caller's open transaction the number is counted there: the
    // counter's update holds the schema file's write lock until that transaction ends, so no
    // other session can count meanwhile, and every undo (a failed statement, a rollback to a
    // savepoint or a rollback) writes the counter back up to the highest number handed out at
    // once (keepKeysPastUndo, rollback). A crash loses the counted numbers together with the
    // rows that carry them. Outside a transaction the number is committed at once on a
    // connection of its own, as an autonomous transaction.
    const QByteArray &db = m_lastKey.db;
    const bool inCallersTransaction =
        (m_inTxn && !sqlite3_get_autocommit(m_db)) || sqlite3_txn_state(m_db, db.constData()) > SQLITE_TXN_NONE;
    qint64 v;
    if (!inCallersTransaction) {
        if (m_autonomousCatalog != m_catalogGen) {
            // KA999SEQ may have come or gone.
            for (auto &entry : m_autonomous)
                entry.second.statements.finalize();
            m_autonomousCatalog = m_catalogGen;
        }
        v = autonomously(schemaName, [&](AutonomousCounter &c) {
            return countKey(c.db, keyCounterStatements(c.statements, c.db, schemaName, QStringLiteral("main")), schemaName,
                            table, floor);
        });
    } else {
        // Marked before counting: should the counting statement fail half-way, the undo that
        // follows still raises the counter.
        if (m_lastKey.countedEpoch != m_keysCountedEpoch) {
            m_keysCountedInTxn.insert(key);
            m_lastKey.countedEpoch = m_keysCountedEpoch;
        }
        ensureAttached(schemaName);
        if (!m_lastKey.counters || m_lastKey.countersGen != m_attachGen || m_lastKey.countersCatalog != m_catalogGen) {
            m_lastKey.counters = &countersInTransaction(schemaName);
            m_lastKey.countersGen = m_attachGen;
            m_lastKey.countersCatalog = m_catalogGen;
        }
        v = countKey(m_db, *m_lastKey.counters, schemaName, table, floor);
    }
    handedOut = std::max(floor, v);
    return v;
}

void EmbeddedBackend::keepKeysPastUndo() noexcept
{
    if (m_keysCountedInTxn.isEmpty())
        return;
    try {
        if (!m_inTxn || sqlite3_get_autocommit(m_db)) {
            // SQLite ended the whole transaction (some errors do): the write lock is gone, so the
            // counters go up in a transaction of their own before anything else runs.
            m_inTxn = false;
            m_rolledBackToSavepoint = false;
            raiseKeyCountersAfterRollback();
            return;
        }
        for (const QString &key : std::as_const(m_keysCountedInTxn)) {
            const QString schemaName = key.section(QLatin1Char('.'), 0, 0);
            const QByteArray table = utf8(key.section(QLatin1Char('.'), 1));
            const qint64 last = keysHandedOut(key);
            if (last <= 0)
                continue;
            KeyCounterStatements &st = countersInTransaction(schemaName);
            stepCounter(m_db, st.counterRaise, table, last, *this, schemaName);
            if (st.servedRaise)
                stepCounter(m_db, st.servedRaise, table, last, *this, schemaName);
        }
        m_rolledBackToSavepoint = false;
    } catch (...) {
        // Not raised now: the end of the transaction raises the counters (commit, rollback).
        m_rolledBackToSavepoint = true;
    }
}

void EmbeddedBackend::raiseKeyCountersAfterRollback()
{
    const QSet<QString> keys = std::exchange(m_keysCountedInTxn, {});
    ++m_keysCountedEpoch;
    for (const QString &key : keys) {
        const QString schemaName = key.section(QLatin1Char('.'), 0, 0);
        const QByteArray table = utf8(key.section(QLatin1Char('.'), 1));
        const qint64 last = keysHandedOut(key);
        if (last <= 0)
            continue;
        autonomously(schemaName, [&](AutonomousCounter &c) {
            KeyCounterStatements &st = keyCounterStatements(c.statements, c.db, schemaName, QStringLiteral("main"));
            stepCounter(c.db, st.counterRaise, table, last, *this, schemaName);
            if (st.servedRaise)
                stepCounter(c.db, st.servedRaise, table, last, *this, schemaName);
            return 0;
        });
    }
}

qint64 EmbeddedBackend::sequenceValue(const QString &schemaName, const QString &name, bool next)
{
    SchemaState *s = schema(schemaName);
    if (!s)
        fail(QStringLiteral("ORA-02289: sequence does not exist (%1.%2)").arg(schemaName, name));
    if (!next) {
        auto it = s->currval.constFind(name);
        if (it == s->currval.constEnd())
            fail(QStringLiteral("ORA-08002: sequence %1.CURRVAL is not yet defined in this session").arg(name));
        return *it;
    }
    ensureAttached({schemaName});
    const QString sql = QStringLiteral("UPDATE %1.zvt_sequences SET last_value = last_value + increment_by "
                                       "WHERE sequence_name = ?1 RETURNING last_value")
                            .arg(dbName(schemaName));
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(m_db, utf8(sql).constData(), -1, &st, nullptr) != SQLITE_OK)
        raise(schemaName);
    const QByteArray n = utf8(name);
    sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_STATIC);
    int rc = sqlite3_step(st);
    bool found = rc == SQLITE_ROW;
    qint64 v = found ? sqlite3_column_int64(st, 0) : 0;
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(st);
    const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        fail(errorText(msg, schemaName));
    if (!found)
        fail(QStringLiteral("ORA-02289: sequence does not exist (%1.%2)").arg(schemaName, name));
    s->currval.insert(name, v);
    return v;
}

}  // namespace zvt::oracle
