// The embedded back end's statements and row sources.
#include "oracle/EmbeddedBackend.h"
#include "oracle/EmbeddedShared.h"

#include "oracle/Values.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <deque>
#include <sqlite3.h>

namespace zvt::oracle {

using namespace embedded;

namespace {

// Reads one result column as the layer's value.
QVariant columnValue(sqlite3_stmt *st, int i, bool declaredDate)
{
    // Only a 19-byte text is tried as a date: when the column is declared DATE, or when the text
    // passes isIsoText. A text that does not parse as a valid date comes back as a plain string.
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QVariant::fromValue<qint64>(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i)));
    default: {
        const unsigned char *t = sqlite3_column_text(st, i);
        const int n = sqlite3_column_bytes(st, i);
        QString s = QString::fromUtf8(reinterpret_cast<const char *>(t), n);
        if (n == 19 && (declaredDate || isIsoText(s))) {
            const QDateTime dt = fromIsoText(s);
            if (dt.isValid())
                return QVariant(dt);
        }
        return QVariant(s);
    }
    }
}

// Writes the UTF-8 form of `text` into `out`, whose storage is reused from row to row, and
// gives its number of characters (-1 when not counted). QString::toUtf8 gives the same bytes;
// it is kept for what the short loop leaves to it (a surrogate without its pair).
int utf8Into(std::string &out, const QString &text)
{
    // Surrogate pairs counted so far; each pair is two UTF-16 units but one character, so the
    // count returned is units minus pairs.
    int pairs = 0;
    const qsizetype n = text.size();
    // Each UTF-16 unit gives at most 3 bytes, and a pair (two units) gives 4, so n*3 bytes always
    // suffice and the loop never writes past the end.
    out.resize(size_t(n) * 3);
    char *o = out.data();
    const char16_t *u = reinterpret_cast<const char16_t *>(text.constData());
    for (qsizetype i = 0; i < n; ++i) {
        // Example: "aé" gives 'a' as 1 byte and U+00E9 as 2 bytes (0xC3 0xA9), so 3 bytes and 2
        // characters.
        char32_t c = u[i];
        if (c < 0x80) {
            *o++ = char(c);
        } else if (c < 0x800) {
            *o++ = char(0xC0 | (c >> 6));
            *o++ = char(0x80 | (c & 0x3F));
        } else if (c < 0xD800 || c > 0xDFFF) {
            *o++ = char(0xE0 | (c >> 12));
            *o++ = char(0x80 | ((c >> 6) & 0x3F));
            *o++ = char(0x80 | (c & 0x3F));
        } else if (c < 0xDC00 && i + 1 < n && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
            // Example: high 0xD83D and low 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600,
            // written as 4 bytes; both units are consumed by the ++i.
            c = 0x10000 + ((c - 0xD800) << 10) + (u[++i] - 0xDC00);
            ++pairs;
            *o++ = char(0xF0 | (c >> 18));
            *o++ = char(0x80 | ((c >> 12) & 0x3F));
            *o++ = char(0x80 | ((c >> 6) & 0x3F));
            *o++ = char(0x80 | (c & 0x3F));
        } else {
            // A lone surrogate: the whole text is converted again by Qt, and the character count
            // is reported as not known.
            const QByteArray b = text.toUtf8();
            out.assign(b.constData(), size_t(b.size()));
            return -1;
        }
    }
    // Shrinks to the bytes actually written, so the buffer's size is the UTF-8 length bound to
    // SQLite.
    out.resize(size_t(o - out.data()));
    return int(n) - pairs;
}

}  // namespace

// Runs one statement through the embedded back end and serves its rows. A statement's SQL is
// adapted once and kept while the text and the catalog generation stay the same, and its SQLite
// statement is prepared once and reused. Rows are read straight from the live statement, or from a
// buffer once the cursor is detached or opened FOR UPDATE. A block's steps run through child
// cursors of their own, one per step.
class EmbeddedCursor final : public Cursor {
public:
    explicit EmbeddedCursor(EmbeddedBackend *be) : Cursor(be), m_be(be) {}
    ~EmbeddedCursor() override { release(); }

    // check() throws before the try when the cursor is orphaned, so keepKeysPastUndo is only
    // reached with a backend; the null test still covers a backend dropped during the statement.
    void run(const QString &sql, VariableList &vars, bool asQuery) override
    {
        check();
        try {
            runChecked(sql, vars, asQuery);
        } catch (...) {
            // A failed statement undid its own writes, getSequence's counting among them.
            if (m_be)
                m_be->keepKeysPastUndo();
            throw;
        }
    }

    void runChecked(const QString &sql, VariableList &vars, bool asQuery)
    {
        // Comparing the shared data pointer and the size first avoids a full string comparison
        // when the caller passes the same QString again.
        const bool same = (sql.constData() == m_sql.constData() && sql.size() == m_sql.size()) || sql == m_sql;
        // Adapts again when the text changed, when nothing is adapted yet, or when DDL moved the
        // catalog generation since the last adaptation; release() finalizes the old statement and
        // drops the step cursors first.
        if (!same || !m_ad || m_catGen != m_be->catalogGeneration()) {
            release();
            m_ad.reset();
            m_sql = sql;
            setAdapted(m_be->adapt(sql));
            m_catGen = m_be->catalogGeneration();
        }
        // Only a statement whose failure leaves the transaction as it was may be run again;
        // anything else runs once.
        if (!writesAsOneStatement()) {
            runAdapted(vars, asQuery);
            return;
        }
        // Another session's write lock is waited for; the statement undid itself when it
        // failed, so it can run again.
        QElapsedTimer waiting;
        waiting.start();
        // The loop ends either when the statement succeeds or when the error is not ORA-00054 or
        // the backend declines another try for the time already waited.
        for (;;) {
            try {
                runAdapted(vars, asQuery);
                return;
            } catch (const EOracleError &e) {
                if (!e.Message().startsWith(QLatin1String("ORA-00054")) || !m_be->readyToRetryAfterLock(waiting.elapsed()))
                    throw;
            }
        }
    }

    // DML, or a block that neither commits nor rolls back: a failure leaves the transaction
    // as it was before the statement.
    bool writesAsOneStatement() const
    {
        // A block that commits, rolls back or runs DDL ends the transaction part-way, so a failure
        // cannot undo it whole and it is not retried.
        if (m_ad->kind == Adapted::Dml)
            return true;
        if (m_ad->kind != Adapted::Block)
            return false;
        for (const Adapted::Step &st : m_ad->steps)
            if (st.stmt->kind == Adapted::Commit || st.stmt->kind == Adapted::Rollback || st.stmt->kind == Adapted::Ddl)
                return false;
        return true;
    }

    void runAdapted(VariableList &vars, bool asQuery)
    {
        // Any open result of the previous run is closed first, and the row count starts at 0 for
        // kinds that report none.
        closeResult();
        m_rowsProcessed = 0;
        const Adapted &ad = *m_ad;
        switch (ad.kind) {
        case Adapted::Commit:
            m_be->commit();
            return;
        case Adapted::Rollback:
            m_be->rollback();
            return;
        case Adapted::Ddl:
            m_be->executeDdl(ad.original);
            return;
        case Adapted::AlterTrigger:
            m_be->alterTrigger(ad.triggerSchema, ad.triggerName, ad.enable);
            return;
        case Adapted::Block:
            runBlock(vars);
            return;
        case Adapted::Query:
            runQuery(vars, asQuery);
            return;
        case Adapted::Dml:
            runDml(vars);
            return;
        }
    }

    qint64 rowsProcessed() const override { return m_rowsProcessed; }
    bool eof() const override { return m_eof; }

    // Buffered mode takes the next row from the deque into m_cur. Live mode steps the statement,
    // and the current row is then read from it by value().
    void next() override
    {
        check();
        if (m_eof)
            return;
        if (m_buffered) {
            if (m_buf.empty()) {
                m_eof = true;
                m_cur.clear();
            } else {
                m_cur = std::move(m_buf.front());
                m_buf.pop_front();
            }
            return;
        }
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return;
        // Done or failed: the statement is reset so it holds no read on the database, and a
        // failure is raised after the reset.
        m_eof = true;
        sqlite3_reset(m_stmt);
        if (rc != SQLITE_DONE)
            m_be->raise();
    }

    void close() override { closeResult(); }
    int fieldCount() const override { return int(m_names.size()); }
    QString fieldName(int i) const override { return m_names.value(i); }

    // An index outside the columns, or a read past the end, gives a null QVariant.
    QVariant value(int i) const override
    {
        if (m_eof || i < 0 || i >= m_names.size())
            return {};
        if (m_buffered)
            return m_cur[size_t(i)];
        return columnValue(m_stmt, i, m_dateCol[size_t(i)]);
    }

    void deleteCurrent() override
    {
        check();
        if (m_eof)
            fail(QStringLiteral("ORA-01403: no data found (no current row to delete)"));
        // The loop keeps the last column named rowid, compared case-insensitively.
        int rowidCol = -1;
        for (int i = 0; i < m_names.size(); ++i)
            if (m_names[i].compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0)
                rowidCol = i;
        if (rowidCol < 0 || m_ad->rowidTable.isEmpty())
            fail(QStringLiteral("ORA-01445: cannot delete a row of a row source that selects no table's rowid"));
        if (!m_ad->forUpdate)
            fail(QStringLiteral("ORA-01002: the row source was not opened FOR UPDATE"));
        // Read before the DELETE runs; the row source is buffered (runQuery detaches FOR UPDATE
        // sources), so deleting does not disturb the rows still to come.
        const qint64 rowid = value(rowidCol).toLongLong();
        m_be->beginIfNeeded();
        // The schema must be attached before dbName is used in the text and before the DELETE is
        // prepared.
        m_be->ensureAttached({m_ad->rowidSchema});
        const QString sql = QStringLiteral("DELETE FROM %1.%2 WHERE rowid = ?1")
                                .arg(m_be->dbName(m_ad->rowidSchema), quoteName(m_ad->rowidTable));
        // Prepared and finalized for each deletion; it is not cached on the cursor.
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(m_be->handle(), utf8(sql).constData(), -1, &st, nullptr) != SQLITE_OK)
            m_be->raise(m_ad->rowidSchema);
        sqlite3_bind_int64(st, 1, rowid);
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_DONE) {
            const QString msg = m_be->errorText(QString::fromUtf8(sqlite3_errmsg(m_be->handle())), m_ad->rowidSchema);
            sqlite3_finalize(st);
            fail(msg);
        }
        sqlite3_finalize(st);
        // The deleted row leaves the row source; the next row becomes current.
        next();
    }

    // Reads the current row and every row still to come into memory, then resets the statement, so
    // the cursor keeps serving rows without keeping the statement open.
    void detachFromTransaction() override
    {
        if (m_buffered || m_eof || !m_stmt)
            return;
        // Read before stepping on, because stepping replaces the statement's current row.
        std::vector<QVariant> cur = readRow();
        int rc;
        while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW)
            m_buf.push_back(readRow());
        sqlite3_reset(m_stmt);
        m_cur = std::move(cur);
        m_buffered = true;
    }

    // After this, check() fails every call with ORA-03114, and the destructor's release() finds
    // nothing to finalize.
    void orphan() override
    {
        release();
        m_owner = nullptr;
        m_be = nullptr;
    }

private:
    void check() const
    {
        if (!m_be)
            fail(QStringLiteral("ORA-03114: not connected to ORACLE"));
    }

    // Finalizes the prepared statement and drops the step cursors; runChecked calls it whenever
    // the statement is adapted again.
    void release()
    {
        closeResult();
        if (m_stmt)
            sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        m_steps.clear();
    }

    void closeResult()
    {
        // A statement only needs a reset while it is live and stepping; a buffered or finished one
        // was reset already.
        if (m_stmt && !m_buffered && !m_eof)
            sqlite3_reset(m_stmt);
        m_eof = true;
        m_buffered = false;
        m_buf.clear();
        m_cur.clear();
    }

    std::vector<QVariant> readRow() const
    {
        std::vector<QVariant> row;
        row.reserve(size_t(m_names.size()));
        for (int i = 0; i < m_names.size(); ++i)
            row.push_back(columnValue(m_stmt, i, m_dateCol[size_t(i)]));
        return row;
    }

    // Cursors for block steps receive their adapted statement here directly, without runChecked.
    void setAdapted(std::shared_ptr<Adapted> ad)
    {
        m_ad = std::move(ad);
        // A new statement may have the memory of the one it replaces: what was worked out for
        // that one is worked out again.
        m_bindMapFor = nullptr;
        m_sequenceFor = nullptr;
        // Kept as a list so that prepare() can call ensureAttached with the same list on every run
        // without building a set.
        m_schemas = QStringList(m_ad->schemas.cbegin(), m_ad->schemas.cend());
    }

    void prepare()
    {
        // Attaching a schema may detach the least recently used one and move the attach
        // generation, so this comes before testing whether the prepared statement is still valid.
        m_be->ensureAttached(m_schemas);
        // The statement was compiled against the attached databases of its time, so it is prepared
        // again whenever the attach generation moved.
        if (m_stmt && m_prepAttachGen == m_be->attachGeneration())
            return;
        if (m_stmt)
            sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        const QByteArray sql = utf8(m_ad->sql);
        // SQLITE_PREPARE_PERSISTENT tells SQLite the statement is kept and reused across many
        // runs.
        if (sqlite3_prepare_v3(m_be->handle(), sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt,
                               nullptr) != SQLITE_OK) {
            m_stmt = nullptr;
            m_be->raise(m_ad->targetSchema);
        }
        m_prepAttachGen = m_be->attachGeneration();
        const int n = sqlite3_column_count(m_stmt);
        m_names.clear();
        m_dateCol.assign(size_t(n), false);
        for (int i = 0; i < n; ++i) {
            m_names << QString::fromUtf8(sqlite3_column_name(m_stmt, i));
            const char *decl = sqlite3_column_decltype(m_stmt, i);
            // Only a declared type of exactly DATE (in any case) marks a column; columnValue then
            // tries its 19-byte texts as dates.
            m_dateCol[size_t(i)] = decl && qstricmp(decl, "DATE") == 0;
        }
    }

    void bindAll(VariableList &vars)
    {
        // Where each parameter's variable is, worked out again only when
        // the statement or the variables changed.
        const QStringList &binds = m_ad->binds;
        // The map from parameter to variable is worked out again only when the adapted statement,
        // the variable list, or that list's version changed.
        if (m_bindMapFor != m_ad.get() || m_bindMapVersion != vars.version || m_bindMapVars != &vars) {
            m_bindMap.clear();
            for (const QString &b : binds) {
                const auto it = vars.index.constFind(b);
                m_bindMap.push_back(it == vars.index.constEnd() ? -1 : *it);
            }
            m_bindMapFor = m_ad.get();
            m_bindMapVersion = vars.version;
            m_bindMapVars = &vars;
        }
        // The vector of buffers only grows, so each parameter's string keeps its storage from one
        // run to the next.
        if (m_bindText.size() < size_t(binds.size()))
            m_bindText.resize(size_t(binds.size()));
        for (int k = 0; k < binds.size(); ++k) {
            // A parameter whose name is not in the variable list fails with ORA-01008.
            if (m_bindMap[size_t(k)] < 0)
                fail(QStringLiteral("ORA-01008: not all variables bound (%1)").arg(binds[k]));
            const Variable &v = vars.items[size_t(m_bindMap[size_t(k)])];
            const QVariant &val = vars.bindValue(v);
            // The value as SQLite takes it: nothing, a whole number, a real number or text (kept
            // in this cursor's buffer until the parameter is bound again or the statement is
            // finalized, so it is bound without a copy).
            RuleInput in;
            std::string &buffer = m_bindText[size_t(k)];
            // An invalid or null value binds as NULL and skips the column rule.
            if (!val.isValid() || val.isNull()) {
                in.type = SQLITE_NULL;
            } else {
                switch (val.metaType().id()) {
                case QMetaType::LongLong:
                    in.type = SQLITE_INTEGER;
                    in.i = val.toLongLong();
                    break;
                case QMetaType::Double:
                    in.type = SQLITE_FLOAT;
                    in.d = val.toDouble();
                    break;
                case QMetaType::QDateTime:
                    in.chars = utf8Into(buffer, isoText(val.toDateTime()));
                    in.type = SQLITE_TEXT;
                    break;
                case QMetaType::QString:
                    // The stored QString is read in place instead of copied through toString.
                    in.chars = utf8Into(buffer, *static_cast<const QString *>(val.constData()));
                    in.type = SQLITE_TEXT;
                    break;
                default:
                    in.chars = utf8Into(buffer, val.toString());
                    in.type = SQLITE_TEXT;
                    break;
                }
                if (in.type == SQLITE_TEXT) {
                    in.text = reinterpret_cast<const unsigned char *>(buffer.data());
                    in.bytes = int(buffer.size());
                }
            }
            // A variable written straight into a column passes the column's data rule here.
            const int rule = size_t(k) < m_ad->bindRules.size() ? m_ad->bindRules[size_t(k)] : -1;
            if (rule >= 0 && rule < m_be->ruleCount() && in.type != SQLITE_NULL) {
                RuleOutput out = applyColumnRule(m_be->rule(rule), in);
                switch (out.kind) {
                case RuleOutput::Same:
                    break;
                case RuleOutput::Null:
                    in.type = SQLITE_NULL;
                    break;
                case RuleOutput::Int:
                    in.type = SQLITE_INTEGER;
                    in.i = out.i;
                    break;
                case RuleOutput::Real:
                    in.type = SQLITE_FLOAT;
                    in.d = out.d;
                    break;
                case RuleOutput::Text:
                    // A rewritten text replaces the buffer's contents, so the SQLITE_STATIC
                    // binding below points at the rule's result.
                    buffer.assign(out.text.constData(), size_t(out.text.size()));
                    in.type = SQLITE_TEXT;
                    in.text = reinterpret_cast<const unsigned char *>(buffer.data());
                    in.bytes = int(buffer.size());
                    break;
                case RuleOutput::Error:
                    fail(m_be->errorText(out.error, m_ad->targetSchema));
                }
            }
            int rc;
            switch (in.type) {
            case SQLITE_INTEGER:
                rc = sqlite3_bind_int64(m_stmt, k + 1, in.i);
                break;
            case SQLITE_FLOAT:
                rc = sqlite3_bind_double(m_stmt, k + 1, in.d);
                break;
            case SQLITE_TEXT:
                // SQLITE_STATIC: SQLite reads the buffer in place, so the buffer must not change
                // until the parameter is bound again or the statement is finalized.
                rc = sqlite3_bind_text(m_stmt, k + 1, buffer.data(), int(buffer.size()), SQLITE_STATIC);
                break;
            default:
                rc = sqlite3_bind_null(m_stmt, k + 1);
                break;
            }
            if (rc != SQLITE_OK)
                m_be->raise();
        }
    }

    // Runs the statement up to its first row; that row stays in the statement as the current row.
    void runQuery(VariableList &vars, bool asQuery)
    {
        prepare();
        bindAll(vars);
        int rc = sqlite3_step(m_stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            sqlite3_reset(m_stmt);
            m_be->raise(m_ad->targetSchema);
        }
        // Run only for its effect: the statement is reset at once and no rows are served.
        if (!asQuery) {
            sqlite3_reset(m_stmt);
            return;
        }
        m_eof = rc != SQLITE_ROW;
        if (m_eof) {
            sqlite3_reset(m_stmt);
            return;
        }
        // After detachFromTransaction, the first row is in m_cur and the rest are in m_buf.
        if (m_ad->forUpdate) {
            // Rows of a row source opened for update are read whole, so
            // that deleting them does not disturb the reading.
            detachFromTransaction();
        }
    }

    // A transaction is opened first, so the DML and the RETURNING update belong to the open
    // transaction.
    void runDml(VariableList &vars)
    {
        m_be->beginIfNeeded();
        if (!m_ad->returning.empty()) {
            // The row and the text written into it afterwards are one statement.
            asOneStatement([&] { runDmlSteps(vars); });
            return;
        }
        runDmlSteps(vars);
    }

    // Every row the statement returns is collected first. Column 0 is used as the written row's
    // rowid, and column k+1 as the value of the k-th INTO variable.
    void runDmlSteps(VariableList &vars)
    {
        prepare();
        bindAll(vars);
        std::vector<std::vector<QVariant>> returned;
        int rc;
        while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {
            std::vector<QVariant> row;
            for (int i = 0; i < sqlite3_column_count(m_stmt); ++i)
                row.push_back(columnValue(m_stmt, i, false));
            returned.push_back(std::move(row));
        }
        if (rc != SQLITE_DONE) {
            const QString msg = m_be->errorText(QString::fromUtf8(sqlite3_errmsg(m_be->handle())), m_ad->targetSchema);
            sqlite3_reset(m_stmt);
            fail(msg);
        }
        // Read before the reset; it counts the rows changed by the last statement on the
        // connection.
        m_rowsProcessed = sqlite3_changes64(m_be->handle());
        sqlite3_reset(m_stmt);
        // RETURNING ... INTO: a CLOB variable's text goes into the returned
        // column of every row written; other variables receive the value.
        for (size_t k = 0; k < m_ad->returning.size(); ++k) {
            const Adapted::Into &into = m_ad->returning[k];
            Variable *v = vars.find(into.bind);
            if (!v)
                fail(QStringLiteral("ORA-01008: not all variables bound (%1)").arg(into.bind));
            // A CLOB variable is written into the column of every returned row. Example: 3
            // returned rows give 3 UPDATE runs of the one prepared statement.
            if (v->type == otCLOB) {
                const QString sql = QStringLiteral("UPDATE %1.%2 SET %3 = ?1 WHERE rowid = ?2")
                                        .arg(m_be->dbName(m_ad->targetSchema), quoteName(m_ad->targetTable),
                                             quoteName(into.column));
                sqlite3_stmt *st = nullptr;
                if (sqlite3_prepare_v2(m_be->handle(), utf8(sql).constData(), -1, &st, nullptr) != SQLITE_OK)
                    m_be->raise(m_ad->targetSchema);
                // A CLOB variable left Null leaves the column NULL, not an empty text.
                const QVariant value = vars.bindValue(*v);
                const QByteArray text = utf8(value.toString());
                for (const auto &row : returned) {
                    if (value.isNull())
                        sqlite3_bind_null(st, 1);
                    else
                        sqlite3_bind_text(st, 1, text.constData(), int(text.size()), SQLITE_STATIC);
                    sqlite3_bind_int64(st, 2, row[0].toLongLong());
                    if (sqlite3_step(st) != SQLITE_DONE) {
                        const QString msg = m_be->errorText(QString::fromUtf8(sqlite3_errmsg(m_be->handle())), m_ad->targetSchema);
                        sqlite3_finalize(st);
                        fail(msg);
                    }
                    sqlite3_reset(st);
                }
                sqlite3_finalize(st);
            } else if (!returned.empty()) {
                v->value = convertToType(returned.front()[k + 1], v->type, v->name);
                v->conversionError.clear();
            }
        }
    }

    // Runs `work` as one statement: a failure undoes everything it did.
    template <typename F>
    void asOneStatement(F work)
    {
        // A statement savepoint is set before the work, so a failure can be undone up to this
        // point.
        m_be->statementSavepoint(EmbeddedBackend::Savepoint::Begin);
        try {
            work();
        } catch (...) {
            // Undo is only possible while a transaction is still open; if SQLite is back in
            // autocommit, the savepoint no longer exists.
            if (!sqlite3_get_autocommit(m_be->handle()))
                m_be->statementSavepoint(EmbeddedBackend::Savepoint::Undo);
            throw;
        }
        // Released only on success; the failure path above has already rolled back to the
        // savepoint and released it.
        m_be->statementSavepoint(EmbeddedBackend::Savepoint::Release);
    }

    // A transaction is opened first; blocks of one step and blocks that end the transaction run
    // without the savepoint pair.
    void runBlock(VariableList &vars)
    {
        m_be->beginIfNeeded();
        // An anonymous block is one statement: a failing step undoes the
        // steps before it. COMMIT or ROLLBACK inside it end the savepoint.
        for (const Adapted::Step &st : m_ad->steps)
            if (st.stmt->kind == Adapted::Commit || st.stmt->kind == Adapted::Rollback || st.stmt->kind == Adapted::Ddl) {
                runBlockSteps(vars);
                return;
            }
        // A block of one step is one statement already: SQLite undoes a failed statement alone
        // (a DML with RETURNING INTO wraps itself), so the savepoint pair would only cost time,
        // and getSequence's block runs once per new row. Should getSequence's counting fail
        // half-way (a table without its KA999SEQ row), what stays is a counter moved up: a gap,
        // never a number handed out twice.
        if (m_ad->steps.size() == 1) {
            runBlockSteps(vars);
            return;
        }
        asOneStatement([&] { runBlockSteps(vars); });
    }

    void runBlockSteps(VariableList &vars)
    {
        // The child cursors are built once per block and reused; runChecked clears them whenever
        // the block is adapted again.
        if (m_steps.size() != m_ad->steps.size()) {
            m_steps.clear();
            for (const Adapted::Step &st : m_ad->steps) {
                auto c = std::make_unique<EmbeddedCursor>(m_be);
                c->setAdapted(st.stmt);
                // Gives each step the catalog generation under which its statement was adapted.
                c->m_catGen = m_catGen;
                m_steps.push_back(std::move(c));
            }
        }
        for (size_t k = 0; k < m_ad->steps.size(); ++k) {
            const Adapted::Step &st = m_ad->steps[k];
            EmbeddedCursor &c = *m_steps[k];
            // A step without a target variable runs for its effect, as DML, DDL, COMMIT and so on.
            if (st.assignTo.isEmpty()) {
                c.runAdapted(vars, false);
                continue;
            }
            Variable *v = vars.find(st.assignTo);
            if (!v)
                fail(QStringLiteral("ORA-01008: not all variables bound (%1)").arg(st.assignTo));
            // The counter is asked directly for the next key, skipping the preparing, stepping and
            // reading of a SELECT.
            if (c.isPlainGetSequence()) {
                // The counter's own statement is the whole step: no query around it.
                v->value = convertToType(QVariant(m_be->nextKey(c.m_sequenceSchema, c.m_sequenceTable)), v->type, v->name);
                v->conversionError.clear();
                continue;
            }
            // The step runs as a query, and the first column of its first row is assigned; with no
            // row, value(0) gives a null QVariant.
            c.runAdapted(vars, true);
            const QVariant value = c.value(0);
            c.closeResult();
            v->value = convertToType(value, v->type, v->name);
            v->conversionError.clear();
        }
    }

    // A step that only assigns getSequence of two literals (the numbering block of a new row):
    // worked out once per adapted statement.
    bool isPlainGetSequence()
    {
        // Worked out once per adapted statement, keyed by its address, so a block run per row pays
        // for the regular expression only once.
        if (m_sequenceFor != m_ad.get()) {
            m_sequenceFor = m_ad.get();
            m_plainGetSequence = false;
            static const QRegularExpression plain(
                QStringLiteral("^SELECT zvt_getsequence\\('([^']*)', '([^']*)'\\)$"));
            // Only a query with no parameters whose SQL is exactly one getSequence call on two
            // quoted literals qualifies; the captures are the schema and the table.
            if (m_ad->kind == Adapted::Query && m_ad->binds.isEmpty()) {
                const QRegularExpressionMatch m = plain.match(m_ad->sql);
                if (m.hasMatch()) {
                    m_plainGetSequence = true;
                    m_sequenceSchema = m.captured(1);
                    m_sequenceTable = m.captured(2);
                }
            }
        }
        return m_plainGetSequence;
    }

    // Set to null by orphan(); every public entry point checks it first.
    EmbeddedBackend *m_be;
    QString m_sql;
    const Adapted *m_sequenceFor = nullptr;
    bool m_plainGetSequence = false;
    QString m_sequenceSchema, m_sequenceTable;
    std::shared_ptr<Adapted> m_ad;
    // The catalog generation at the time of adaptation; a later generation makes runChecked adapt
    // again.
    int m_catGen = -1;
    sqlite3_stmt *m_stmt = nullptr;
    // The attach generation at which m_stmt was prepared.
    int m_prepAttachGen = -1;
    std::vector<std::unique_ptr<EmbeddedCursor>> m_steps;
    // True while no row is current: before the first run, after the last row, and after
    // closeResult.
    bool m_eof = true;
    // True when rows are served from m_cur and m_buf instead of the live statement.
    bool m_buffered = false;
    QStringList m_names;
    std::vector<bool> m_dateCol;
    std::deque<std::vector<QVariant>> m_buf;
    std::vector<QVariant> m_cur;
    qint64 m_rowsProcessed = 0;
    QStringList m_schemas;  // the schemas the statement reaches
    // For each parameter, the index of its variable in vars.items, or -1 when it is not bound.
    std::vector<int> m_bindMap;
    std::vector<std::string> m_bindText;  // the bound texts, per parameter
    const Adapted *m_bindMapFor = nullptr;
    const VariableList *m_bindMapVars = nullptr;
    int m_bindMapVersion = -1;
};

// The cursor keeps a raw pointer to this backend; orphan() clears it when the backend goes away.
std::unique_ptr<Cursor> EmbeddedBackend::createCursor() { return std::make_unique<EmbeddedCursor>(this); }


}  // namespace zvt::oracle
