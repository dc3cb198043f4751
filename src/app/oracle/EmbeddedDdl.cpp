// The embedded back end's DDL in Oracle syntax, triggers, key counters and schema files.
#include "oracle/EmbeddedBackend.h"
#include "oracle/EmbeddedShared.h"

#include "oracle/Values.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <sqlite3.h>

namespace zvt::oracle {

using namespace embedded;

namespace {

// Catalog tables that createSchemaFile puts into every new schema file. They hold the account's
// salt and hash, and column metadata as Oracle reports it: type, length, precision, scale, and
// nullable as Y or N. They also hold trigger enable flags, sequences kept as a last value plus an
// increment, and one key counter per table. Because of IF NOT EXISTS, the script also runs against
// a file that already has these tables.
const char *const kCatalogDdl =
    "CREATE TABLE IF NOT EXISTS zvt_account(salt TEXT NOT NULL, hash TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS zvt_columns(table_name TEXT NOT NULL, column_name TEXT NOT NULL,"
    " column_id INTEGER NOT NULL, data_type TEXT NOT NULL, data_length INTEGER, data_precision INTEGER,"
    " data_scale INTEGER, nullable TEXT NOT NULL, PRIMARY KEY(table_name, column_name));"
    "CREATE TABLE IF NOT EXISTS zvt_triggers(trigger_name TEXT PRIMARY KEY, table_name TEXT NOT NULL,"
    " triggering_event TEXT NOT NULL, enabled INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS zvt_sequences(sequence_name TEXT PRIMARY KEY, last_value INTEGER NOT NULL,"
    " increment_by INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS zvt_keycounters(table_name TEXT PRIMARY KEY, last_value INTEGER NOT NULL);";

// Rebuilds the source text of one token. Strings are re-quoted through quoteLiteral, quoted
// identifiers get their double quotes back, and binds get their colon back. Every other kind keeps
// its text as it was tokenized.
QString tokenText(const SqlToken &t)
{
    switch (t.kind) {
    case SqlToken::String:
        return quoteLiteral(t.text);
    case SqlToken::QuotedIdent:
        return QLatin1Char('"') + t.text + QLatin1Char('"');
    case SqlToken::Bind:
        return QLatin1Char(':') + t.text;
    default:
        return t.text;
    }
}

// Joins the tokens in [b, e) with single spaces, so the statement's own spacing is lost. It
// supplies DEFAULT expressions to adaptExpression and the few tokens quoted in error messages. An
// empty range gives an empty string.
QString tokensText(const std::vector<SqlToken> &t, size_t b, size_t e)
{
    QStringList out;
    for (size_t i = b; i < e; ++i)
        out << tokenText(t[i]);
    return out.join(QLatin1Char(' '));
}

// True only for an unquoted identifier whose upper-cased text equals word, so a quoted "TABLE"
// never counts as a keyword. An index past the end gives false instead of reading out of range,
// which lets callers peek at i + 1 freely.
bool tokIs(const std::vector<SqlToken> &t, size_t i, const char *word)
{
    return i < t.size() && t[i].kind == SqlToken::Ident && t[i].upper == QLatin1String(word);
}

// Plain identifiers come back upper-cased and quoted ones keep their case, as Oracle folds names.
// Anything else at i, including the end of the tokens, fails with ORA-00903 and quotes up to three
// tokens from i.
QString identAt(const std::vector<SqlToken> &t, size_t i)
{
    if (i >= t.size() || (t[i].kind != SqlToken::Ident && t[i].kind != SqlToken::QuotedIdent))
        fail(QStringLiteral("ORA-00903: invalid name in DDL near: %1").arg(tokensText(t, i, std::min(t.size(), i + 3))));
    return t[i].kind == SqlToken::Ident ? t[i].upper : t[i].text;
}

// [schema.]name at i; advances i.
std::pair<QString, QString> qualifiedName(const std::vector<SqlToken> &t, size_t &i, const QString &defSchema)
{
    // A dot after the first name makes that name the schema and the next one the object; without a
    // dot, defSchema is the schema. For example, SCOTT . EMP at i gives {SCOTT, EMP} and moves i
    // three places, while EMP alone gives {defSchema, EMP} and moves i one place.
    QString a = identAt(t, i++);
    if (i < t.size() && t[i].kind == SqlToken::Dot) {
        ++i;
        QString b = identAt(t, i++);
        return {a, b};
    }
    return {defSchema, a};
}

// open must index an LParen. The depth count rises to 1 on it, and the RParen that brings depth
// back to zero is returned. If the tokens run out first, the call fails with ORA-00907.
size_t matchParen(const std::vector<SqlToken> &t, size_t open)
{
    int depth = 0;
    for (size_t i = open; i < t.size(); ++i) {
        if (t[i].kind == SqlToken::LParen)
            ++depth;
        else if (t[i].kind == SqlToken::RParen && --depth == 0)
            return i;
    }
    fail(QStringLiteral("ORA-00907: missing right parenthesis"));
}

// Splits [b, e) at commas outside parentheses into half-open ranges. For example, "a NUMBER(10,2),
// b" gives two ranges, because depth is 1 at the comma inside (10,2). The last range is always
// added, so an empty input gives one empty range {b, b} and a trailing comma gives an empty last
// range.
std::vector<std::pair<size_t, size_t>> splitTopCommas(const std::vector<SqlToken> &t, size_t b, size_t e)
{
    std::vector<std::pair<size_t, size_t>> out;
    int depth = 0;
    size_t start = b;
    for (size_t i = b; i < e; ++i) {
        if (t[i].kind == SqlToken::LParen)
            ++depth;
        else if (t[i].kind == SqlToken::RParen)
            --depth;
        else if (t[i].kind == SqlToken::Comma && depth == 0) {
            out.push_back({start, i});
            start = i + 1;
        }
    }
    out.push_back({start, e});
    return out;
}

// Result of parsing one column definition. It holds the metadata row for zvt_columns and the
// column text for SQLite's CREATE or ALTER. It also holds the inline PRIMARY KEY and UNIQUE flags,
// which ddlCreateTable turns into table-level constraints.
struct ColumnDef {
    ColumnInfo info;
    QString sqlite;  // column definition for SQLite
    bool primaryKey = false;
    bool unique = false;
};

// [b, e) covers one column: its name, a type with optional arguments in parentheses, then
// constraint clauses. *cat is used only to adapt DEFAULT expressions.
ColumnDef parseColumnDef(const std::vector<SqlToken> &t, size_t b, size_t e, const AdapterCatalog &cat)
{
    ColumnDef d;
    size_t i = b;
    d.info.name = identAt(t, i++);
    // A name with nothing after it has no type, so the definition is refused.
    if (i >= e)
        fail(QStringLiteral("ORA-00902: invalid datatype (column %1)").arg(d.info.name));
    QString type = identAt(t, i++);
    // Two-word types are merged before the arguments are read. LONG RAW stays its own type, and
    // DOUBLE PRECISION is handled as FLOAT.
    if (type == QLatin1String("LONG") && tokIs(t, i, "RAW")) {
        type = QStringLiteral("LONG RAW");
        ++i;
    } else if (type == QLatin1String("DOUBLE") && tokIs(t, i, "PRECISION")) {
        type = QStringLiteral("FLOAT");
        ++i;
    }
    // Size arguments in order, with "*" stored as -1. Other tokens inside the parentheses, such as
    // CHAR or BYTE after a length, are skipped. For example, NUMBER(*,2) gives {-1, 2} and
    // VARCHAR2(30 CHAR) gives {30}.
    QList<int> args;
    if (i < e && t[i].kind == SqlToken::LParen) {
        const size_t close = matchParen(t, i);
        for (size_t k = i + 1; k < close; ++k) {
            if (t[k].kind == SqlToken::Number)
                args << t[k].text.toInt();
            else if (t[k].kind == SqlToken::Op && t[k].text == QLatin1String("*"))
                args << -1;
        }
        i = close + 1;
    }
    ColumnInfo &c = d.info;
    QString decl;
    // Each branch fills the Oracle metadata and picks SQLite's declared type. A precision or scale
    // of -1 means none and is later written as NULL. For example, NUMBER gives precision -1 and
    // scale -1, while NUMBER(10,2) gives 10 and 2.
    if (type == QLatin1String("NUMBER") || type == QLatin1String("NUMERIC") || type == QLatin1String("DECIMAL")) {
        c.dataType = QStringLiteral("NUMBER");
        c.length = 22;
        c.precision = args.value(0, -1);
        // The second argument is the scale. Without one, a given precision means scale 0 and no
        // arguments at all means -1. So NUMBER(5) keeps only whole numbers when applyColumnRule
        // rounds to the scale.
        c.scale = args.size() > 1 ? args[1] : (args.isEmpty() ? -1 : 0);
        decl = QStringLiteral("NUMBER");
    } else if (type == QLatin1String("INTEGER") || type == QLatin1String("INT") || type == QLatin1String("SMALLINT")) {
        // Only the scale is set here; the precision keeps whatever ColumnInfo starts with.
        c.dataType = QStringLiteral("NUMBER");  // Oracle keeps INTEGER as NUMBER(*,0)
        c.length = 22;
        c.scale = 0;
        decl = QStringLiteral("NUMBER");
    } else if (type == QLatin1String("FLOAT") || type == QLatin1String("REAL")) {
        c.dataType = QStringLiteral("FLOAT");
        c.length = 22;
        // Without an argument, FLOAT reports binary precision 126. It shares SQLite's NUMBER
        // declaration with the other numeric types.
        c.precision = args.value(0, 126);
        decl = QStringLiteral("NUMBER");
    } else if (type == QLatin1String("VARCHAR2") || type == QLatin1String("VARCHAR") || type == QLatin1String("NVARCHAR2")) {
        // VARCHAR2 has no default length, so a bare VARCHAR2 is refused; otherwise the first
        // argument is the length in characters.
        if (args.isEmpty())
            fail(QStringLiteral("ORA-00906: missing left parenthesis (length of %1)").arg(c.name));
        c.dataType = QStringLiteral("VARCHAR2");
        c.length = args[0];
        decl = QStringLiteral("VARCHAR2");
    } else if (type == QLatin1String("CHAR") || type == QLatin1String("NCHAR")) {
        c.dataType = QStringLiteral("CHAR");
        // CHAR and RAW without a length mean length 1.
        c.length = args.value(0, 1);
        decl = QStringLiteral("CHAR");
    } else if (type == QLatin1String("DATE") || type == QLatin1String("TIMESTAMP")) {
        // TIMESTAMP is folded into DATE and reports length 7, like any DATE.
        c.dataType = QStringLiteral("DATE");
        c.length = 7;
        decl = QStringLiteral("DATE");
    } else if (type == QLatin1String("CLOB") || type == QLatin1String("NCLOB")) {
        c.dataType = QStringLiteral("CLOB");
        c.length = 4000;
        decl = QStringLiteral("CLOB");
    } else if (type == QLatin1String("LONG")) {
        // LONG and LONG RAW report length 0 and are stored under SQLite's CLOB and BLOB
        // declarations.
        c.dataType = QStringLiteral("LONG");
        c.length = 0;
        decl = QStringLiteral("CLOB");
    } else if (type == QLatin1String("BLOB")) {
        c.dataType = QStringLiteral("BLOB");
        c.length = 4000;
        decl = QStringLiteral("BLOB");
    } else if (type == QLatin1String("LONG RAW")) {
        c.dataType = QStringLiteral("LONG RAW");
        c.length = 0;
        decl = QStringLiteral("BLOB");
    } else if (type == QLatin1String("RAW")) {
        c.dataType = QStringLiteral("RAW");
        c.length = args.value(0, 1);
        decl = QStringLiteral("BLOB");
    } else {
        fail(QStringLiteral("ORA-00902: invalid datatype %1 (column %2)").arg(type, c.name));
    }
    // extra collects the SQLite text of the clauses that follow the type. NOT NULL is not added
    // here; it is appended once at the end from c.nullable, so PRIMARY KEY also yields it.
    QString extra;
    while (i < e) {
        // The DEFAULT expression runs to the first constraint keyword at depth 0, or to the end.
        // For example, in DEFAULT (1+2) NOT NULL it stops before NOT. Parentheses keep such
        // keywords inside a nested expression from ending it.
        if (tokIs(t, i, "DEFAULT")) {
            size_t k = i + 1;
            int depth = 0;
            while (k < e) {
                if (t[k].kind == SqlToken::LParen)
                    ++depth;
                else if (t[k].kind == SqlToken::RParen)
                    --depth;
                else if (depth == 0 && (tokIs(t, k, "NOT") || tokIs(t, k, "NULL") || tokIs(t, k, "PRIMARY") ||
                                        tokIs(t, k, "UNIQUE") || tokIs(t, k, "CONSTRAINT") || tokIs(t, k, "CHECK") ||
                                        tokIs(t, k, "REFERENCES")))
                    break;
                ++k;
            }
            const QString expr = adaptExpression(tokensText(t, i + 1, k), cat);
            // The adapted expression is wrapped in parentheses because SQLite accepts a
            // non-literal default only inside parentheses.
            extra += QStringLiteral(" DEFAULT (") + expr + QLatin1Char(')');
            i = k;
        } else if (tokIs(t, i, "NOT") && tokIs(t, i + 1, "NULL")) {
            c.nullable = false;
            i += 2;
        } else if (tokIs(t, i, "NULL")) {
            ++i;
        } else if (tokIs(t, i, "PRIMARY") && tokIs(t, i + 1, "KEY")) {
            // An inline primary key also makes the column NOT NULL, as in Oracle.
            d.primaryKey = true;
            c.nullable = false;
            i += 2;
        } else if (tokIs(t, i, "UNIQUE")) {
            d.unique = true;
            ++i;
        } else if (tokIs(t, i, "CONSTRAINT")) {
            // Skips CONSTRAINT and the constraint's name, so the next pass reads the clause
            // itself.
            i += 2;
        } else if (tokIs(t, i, "CHECK") || tokIs(t, i, "REFERENCES")) {
            // Checks and references are not kept by the embedded database.
            ++i;
            // Skips to the clause's parenthesised part and past its matching parenthesis. For
            // example, REFERENCES T (ID) skips T and (ID). With no parenthesis, the rest of the
            // definition is used up.
            while (i < e && t[i].kind != SqlToken::LParen)
                ++i;
            if (i < e)
                i = matchParen(t, i) + 1;
        } else if (tokIs(t, i, "ENABLE") || tokIs(t, i, "DISABLE") || tokIs(t, i, "BYTE") || tokIs(t, i, "CHAR")) {
            // These words change nothing for SQLite. CHAR here only follows a length or stands
            // after the type.
            ++i;
        } else {
            // Any other word stops the statement and quotes the two tokens that could not be read.
            fail(QStringLiteral("ZVT-00001: the embedded database cannot adapt \"%1\" in the definition of column %2")
                     .arg(tokensText(t, i, std::min(e, i + 2)), c.name));
        }
    }
    // For example, AMOUNT NUMBER(10,2) DEFAULT 0 NOT NULL gives the quoted name, then " NUMBER
    // DEFAULT (0) NOT NULL".
    d.sqlite = quoteName(c.name) + QLatin1Char(' ') + decl + extra + (c.nullable ? QString() : QStringLiteral(" NOT NULL"));
    return d;
}

}  // namespace

// Runs one Oracle DDL statement as its own SQLite transaction, chosen by its leading keywords.
// touched records the schema whose cached layout must be reloaded afterwards.
void EmbeddedBackend::executeDdl(const QString &sql)
{
    // DDL commits what is pending, as in Oracle, and then itself.
    commit();
    // Trailing semicolons are dropped so that each parser sees the last real token as the end.
    std::vector<SqlToken> t = tokenize(sql);
    while (!t.empty() && t.back().kind == SqlToken::Semi)
        t.pop_back();
    QString touched;
    exec(QStringLiteral("BEGIN"));
    // m_inTxn marks the open transaction for the rest of the back end. It is cleared on both the
    // commit path and the failure path.
    m_inTxn = true;
    try {
        // i starts after CREATE.
        size_t i = 1;
        if (tokIs(t, 0, "CREATE")) {
            // OR REPLACE is skipped, and the existence checks of each kind still apply.
            if (tokIs(t, i, "OR") && tokIs(t, i + 1, "REPLACE"))
                i += 2;
            if (tokIs(t, i, "TABLE")) {
                // A separate index k reads the name only to set touched, and ddlCreateTable parses
                // again from i + 1.
                size_t k = i + 1;
                touched = qualifiedName(t, k, m_login).first;
                ddlCreateTable(t, i + 1);
            } else if (tokIs(t, i, "INDEX") || (tokIs(t, i, "UNIQUE") && tokIs(t, i + 1, "INDEX"))) {
                const bool unique = tokIs(t, i, "UNIQUE");
                // CREATE INDEX leaves touched empty, so the general invalidation at the end
                // applies instead of a schema reload.
                ddlCreateIndex(t, i + (unique ? 2 : 1), unique);
            } else if (tokIs(t, i, "SEQUENCE")) {
                size_t k = i + 1;
                touched = qualifiedName(t, k, m_login).first;
                ddlCreateSequence(t, i + 1);
            } else if (tokIs(t, i, "TRIGGER")) {
                fail(QStringLiteral("ZVT-00001: the embedded database cannot adapt PL/SQL triggers; "
                                    "create them with the installer's createTrigger"));
            } else {
                fail(QStringLiteral("ZVT-00001: the embedded database cannot adapt %1").arg(tokensText(t, 0, std::min(t.size(), size_t(3)))));
            }
        } else if (tokIs(t, 0, "DROP")) {
            // For every DROP kind the name starts at index 2, after DROP and the kind word.
            size_t k = 2;
            touched = qualifiedName(t, k, m_login).first;
            ddlDrop(t);
        } else if (tokIs(t, 0, "ALTER") && tokIs(t, 1, "TABLE")) {
            size_t k = 2;
            touched = qualifiedName(t, k, m_login).first;
            ddlAlterTable(t, 2);
        } else if (tokIs(t, 0, "TRUNCATE") && tokIs(t, 1, "TABLE")) {
            size_t k = 2;
            auto [s, n] = qualifiedName(t, k, m_login);
            // TRUNCATE deletes every row and keeps the table, its catalog rows, sequences and key
            // counters.
            if (!table(s, n))
                fail(QStringLiteral("ORA-00942: table or view does not exist (%1.%2)").arg(s, n));
            ensureAttached({s});
            exec(QStringLiteral("DELETE FROM %1.%2").arg(dbName(s), quoteName(n)));
        } else if (tokIs(t, 0, "COMMENT") || tokIs(t, 0, "GRANT") || tokIs(t, 0, "REVOKE")) {
            // Grants and comments mean nothing to the embedded database.
        } else {
            fail(QStringLiteral("ZVT-00001: the embedded database cannot adapt %1").arg(tokensText(t, 0, std::min(t.size(), size_t(3)))));
        }
        exec(QStringLiteral("COMMIT"));
        m_inTxn = false;
    } catch (...) {
        // sqlite3_get_autocommit returns zero while a transaction is open. A failing statement may
        // already have ended it, so ROLLBACK is sent only if one remains. Its result is ignored,
        // and the original exception is rethrown.
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        m_inTxn = false;
        throw;
    }
    // After the commit, a named schema is reloaded. Otherwise, as for CREATE INDEX, COMMENT, GRANT
    // and REVOKE, the catalog generation is raised and cached adapted statements are dropped, so
    // nothing prepared against the old layout is reused.
    if (!touched.isEmpty())
        reloadSchema(touched);
    else {
        ++m_catalogGen;
        m_adaptCache.clear();
    }
}

// i is at the table name. The method parses the item list, creates the table in the schema's
// attached database, and records each column in that database's zvt_columns.
void EmbeddedBackend::ddlCreateTable(const std::vector<SqlToken> &t, size_t i)
{
    auto [s, name] = qualifiedName(t, i, m_login);
    if (!hasSchema(s))
        fail(QStringLiteral("ORA-01918: user '%1' does not exist").arg(s));
    if (table(s, name))
        fail(QStringLiteral("ORA-00955: name is already used by an existing object (%1.%2)").arg(s, name));
    if (i >= t.size() || t[i].kind != SqlToken::LParen)
        fail(QStringLiteral("ORA-00906: missing left parenthesis"));
    const size_t close = matchParen(t, i);
    // The schema's database must be attached before its name can prefix the new table.
    ensureAttached({s});
    QStringList defs;
    std::vector<ColumnInfo> cols;
    QStringList pk;
    for (auto [b, e] : splitTopCommas(t, i + 1, close)) {
        if (b == e)
            fail(QStringLiteral("ORA-00904: missing column definition in %1").arg(name));
        size_t k = b;
        // A named table constraint starts with CONSTRAINT and its name, and both are skipped.
        if (tokIs(t, k, "CONSTRAINT"))
            k += 2;
        // For table-level PRIMARY KEY(...) or UNIQUE(...), only the first identifier of each item
        // is taken. For a primary key, the columns parsed so far are marked NOT NULL.
        if (tokIs(t, k, "PRIMARY") || tokIs(t, k, "UNIQUE")) {
            const bool isPk = tokIs(t, k, "PRIMARY");
            k += isPk ? 2 : 1;
            if (k >= e || t[k].kind != SqlToken::LParen)
                fail(QStringLiteral("ORA-00906: missing left parenthesis"));
            const size_t c2 = matchParen(t, k);
            QStringList names;
            for (auto [cb, ce] : splitTopCommas(t, k + 1, c2))
                names << quoteName(identAt(t, cb));
            defs << (isPk ? QStringLiteral("PRIMARY KEY (") : QStringLiteral("UNIQUE (")) + names.join(QStringLiteral(", ")) + QLatin1Char(')');
            if (isPk)
                for (ColumnInfo &c : cols)
                    if (names.contains(quoteName(c.name)))
                        c.nullable = false;
            continue;
        }
        if (tokIs(t, k, "FOREIGN") || tokIs(t, k, "CHECK"))
            continue;  // not kept by the embedded database
        ColumnDef d = parseColumnDef(t, b, e, *this);
        // Column ids are 1-based and follow the order of column items only; constraints take no
        // number.
        d.info.id = int(cols.size()) + 1;
        defs << d.sqlite;
        // pk gathers inline PRIMARY KEY columns. Several of them form one composite key, added
        // after the loop.
        if (d.primaryKey)
            pk << quoteName(d.info.name);
        if (d.unique)
            defs << QStringLiteral("UNIQUE (") + quoteName(d.info.name) + QLatin1Char(')');
        cols.push_back(d.info);
    }
    if (!pk.isEmpty())
        defs << QStringLiteral("PRIMARY KEY (") + pk.join(QStringLiteral(", ")) + QLatin1Char(')');
    // The NOT NULL of a primary key column must show in its definition too.
    for (int k = 0; k < int(cols.size()); ++k)
        if (!cols[size_t(k)].nullable && !defs[k].endsWith(QLatin1String(" NOT NULL")))
            defs[k] += QStringLiteral(" NOT NULL");
    exec(QStringLiteral("CREATE TABLE %1.%2 (%3)").arg(dbName(s), quoteName(name), defs.join(QStringLiteral(", "))));
    // The column rows go through one prepared statement, reset between rows. The text binds are
    // SQLITE_TRANSIENT because their UTF-8 buffers end with each pass.
    sqlite3_stmt *st = nullptr;
    const QString ins = QStringLiteral("INSERT INTO %1.zvt_columns VALUES(?1,?2,?3,?4,?5,?6,?7,?8)").arg(dbName(s));
    if (sqlite3_prepare_v2(m_db, utf8(ins).constData(), -1, &st, nullptr) != SQLITE_OK)
        raise(s);
    for (const ColumnInfo &c : cols) {
        const QByteArray tn = utf8(name), cn = utf8(c.name), dt = utf8(c.dataType);
        sqlite3_bind_text(st, 1, tn.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, cn.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 3, c.id);
        sqlite3_bind_text(st, 4, dt.constData(), -1, SQLITE_TRANSIENT);
        // Length, precision and scale below zero are written as NULL, as Oracle shows absent
        // values.
        for (auto [idx, v] : {std::pair{5, c.length}, std::pair{6, c.precision}, std::pair{7, c.scale}}) {
            if (v < 0)
                sqlite3_bind_null(st, idx);
            else
                sqlite3_bind_int(st, idx, v);
        }
        sqlite3_bind_text(st, 8, c.nullable ? "Y" : "N", -1, SQLITE_STATIC);
        // The statement is finalized before raise(s) reports the failing step, so the handle does
        // not outlive the error.
        if (sqlite3_step(st) != SQLITE_DONE) {
            sqlite3_finalize(st);
            raise(s);
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

// i is at the index name, just after INDEX or UNIQUE INDEX.
void EmbeddedBackend::ddlCreateIndex(const std::vector<SqlToken> &t, size_t i, bool unique)
{
    auto [s, name] = qualifiedName(t, i, m_login);
    if (!tokIs(t, i, "ON"))
        fail(QStringLiteral("ORA-00969: missing ON keyword"));
    ++i;
    // An unqualified table is looked up in the index's own schema, not in the login's.
    auto [ts, tn] = qualifiedName(t, i, s);
    if (!table(ts, tn))
        fail(QStringLiteral("ORA-00942: table or view does not exist (%1.%2)").arg(ts, tn));
    if (i >= t.size() || t[i].kind != SqlToken::LParen)
        fail(QStringLiteral("ORA-00906: missing left parenthesis"));
    const size_t close = matchParen(t, i);
    QStringList cols;
    for (auto [b, e] : splitTopCommas(t, i + 1, close)) {
        // Each item contributes its first identifier, with DESC kept when it follows directly.
        // Other words such as ASC are dropped.
        QString c = quoteName(identAt(t, b));
        if (tokIs(t, b + 1, "DESC"))
            c += QStringLiteral(" DESC");
        cols << c;
    }
    ensureAttached({ts});
    // SQLite takes the schema prefix on the index name, and the table is then resolved in that
    // same database, so only the index name is qualified.
    exec(QStringLiteral("CREATE %1INDEX %2.%3 ON %4 (%5)")
             .arg(unique ? QStringLiteral("UNIQUE ") : QString(), dbName(ts), quoteName(name), quoteName(tn),
                  cols.join(QStringLiteral(", "))));
}

void EmbeddedBackend::ddlCreateSequence(const std::vector<SqlToken> &t, size_t i)
{
    auto [s, name] = qualifiedName(t, i, m_login);
    qint64 start = 1, inc = 1;
    // Reads every remaining token. START WITH and INCREMENT BY take the next token's text as a
    // number, and text that is not a number gives 0 through toLongLong.
    while (i < t.size()) {
        if (tokIs(t, i, "START") && tokIs(t, i + 1, "WITH") && i + 2 < t.size()) {
            start = t[i + 2].text.toLongLong();
            i += 3;
        } else if (tokIs(t, i, "INCREMENT") && tokIs(t, i + 1, "BY") && i + 2 < t.size()) {
            inc = t[i + 2].text.toLongLong();
            i += 3;
        } else {
            ++i;  // cache, order, maxvalue ... mean nothing here
        }
    }
    // An increment of 0 is refused, which also covers an unreadable increment.
    if (inc == 0)
        fail(QStringLiteral("ORA-04002: INCREMENT must be a non-zero integer"));
    ensureAttached({s});
    // last_value is stored one increment before the start; for example, START WITH 10 INCREMENT BY
    // 5 stores 5. sequence_name is the primary key, so creating the same name twice fails in this
    // INSERT.
    exec(QStringLiteral("INSERT INTO %1.zvt_sequences VALUES(%2, %3, %4)")
             .arg(dbName(s), quoteLiteral(name))
             .arg(start - inc)
             .arg(inc));
}

void EmbeddedBackend::ddlDrop(const std::vector<SqlToken> &t)
{
    // t[1] is the object kind and the name starts at t[2].
    size_t i = 2;
    auto [s, name] = qualifiedName(t, i, m_login);
    if (!hasSchema(s))
        fail(QStringLiteral("ORA-01918: user '%1' does not exist").arg(s));
    ensureAttached({s});
    const QString db = dbName(s);
    // Dropping a table also deletes its column rows and trigger rows. SQLite itself drops the
    // table's triggers with it.
    if (tokIs(t, 1, "TABLE")) {
        if (!table(s, name))
            fail(QStringLiteral("ORA-00942: table or view does not exist (%1.%2)").arg(s, name));
        exec(QStringLiteral("DROP TABLE %1.%2").arg(db, quoteName(name)));
        exec(QStringLiteral("DELETE FROM %1.zvt_columns WHERE table_name=%2").arg(db, quoteLiteral(name)));
        exec(QStringLiteral("DELETE FROM %1.zvt_triggers WHERE table_name=%2").arg(db, quoteLiteral(name)));
    } else if (tokIs(t, 1, "SEQUENCE")) {
        exec(QStringLiteral("DELETE FROM %1.zvt_sequences WHERE sequence_name=%2").arg(db, quoteLiteral(name)));
        // sqlite3_changes counts the rows the DELETE removed, so zero means that no sequence had
        // this name.
        if (sqlite3_changes(m_db) == 0)
            fail(QStringLiteral("ORA-02289: sequence does not exist (%1.%2)").arg(s, name));
    } else if (tokIs(t, 1, "INDEX")) {
        // A missing index or trigger is reported by SQLite's own error from these statements.
        exec(QStringLiteral("DROP INDEX %1.%2").arg(db, quoteName(name)));
    } else if (tokIs(t, 1, "TRIGGER")) {
        exec(QStringLiteral("DROP TRIGGER %1.%2").arg(db, quoteName(name)));
        exec(QStringLiteral("DELETE FROM %1.zvt_triggers WHERE trigger_name=%2").arg(db, quoteLiteral(name)));
    } else {
        fail(QStringLiteral("ZVT-00001: the embedded database cannot adapt %1").arg(tokensText(t, 0, 2)));
    }
}

void EmbeddedBackend::ddlAlterTable(const std::vector<SqlToken> &t, size_t i)
{
    // Only ADD is handled, either with one column definition or with a parenthesised list of them.
    auto [s, name] = qualifiedName(t, i, m_login);
    const TableInfo *info = table(s, name);
    if (!info)
        fail(QStringLiteral("ORA-00942: table or view does not exist (%1.%2)").arg(s, name));
    if (!tokIs(t, i, "ADD"))
        fail(QStringLiteral("ZVT-00001: the embedded database cannot adapt ALTER TABLE ... %1").arg(tokensText(t, i, std::min(t.size(), i + 1))));
    ++i;
    std::vector<std::pair<size_t, size_t>> items;
    if (i < t.size() && t[i].kind == SqlToken::LParen) {
        const size_t close = matchParen(t, i);
        items = splitTopCommas(t, i + 1, close);
    } else {
        // Without parentheses, the rest of the statement is one column definition.
        items.push_back({i, t.size()});
    }
    ensureAttached({s});
    // New ids continue after the existing columns; for example, a table with 4 columns gets 5 and
    // 6 for two added columns.
    int id = int(info->columns.size());
    for (auto [b, e] : items) {
        ColumnDef d = parseColumnDef(t, b, e, *this);
        d.info.id = ++id;
        // The duplicate check uses the table as loaded before this statement, and it runs before
        // the ALTER for that column.
        if (info->column(d.info.name))
            fail(QStringLiteral("ORA-01430: column being added already exists in table (%1)").arg(d.info.name));
        exec(QStringLiteral("ALTER TABLE %1.%2 ADD COLUMN %3").arg(dbName(s), quoteName(name), d.sqlite));
        const ColumnInfo &c = d.info;
        // num writes -1 as NULL, matching how ddlCreateTable binds absent values.
        auto num = [](int v) { return v < 0 ? QStringLiteral("NULL") : QString::number(v); };
        exec(QStringLiteral("INSERT INTO %1.zvt_columns VALUES(%2,%3,%4,%5,%6,%7,%8,%9)")
                 .arg(dbName(s), quoteLiteral(name), quoteLiteral(c.name))
                 .arg(c.id)
                 .arg(quoteLiteral(c.dataType), num(c.length), num(c.precision), num(c.scale),
                      quoteLiteral(c.nullable ? QStringLiteral("Y") : QStringLiteral("N"))));
    }
}

void EmbeddedBackend::alterTrigger(const QString &schemaName, const QString &name, bool enable)
{
    // Pending work is committed first. Then the flag changes both in zvt_triggers and in the
    // schema's cached triggerEnabled map.
    commit();
    SchemaState *s = schema(schemaName);
    if (!s || !s->triggerEnabled.contains(name)) {
        rescan();  // created since this session logged on?
        s = schema(schemaName);
    }
    // The trigger must be known to the cache. A trigger missing from it even after a rescan fails
    // with ORA-04080.
    if (!s || !s->triggerEnabled.contains(name))
        fail(QStringLiteral("ORA-04080: trigger '%1' does not exist").arg(schemaName + QLatin1Char('.') + name));
    ensureAttached({schemaName});
    exec(QStringLiteral("UPDATE %1.zvt_triggers SET enabled=%2 WHERE trigger_name=%3")
             .arg(dbName(schemaName))
             .arg(enable ? 1 : 0)
             .arg(quoteLiteral(name)));
    // The cache is updated by hand so that the new state applies without a reload.
    s->triggerEnabled.insert(name, enable);
    refreshDictionary();
}

// body is inserted into SQLite's CREATE TRIGGER text as it stands. timingEvent is the timing word
// followed by events joined by OR.
void EmbeddedBackend::createTrigger(const QString &schemaName, const QString &nameIn, const QString &tableIn,
                                    const QString &timingEvent, const QString &body)
{
    const QString name = nameIn.toUpper();
    const QString tbl = tableIn.toUpper();
    if (!table(schemaName, tbl))
        fail(QStringLiteral("ORA-00942: table or view does not exist (%1.%2)").arg(schemaName, tbl));
    // simplified reduces runs of whitespace to single spaces, which section and split on " OR "
    // rely on.
    const QString ev = timingEvent.simplified().toUpper();
    commit();
    ensureAttached({schemaName});
    exec(QStringLiteral("BEGIN"));
    m_inTxn = true;
    try {
        // SQLite triggers have one event each; "INSERT OR UPDATE" becomes
        // one trigger per event, all switched by the same name.
        const QString timing = ev.section(QLatin1Char(' '), 0, 0);
        // For example, "AFTER INSERT OR UPDATE" gives the timing AFTER and the events INSERT and
        // UPDATE.
        const QStringList events = ev.section(QLatin1Char(' '), 1).split(QStringLiteral(" OR "));
        int n = 0;
        for (const QString &event : events) {
            // A single event keeps the trigger's name. Several events give NAME__1, NAME__2 and so
            // on. Every one of them tests zvt_trigger_on with the Oracle name, so one flag
            // switches them all.
            const QString sqliteName = events.size() == 1 ? name : name + QStringLiteral("__") + QString::number(++n);
            exec(QStringLiteral("CREATE TRIGGER %1.%2 %3 %4 ON %5 FOR EACH ROW WHEN zvt_trigger_on(%6, %7) BEGIN %8 END")
                     .arg(dbName(schemaName), quoteName(sqliteName), timing, event.trimmed(), quoteName(tbl),
                          quoteLiteral(schemaName), quoteLiteral(name), body));
        }
        // INSERT OR REPLACE sets enabled back to 1 when a trigger row of that name already exists.
        exec(QStringLiteral("INSERT OR REPLACE INTO %1.zvt_triggers VALUES(%2, %3, %4, 1)")
                 .arg(dbName(schemaName), quoteLiteral(name), quoteLiteral(tbl), quoteLiteral(ev)));
        exec(QStringLiteral("COMMIT"));
        m_inTxn = false;
    } catch (...) {
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        m_inTxn = false;
        throw;
    }
    // The reload runs after the commit, so the schema picks up the new trigger.
    reloadSchema(schemaName);
}

// Stores the table's key counter and replaces any earlier value. The table name is trimmed and
// upper-cased but not checked against existing tables.
void EmbeddedBackend::setKeyCounter(const QString &schemaName, const QString &tbl, qint64 value)
{
    if (!schema(schemaName))
        fail(QStringLiteral("ORA-01918: user '%1' does not exist").arg(schemaName));
    commit();
    ensureAttached({schemaName});
    exec(QStringLiteral("INSERT OR REPLACE INTO %1.zvt_keycounters VALUES(%2, %3)")
             .arg(dbName(schemaName), quoteLiteral(tbl.trimmed().toUpper()))
             .arg(value));
}

void EmbeddedBackend::createSchemaFile(const QString &installDir, const QString &userIn, const QString &password)
{
    // Each schema is one file, <USER>.db, in installDir. The name must start with a letter,
    // followed by letters, digits, _, $ or #.
    const QString user = userIn.trimmed().toUpper();
    if (user.isEmpty() || !QRegularExpression(QStringLiteral("^[A-Z][A-Z0-9_$#]*$")).match(user).hasMatch())
        fail(QStringLiteral("ORA-00922: invalid user name '%1'").arg(userIn));
    if (password.isEmpty())
        fail(QStringLiteral("ORA-00988: missing or invalid password for %1").arg(user));
    if (!QDir().mkpath(installDir))
        fail(QStringLiteral("ORA-01034: cannot create the directory %1").arg(installDir));
    // Any .db file whose base name matches case-insensitively blocks the name. For example, an
    // existing scott.db refuses SCOTT even on a case-sensitive file system.
    for (const QFileInfo &fi : QDir(installDir).entryInfoList(QDir::Files))
        if (fi.suffix().compare(QLatin1String("db"), Qt::CaseInsensitive) == 0 &&
            fi.completeBaseName().toUpper() == user)
            fail(QStringLiteral("ORA-01920: user name '%1' conflicts with another user or role name").arg(user));
    const QString path = QDir(installDir).filePath(user + QStringLiteral(".db"));
    sqlite3 *db = nullptr;
    // sqlite3_open_v2 can return a handle even when it fails, so its message is read before the
    // handle is closed.
    if (sqlite3_open_v2(utf8(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close_v2(db);
        fail(QStringLiteral("ORA-01034: cannot create %1: %2").arg(path, msg));
    }
    char *err = nullptr;
    // WAL keeps one commit per written row cheap.
    int rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL;", nullptr, nullptr, &err);
    // The catalog script runs only if WAL mode was set. err carries the message of whichever step
    // failed.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, kCatalogDdl, nullptr, nullptr, &err);
    const QString msg = QString::fromUtf8(err ? err : "");
    sqlite3_free(err);
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK) {
        // A half-made file is removed, so a retry is not refused by the ORA-01920 check above.
        QFile::remove(path);
        fail(QStringLiteral("ORA-01034: cannot create %1: %2").arg(path, msg));
    }
    // The password is written through a separate connection that setAccountPassword opens itself.
    setAccountPassword(path, password);
}

// Replaces the account row with a new random salt and passwordHash(salt, password). DELETE and
// INSERT run in one transaction, so a committed file holds exactly one row.
void EmbeddedBackend::setAccountPassword(const QString &path, const QString &password)
{
    if (password.isEmpty())
        fail(QStringLiteral("ORA-00988: missing or invalid password"));
    sqlite3 *db = nullptr;
    // The file is opened without SQLITE_OPEN_CREATE, so it must already exist.
    if (sqlite3_open_v2(utf8(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        fail(QStringLiteral("ORA-01918: cannot open %1").arg(path));
    }
    // Waits up to 10 seconds for a lock held by another connection before failing.
    sqlite3_busy_timeout(db, 10000);
    QByteArray saltBytes(16, Qt::Uninitialized);
    // 16 random bytes from the system generator become 32 hex characters of salt.
    QRandomGenerator::system()->generate(saltBytes.begin(), saltBytes.end());
    const QString salt = QString::fromLatin1(saltBytes.toHex());
    const QString hash = passwordHash(salt, password);
    const QString sql = QStringLiteral("BEGIN; DELETE FROM zvt_account; INSERT INTO zvt_account VALUES(%1, %2); COMMIT;")
                            .arg(quoteLiteral(salt), quoteLiteral(hash));
    char *err = nullptr;
    const int rc = sqlite3_exec(db, utf8(sql).constData(), nullptr, nullptr, &err);
    const QString msg = QString::fromUtf8(err ? err : "");
    sqlite3_free(err);
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK)
        fail(QStringLiteral("ORA-00604: cannot set the password in %1: %2").arg(path, msg));
}

std::unique_ptr<Backend> openEmbedded(const QString &installDir, const QString &user, const QString &password)
{
    // Returns the embedded back end behind the Backend interface, passing the directory and
    // credentials to its constructor.
    return std::make_unique<EmbeddedBackend>(installDir, user, password, true);
}

}  // namespace zvt::oracle
