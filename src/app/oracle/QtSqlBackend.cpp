// The Oracle back end over Qt SQL: the QOCI driver when it is installed,
// else QODBC with Oracle's ODBC driver (a data source named like the alias,
// or the driver named by ZVT_ODBC_DRIVER with the alias as DBQ). Oracle
// itself does the SQL; this file only binds, fetches and reports.
#include "oracle/Backend.h"
#include "oracle/SqlAdapter.h"
#include "oracle/Values.h"

#include <QAtomicInteger>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace zvt::oracle {

namespace {

[[noreturn]] void fail(const QString &msg) { throw EOracleError(msg); }

// Prefers the driver's database text, which carries the ORA- number, then Qt's text; if both are
// blank, a fixed message keeps the error from being empty.
QString errorOf(const QSqlError &e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    return t.isEmpty() ? QStringLiteral("ORA-00000: unknown error") : t;
}

// Rebuilds a token as SQL text: string literals are quoted again through quoteLiteral and quoted
// identifiers get their double quotes back.
QString tokenText(const SqlToken &t)
{
    switch (t.kind) {
    case SqlToken::String:
        return quoteLiteral(t.text);
    case SqlToken::QuotedIdent:
        return QLatin1Char('"') + t.text + QLatin1Char('"');
    default:
        return t.text;
    }
}

class QtSqlBackend;

// Wraps one forward-only QSqlQuery on the backend's named connection, prepared once per distinct
// text and executed again with new binds; a FOR UPDATE query reads all its rows into m_rowsBuf.
class QtSqlCursor final : public Cursor {
public:
    QtSqlCursor(Backend *owner, const QString &connection, bool positional)
        : Cursor(owner), m_connection(connection), m_positional(positional)
    {
    }
    ~QtSqlCursor() override { m_query.reset(); }

    void run(const QString &sql, VariableList &vars, bool asQuery) override
    {
        // m_owner is null after orphan(): the back end is gone.
        if (!m_owner)
            fail(QStringLiteral("ORA-03114: not connected to ORACLE"));
        // The query is prepared again only when the text differs from the last one prepared or no
        // query exists yet.
        if (sql != m_sql || !m_query) {
            prepareText(sql);
            m_query = std::make_unique<QSqlQuery>(QSqlDatabase::database(m_connection, false));
            m_query->setForwardOnly(true);
            if (!m_query->prepare(m_text))
                fail(errorOf(m_query->lastError()));
            m_sql = sql;
        }
        const bool block = m_isBlock;
        // Binds are applied in m_binds order, which prepareText built as one entry per occurrence
        // (positional) or per distinct name (named); a name with no variable raises ORA-01008.
        for (int k = 0; k < m_binds.size(); ++k) {
            const Variable *v = vars.find(m_binds[k]);
            if (!v)
                fail(QStringLiteral("ORA-01008: not all variables bound (%1)").arg(m_binds[k]));
            QVariant val = vars.bindValue(*v);
            // A null value is bound as a typed null chosen by the declared type's position in
            // TOracleType, so this table must follow the enum's order: otDate is index 3,
            // QDateTime.
            if (!val.isValid() || val.isNull()) {
                static const QMetaType types[] = {QMetaType(QMetaType::LongLong), QMetaType(QMetaType::Double),
                                                  QMetaType(QMetaType::QString), QMetaType(QMetaType::QDateTime),
                                                  QMetaType(QMetaType::QString)};
                val = QVariant(types[v->type]);
            }
            // In an anonymous block every bind is InOut, so out values can be read back after
            // exec.
            const QSql::ParamType pt = block ? QSql::InOut : QSql::In;
            if (m_positional)
                m_query->bindValue(k, val, pt);
            else
                m_query->bindValue(QLatin1Char(':') + m_binds[k], val, pt);
        }
        // Set before exec so that a failed exec leaves no current row.
        m_eof = true;
        if (!m_query->exec())
            fail(errorOf(m_query->lastError()));
        m_rows = m_query->numRowsAffected();
        // After a block, each variable takes the bound value back, converted to its type; a
        // conversion failure raises here instead of being stored as with setValue.
        if (block) {
            for (int k = 0; k < m_binds.size(); ++k) {
                Variable *v = vars.find(m_binds[k]);
                const QVariant out = m_positional ? m_query->boundValue(k) : m_query->boundValue(QLatin1Char(':') + m_binds[k]);
                v->value = convertToType(out, v->type, v->name);
                v->conversionError.clear();
            }
        }
        m_buffered = false;
        m_rowsBuf.clear();
        // Only a query run as a row source that returned a result set is positioned on its first
        // row.
        if (asQuery && m_query->isSelect()) {
            m_eof = !m_query->next();
            if (m_forUpdate) {
                // Oracle ends a FOR UPDATE cursor at the next commit
                // (ORA-01002), and the program commits every deletion: read
                // the rows whole first.
                const QSqlRecord rec = m_query->record();
                m_names.clear();
                for (int i = 0; i < rec.count(); ++i)
                    m_names << rec.fieldName(i);
                while (!m_eof) {
                    std::vector<QVariant> row;
                    for (int i = 0; i < rec.count(); ++i)
                        row.push_back(m_query->value(i));
                    m_rowsBuf.push_back(std::move(row));
                    m_eof = !m_query->next();
                }
                m_query->finish();
                m_buffered = true;
                // With the buffer full, eof depends only on whether any row came back, and m_pos 0
                // is the first row.
                m_eof = m_rowsBuf.empty();
                m_pos = 0;
            }
        }
    }

    qint64 rowsProcessed() const override { return m_rows; }
    bool eof() const override { return m_eof; }
    void next() override
    {
        if (m_eof)
            return;
        if (m_buffered) {
            // With three buffered rows and m_pos 2, the increment gives 3 and eof becomes true.
            m_eof = ++m_pos >= m_rowsBuf.size();
            return;
        }
        if (m_query)
            m_eof = !m_query->next();
    }
    void close() override
    {
        // The query is finished but kept prepared, so the same text can run again without
        // preparing.
        if (m_query)
            m_query->finish();
        m_eof = true;
        m_buffered = false;
        m_rowsBuf.clear();
    }
    int fieldCount() const override
    {
        // Names are kept in m_names because the buffered query was already finished.
        if (m_buffered)
            return int(m_names.size());
        return m_query ? m_query->record().count() : 0;
    }
    QString fieldName(int i) const override
    {
        if (m_buffered)
            return m_names.value(i);
        return m_query ? m_query->record().fieldName(i) : QString();
    }
    QVariant value(int i) const override
    {
        // Values are normalized: NULL becomes an invalid QVariant, dates go through makeDateTime,
        // Int widens to qint64, and an empty string reads as NULL, as Oracle treats empty text.
        if (m_eof || !m_query)
            return {};
        if (m_buffered && (i < 0 || i >= m_names.size()))
            return {};
        const QVariant v = m_buffered ? m_rowsBuf[m_pos][size_t(i)] : m_query->value(i);
        if (v.isNull())
            return {};
        switch (v.metaType().id()) {
        case QMetaType::QDateTime: {
            const QDateTime dt = v.toDateTime();
            return QVariant(makeDateTime(dt.date(), dt.time()));
        }
        case QMetaType::QDate:
            return QVariant(makeDateTime(v.toDate(), QTime(0, 0)));
        case QMetaType::Int:
        case QMetaType::LongLong:
            return QVariant::fromValue<qint64>(v.toLongLong());
        case QMetaType::QString:
            return v.toString().isEmpty() ? QVariant() : v;
        default:
            return v;
        }
    }

    void deleteCurrent() override
    {
        // Needs a current row, a table found from "alias.rowid" and a ROWID column; when several
        // columns are named ROWID, the last one wins.
        if (m_eof)
            fail(QStringLiteral("ORA-01403: no data found (no current row to delete)"));
        if (m_rowidTable.isEmpty())
            fail(QStringLiteral("ORA-01445: cannot delete a row of a row source that selects no table's rowid"));
        int col = -1;
        for (int i = 0; i < fieldCount(); ++i)
            if (fieldName(i).compare(QLatin1String("ROWID"), Qt::CaseInsensitive) == 0)
                col = i;
        if (col < 0)
            fail(QStringLiteral("ORA-01445: the row source selects no rowid"));
        // The delete runs on the same connection, inside the open transaction; nothing is
        // committed here. The row source then moves to the next row.
        QSqlQuery del(QSqlDatabase::database(m_connection, false));
        del.prepare(QStringLiteral("DELETE FROM ") + m_rowidTable + (m_positional ? QStringLiteral(" WHERE rowid = ?") : QStringLiteral(" WHERE rowid = :r")));
        del.bindValue(0, value(col).toString());
        if (!del.exec())
            fail(errorOf(del.lastError()));
        next();
    }

    void orphan() override
    {
        // Called when the back end goes away: the query is dropped and later runs raise "not
        // connected".
        m_query.reset();
        m_owner = nullptr;
    }

private:
    // Finds the binds of the text; for ODBC they become "?" in order.
    void prepareText(const QString &sql)
    {
        const std::vector<SqlToken> toks = tokenize(sql);
        m_binds.clear();
        m_rowidTable.clear();
        m_forUpdate = false;
        // Any FOR UPDATE token pair anywhere in the text turns on buffering.
        for (size_t i = 0; i + 1 < toks.size(); ++i)
            if (toks[i].kind == SqlToken::Ident && toks[i].upper == QLatin1String("FOR") &&
                toks[i + 1].kind == SqlToken::Ident && toks[i + 1].upper == QLatin1String("UPDATE"))
                m_forUpdate = true;
        // Text that starts with BEGIN or DECLARE counts as an anonymous block and gets InOut
        // binds.
        m_isBlock = !toks.empty() && toks[0].kind == SqlToken::Ident &&
                    (toks[0].upper == QLatin1String("BEGIN") || toks[0].upper == QLatin1String("DECLARE"));
        QStringList out;
        QString rowidAlias;
        for (size_t i = 0; i < toks.size(); ++i) {
            const SqlToken &t = toks[i];
            if (t.kind == SqlToken::Bind) {
                const QString name = t.text.toUpper();
                // Positional: each occurrence becomes its own "?", so ":A ... :A" binds A twice;
                // named: each name is listed once and the text keeps ":A".
                if (m_positional) {
                    m_binds << name;
                    out << QStringLiteral("?");
                } else {
                    if (!m_binds.contains(name))
                        m_binds << name;
                    out << QLatin1Char(':') + name;
                }
                continue;
            }
            // The first "x.rowid" found records the alias, e.g. "select k.rowid from VRBA.KA001 k"
            // records K.
            if (t.kind == SqlToken::Ident && t.upper == QLatin1String("ROWID") && i >= 2 && toks[i - 1].kind == SqlToken::Dot &&
                rowidAlias.isEmpty())
                rowidAlias = toks[i - 2].upper;
            out << tokenText(t);
        }
        m_text = out.join(QLatin1Char(' '));
        // Tokens are joined with spaces; " . " is collapsed to rebuild qualified names, e.g. "VRBA
        // . KA001" becomes "VRBA.KA001".
        m_text.replace(QStringLiteral(" . "), QStringLiteral("."));
        // The table of "alias.rowid": "[schema.]table alias" after FROM.
        for (size_t i = 0; !rowidAlias.isEmpty() && i + 1 < toks.size(); ++i) {
            // An alias token that follows an identifier and is not followed by a dot names its
            // table: in the example, K follows KA001, which follows VRBA and a dot, giving
            // "VRBA.KA001"; FROM or SELECT before it means it is not a table alias.
            if (toks[i].kind == SqlToken::Ident && toks[i].upper == rowidAlias && i >= 1 &&
                toks[i - 1].kind == SqlToken::Ident && i + 1 < toks.size() && toks[i + 1].kind != SqlToken::Dot) {
                QString t = toks[i - 1].text;
                if (i >= 3 && toks[i - 2].kind == SqlToken::Dot)
                    t = toks[i - 3].text + QLatin1Char('.') + t;
                if (toks[i - 1].upper != QLatin1String("FROM") && toks[i - 1].upper != QLatin1String("SELECT"))
                    m_rowidTable = t;
            }
        }
    }

    QString m_connection;
    bool m_positional;
    std::unique_ptr<QSqlQuery> m_query;
    QString m_sql, m_text, m_rowidTable;
    QStringList m_binds;
    bool m_isBlock = false;
    bool m_forUpdate = false;
    bool m_buffered = false;
    QStringList m_names;
    std::vector<std::vector<QVariant>> m_rowsBuf;
    size_t m_pos = 0;
    bool m_eof = true;
    qint64 m_rows = 0;
};

// Each back end owns one named QSqlDatabase connection; its cursors reach it by that name.
class QtSqlBackend final : public Backend {
public:
    QtSqlBackend(const QString &alias, const QString &user, const QString &password)
    {
        // The atomic counter gives each back end in the process its own connection name, e.g.
        // "zvt_oracle_1", then "zvt_oracle_2".
        static QAtomicInteger<int> counter;
        m_connection = QStringLiteral("zvt_oracle_%1").arg(++counter);
        const bool oci = QSqlDatabase::isDriverAvailable(QStringLiteral("QOCI"));
        if (!oci && !QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
            fail(QStringLiteral("ORA-12154: TNS:could not resolve the connect identifier specified (%1): "
                                "neither the QOCI nor the QODBC driver of Qt is installed")
                     .arg(alias));
        // QOCI takes named binds; QODBC gets positional "?" binds.
        m_positional = !oci;
        QSqlDatabase db = QSqlDatabase::addDatabase(oci ? QStringLiteral("QOCI") : QStringLiteral("QODBC"), m_connection);
        if (oci) {
            db.setDatabaseName(alias);
        } else {
            // ZVT_ODBC_CONNECT: a whole connection string, "%1" standing for
            // the alias; else ZVT_ODBC_DRIVER with the alias as DBQ (Oracle's
            // ODBC driver); else a data source named like the alias.
            const QString connect = qEnvironmentVariable("ZVT_ODBC_CONNECT");
            const QString driver = qEnvironmentVariable("ZVT_ODBC_DRIVER");
            if (!connect.isEmpty())
                db.setDatabaseName(QString(connect).replace(QLatin1String("%1"), alias));
            else
                db.setDatabaseName(driver.isEmpty() ? QStringLiteral("DSN=%1").arg(alias)
                                                    : QStringLiteral("DRIVER={%1};DBQ=%2").arg(driver, alias));
        }
        db.setUserName(user);
        db.setPassword(password);
        // The local handle is released before removeDatabase, because Qt warns when a connection
        // is removed while a handle to it is still alive.
        if (!db.open()) {
            const QString msg = errorOf(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connection);
            fail(msg);
        }
        // Nothing commits by itself: keep a transaction open at all times.
        db.transaction();
    }
    ~QtSqlBackend() override
    {
        // Cursors are orphaned first, so statements that still hold them report "not connected"; a
        // transaction still open is rolled back, not committed.
        orphanCursors();
        {
            // The scope releases this handle before removeDatabase runs.
            QSqlDatabase db = QSqlDatabase::database(m_connection, false);
            if (db.isOpen()) {
                db.rollback();
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(m_connection);
    }
    std::unique_ptr<Cursor> createCursor() override
    {
        return std::make_unique<QtSqlCursor>(this, m_connection, m_positional);
    }
    // A new transaction is opened after each commit or rollback, keeping one open at all times; a
    // failed commit raises before reopening.
    void commit() override
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (!db.commit())
            fail(errorOf(db.lastError()));
        db.transaction();
    }
    void rollback() override
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (!db.rollback())
            fail(errorOf(db.lastError()));
        db.transaction();
    }
    // Savepoints are plain SQL statements run within the open transaction.
    void savepoint(const QString &name) override { run(QStringLiteral("SAVEPOINT ") + name); }
    void rollbackToSavepoint(const QString &name) override { run(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name); }
    // Logoff commits; the destructor then only rolls back the empty transaction that commit
    // reopened.
    void logoff() override { commit(); }

private:
    void run(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(m_connection, false));
        if (!q.exec(sql))
            fail(errorOf(q.lastError()));
    }

    QString m_connection;
    bool m_positional = false;
};

}  // namespace

std::unique_ptr<Backend> openQtSql(const QString &alias, const QString &user, const QString &password)
{
    // A blank alias is rejected before any driver is chosen or connection is added.
    if (alias.trimmed().isEmpty())
        fail(QStringLiteral("ORA-12154: TNS:could not resolve the connect identifier specified"));
    return std::make_unique<QtSqlBackend>(alias, user, password);
}

}  // namespace zvt::oracle
