// Adapts the program's Oracle SQL to the embedded (SQLite) back end.
//
// The text is split into tokens by a real tokenizer (string literals, quoted
// names, bind variables such as ": SIFRA031", comments) and grouped by
// parentheses; the rewriting works on that tree, never on raw text. What it
// does: resolves schema-qualified and unqualified names as Oracle does,
// turns binds into numbered parameters, rewrites Oracle's functions and
// operators ("||" with NULL, LIKE, NULL ordering, "(+)" joins, sequences,
// the served schema's routines), wraps the values written into a column in
// its data rule, and splits anonymous blocks into steps. A construct it
// cannot adapt fails with an error naming it.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace zvt::oracle {

struct ColumnInfo {
    QString name;      // upper case
    QString dataType;  // NUMBER, INTEGER, FLOAT, VARCHAR2, CHAR, DATE, CLOB, BLOB, LONG, LONG RAW
    int length = 0;    // characters for CHAR/VARCHAR2
    int precision = -1;  // -1: NULL
    int scale = -1;      // -1: NULL
    bool nullable = true;
    int id = 0;    // column_id, from 1
    int rule = -1;  // index of the column's data rule in the back end
};

struct TableInfo {
    QString name;
    std::vector<ColumnInfo> columns;
    const ColumnInfo *column(const QString &upperName) const
    {
        for (const ColumnInfo &c : columns)
            if (c.name == upperName)
                return &c;
        return nullptr;
    }
};

// What the adapter needs to know about the installation.
class AdapterCatalog {
public:
    virtual ~AdapterCatalog() = default;
    virtual QString loginSchema() const = 0;
    virtual bool hasSchema(const QString &upperName) const = 0;
    // The SQLite database name the schema is reached by ("main" or "VRBA2").
    virtual QString dbName(const QString &schema) const = 0;
    virtual const TableInfo *table(const QString &schema, const QString &upperName) const = 0;
};

// The names of the dictionary views the embedded back end provides.
bool isDictionaryView(const QString &upperName);

struct Adapted {
    enum Kind { Query, Dml, Block, Ddl, Commit, Rollback, AlterTrigger };
    Kind kind = Query;
    QString sql;          // SQLite text (Query, Dml)
    QStringList binds;    // upper-cased names of ?1, ?2, ...
    // Per parameter (?1 at 0): the data rule of the column it is written into, applied when
    // the variable is bound (a lone variable in an INSERT's VALUES, used nowhere else in the
    // statement), or -1: the statement's text applies any rule itself.
    std::vector<int> bindRules;
    QSet<QString> schemas;  // schemas the statement reaches
    bool forUpdate = false;
    QString rowidSchema, rowidTable;  // the table whose rowid the query selects
    QString targetSchema, targetTable;  // DML target
    struct Into {
        QString column;
        QString bind;
    };
    std::vector<Into> returning;  // sql ends with "RETURNING rowid, <columns>"
    struct Step {
        std::shared_ptr<Adapted> stmt;
        QString assignTo;  // upper-cased variable receiving the step's value
    };
    std::vector<Step> steps;  // Block
    QString triggerSchema, triggerName;
    bool enable = false;
    QString original;
};

// Throws EOracleError.
std::shared_ptr<Adapted> adaptStatement(const QString &oracleSql, const AdapterCatalog &catalog);
// Adapts a lone expression (DEFAULT clauses of DDL).
QString adaptExpression(const QString &oracleExpr, const AdapterCatalog &catalog);

// Tokens, for the DDL translator.
struct SqlToken {
    enum Kind { Ident, QuotedIdent, String, Number, Bind, Op, LParen, RParen, Comma, Semi, Dot };
    Kind kind;
    QString text;   // as written (string literals without quotes, binds without ':')
    QString upper;  // upper-cased identifier or keyword
};
std::vector<SqlToken> tokenize(const QString &sql);
QString quoteLiteral(const QString &text);

}  // namespace zvt::oracle
