// Oracle SQL to SQLite, on a token tree.
#include "oracle/SqlAdapter.h"

#include "oracle/OracleTypes.h"

#include <functional>

namespace zvt::oracle {

namespace {

// Throws EOracleError carrying the message, so any error stops the whole adaptation and the caller
// gets no partly filled result. Every error raised in this file, including those from unsupported,
// goes through here.
[[noreturn]] void fail(const QString &msg) { throw EOracleError(msg); }
// Reports Oracle syntax that parses but has no translation, by wrapping the subject in a ZVT-00001
// message and throwing through fail.
[[noreturn]] void unsupported(const QString &what)
{
    fail(QStringLiteral("ZVT-00001: the embedded database cannot adapt %1").arg(what));
}

// An identifier may start only with a letter or underscore. Digits, '$' and '#' may follow
// (isIdentPart), so "A$1" is one identifier while "1A" starts a number. QChar's letter tests
// accept Unicode letters, not only ASCII.
bool isIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isIdentPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

}  // namespace

// Doubles each single quote and wraps the result in single quotes, so O'Neil becomes 'O''Neil'.
// This reverses the unescaping tokenize does, which lets a String token's text be emitted again as
// an SQLite literal.
QString quoteLiteral(const QString &text)
{
    QString s = text;
    s.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

// Scans the text once from left to right, skipping blanks and both comment forms. It emits tokens
// holding a kind, the text and an upper-cased copy that later matches keywords. String tokens keep
// their unescaped text and get no upper copy. Quoted identifiers keep their case in both fields.
// An unterminated string, comment or quoted name, or a character outside the known set, throws.
std::vector<SqlToken> tokenize(const QString &sql)
{
    std::vector<SqlToken> out;
    const int n = sql.size();
    int i = 0;
    // push fills the upper copy. String and QuotedIdent tokens are appended directly so that their
    // case-sensitive text is never folded.
    auto push = [&](SqlToken::Kind k, const QString &t) { out.push_back({k, t, t.toUpper()}); };
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            // A "--" comment runs up to the newline, and the newline is then skipped as a blank on
            // the next turn. A comment on the last line simply ends with the input.
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            int end = sql.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                fail(QStringLiteral("ORA-01756: comment not terminated"));
            i = end + 2;
        } else if (c == QLatin1Char('\'')) {
            // Inside a string, a doubled quote stands for one quote, so 'it''s' yields it's.
            // closed records whether a lone closing quote was found before the input ran out.
            QString s;
            ++i;
            bool closed = false;
            while (i < n) {
                if (sql.at(i) == QLatin1Char('\'')) {
                    if (i + 1 < n && sql.at(i + 1) == QLatin1Char('\'')) {
                        s += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    closed = true;
                    ++i;
                    break;
                }
                s += sql.at(i++);
            }
            if (!closed)
                fail(QStringLiteral("ORA-01756: quoted string not properly terminated"));
            out.push_back({SqlToken::String, s, {}});
        } else if (c == QLatin1Char('"')) {
            // A quoted identifier has no escape for a doubled quote; it ends at the next '"'. Its
            // text is not upper-cased, so "abc" matches only a column named exactly in lower case.
            int end = sql.indexOf(QLatin1Char('"'), i + 1);
            if (end < 0)
                fail(QStringLiteral("ORA-01740: missing double quote in identifier"));
            const QString t = sql.mid(i + 1, end - i - 1);
            out.push_back({SqlToken::QuotedIdent, t, t});
            i = end + 1;
        } else if (isIdentStart(c)) {
            // An unquoted word is read greedily over letters, digits, '_', '$' and '#'. Its upper
            // form is what the tree and the keyword checks use.
            int s = i;
            while (i < n && isIdentPart(sql.at(i)))
                ++i;
            push(SqlToken::Ident, sql.mid(s, i - s));
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && sql.at(i + 1).isDigit())) {
            // A number is digits, then an optional fraction, then an optional exponent. A '.'
            // followed by a second '.' is not a fraction, so "1..5" gives Number 1 and two Dot
            // tokens. The exponent is taken only when digits follow it, so "1e" gives Number 1 and
            // then Ident e. ".5" is a number because a digit follows the dot.
            int s = i;
            while (i < n && sql.at(i).isDigit())
                ++i;
            if (i < n && sql.at(i) == QLatin1Char('.') && !(i + 1 < n && sql.at(i + 1) == QLatin1Char('.'))) {
                ++i;
                while (i < n && sql.at(i).isDigit())
                    ++i;
            }
            if (i < n && (sql.at(i) == QLatin1Char('e') || sql.at(i) == QLatin1Char('E'))) {
                int j = i + 1;
                if (j < n && (sql.at(j) == QLatin1Char('+') || sql.at(j) == QLatin1Char('-')))
                    ++j;
                if (j < n && sql.at(j).isDigit()) {
                    i = j;
                    while (i < n && sql.at(i).isDigit())
                        ++i;
                }
            }
            push(SqlToken::Number, sql.mid(s, i - s));
        } else if (c == QLatin1Char(':')) {
            // A colon is either the ":=" assignment or the start of a bind variable name. A colon
            // followed by anything else throws ORA-01745.
            if (i + 1 < n && sql.at(i + 1) == QLatin1Char('=')) {
                push(SqlToken::Op, QStringLiteral(":="));
                i += 2;
                continue;
            }
            // A bind variable; blanks between the colon and the name are
            // allowed (": SIFRA031").
            int j = i + 1;
            while (j < n && (sql.at(j) == QLatin1Char(' ') || sql.at(j) == QLatin1Char('\t')))
                ++j;
            // A quoted bind name may contain any characters up to the next '"'. push still
            // upper-cases the text, and bind() upper-cases names too, so :"a" and :A are the same
            // variable.
            if (j < n && sql.at(j) == QLatin1Char('"')) {
                int end = sql.indexOf(QLatin1Char('"'), j + 1);
                if (end < 0)
                    fail(QStringLiteral("ORA-01740: missing double quote in identifier"));
                push(SqlToken::Bind, sql.mid(j + 1, end - j - 1));
                i = end + 1;
            } else if (j < n && (isIdentPart(sql.at(j)))) {
                // The bind name may begin with a digit because isIdentPart is used here, so ":1"
                // gives a Bind token named 1.
                int s = j;
                while (j < n && isIdentPart(sql.at(j)))
                    ++j;
                push(SqlToken::Bind, sql.mid(s, j - s));
                i = j;
            } else {
                fail(QStringLiteral("ORA-01745: invalid host/bind variable name"));
            }
        } else if (c == QLatin1Char('(')) {
            push(SqlToken::LParen, QStringLiteral("("));
            ++i;
        } else if (c == QLatin1Char(')')) {
            push(SqlToken::RParen, QStringLiteral(")"));
            ++i;
        } else if (c == QLatin1Char(',')) {
            push(SqlToken::Comma, QStringLiteral(","));
            ++i;
        } else if (c == QLatin1Char(';')) {
            push(SqlToken::Semi, QStringLiteral(";"));
            ++i;
        } else if (c == QLatin1Char('.')) {
            push(SqlToken::Dot, QStringLiteral("."));
            ++i;
        } else {
            // Two-character operators are tried before single characters, so "<=" becomes one
            // token rather than '<' and '='. A single '*' stays an Op token, which buildTree may
            // also take as the star of "t.*".
            static const char *const two[] = {"||", "<=", ">=", "<>", "!=", "^=", "=>", "**"};
            bool done = false;
            for (const char *t : two) {
                if (i + 1 < n && sql.at(i) == QLatin1Char(t[0]) && sql.at(i + 1) == QLatin1Char(t[1])) {
                    push(SqlToken::Op, QString::fromLatin1(t));
                    i += 2;
                    done = true;
                    break;
                }
            }
            if (done)
                continue;
            // Any remaining character outside this set throws ORA-00911. '@' is accepted as an
            // operator token, though expr passes it through unchanged.
            if (QStringLiteral("=<>+-*/%@").contains(c)) {
                push(SqlToken::Op, QString(c));
                ++i;
            } else {
                fail(QStringLiteral("ORA-00911: invalid character '%1'").arg(c));
            }
        }
    }
    return out;
}

// Dictionary views are served from the temp schema instead of the catalog. The lookup is
// case-sensitive, so callers pass upper-cased name parts.
bool isDictionaryView(const QString &n)
{
    static const QSet<QString> views = {
        QStringLiteral("DUAL"),           QStringLiteral("ALL_USERS"),       QStringLiteral("DBA_USERS"),
        QStringLiteral("ALL_TABLES"),     QStringLiteral("DBA_TABLES"),      QStringLiteral("USER_TABLES"),
        QStringLiteral("ALL_TAB_COLUMNS"), QStringLiteral("DBA_TAB_COLUMNS"), QStringLiteral("USER_TAB_COLUMNS"),
        QStringLiteral("ALL_TRIGGERS"),   QStringLiteral("DBA_TRIGGERS"),    QStringLiteral("USER_TRIGGERS"),
        QStringLiteral("ALL_SEQUENCES"),  QStringLiteral("DBA_SEQUENCES"),   QStringLiteral("USER_SEQUENCES")};
    return views.contains(n);
}

namespace {

// A node of the token tree: a token, a dotted name ("chain"), or a group in
// parentheses.
struct Node {
    // tok is meaningful only for Tok nodes, parts and quoted only for Chain nodes, and kids only
    // for Group nodes.
    enum Kind { Tok, Chain, Group } kind = Tok;
    SqlToken tok{SqlToken::Op, {}, {}};
    QStringList parts;  // Chain: upper-cased unless quoted
    // Set when any part of the chain was quoted. isWord and isKeyword then refuse the chain, so a
    // quoted "SELECT" is a name, not a keyword.
    bool quoted = false;
    std::vector<Node> kids;  // Group
};
using Seq = std::vector<Node>;

// Turns the flat token list into nested sequences. Each '(' opens a Group whose kids come from a
// recursive call that returns after its matching ')'. The index i is shared by all levels and
// always points past what has been consumed. Names joined by dots become one Chain. A ')' with no
// open group throws, and input that ends inside a group throws ORA-00907.
Seq buildTree(const std::vector<SqlToken> &toks, size_t &i, bool inGroup)
{
    Seq seq;
    while (i < toks.size()) {
        const SqlToken &t = toks[i];
        if (t.kind == SqlToken::LParen) {
            ++i;
            Node g;
            g.kind = Node::Group;
            g.kids = buildTree(toks, i, true);
            seq.push_back(std::move(g));
            continue;
        }
        if (t.kind == SqlToken::RParen) {
            if (!inGroup)
                fail(QStringLiteral("ORA-00933: SQL command not properly ended (unbalanced \")\")"));
            ++i;
            return seq;
        }
        if (t.kind == SqlToken::Ident || t.kind == SqlToken::QuotedIdent) {
            Node c;
            c.kind = Node::Chain;
            // Unquoted parts are stored upper-cased and quoted parts as written. That is why
            // keyword and catalog lookups compare against upper-case names.
            c.parts << (t.kind == SqlToken::Ident ? t.upper : t.text);
            c.quoted = t.kind == SqlToken::QuotedIdent;
            ++i;
            // name . name . name, blanks allowed around the dots ("po. LABG_061")
            while (i + 1 < toks.size() && toks[i].kind == SqlToken::Dot &&
                   (toks[i + 1].kind == SqlToken::Ident || toks[i + 1].kind == SqlToken::QuotedIdent ||
                    (toks[i + 1].kind == SqlToken::Op && toks[i + 1].text == QLatin1String("*")))) {
                // A '*' after a dot is kept as a part, so "t.*" becomes the Chain [T, *]. A dot
                // not followed by a name stays a Dot token, which expr later refuses.
                const SqlToken &p = toks[i + 1];
                c.parts << (p.kind == SqlToken::Ident ? p.upper : p.text);
                if (p.kind == SqlToken::QuotedIdent)
                    c.quoted = true;
                i += 2;
            }
            seq.push_back(std::move(c));
            continue;
        }
        // Every other token (operator, number, string, bind, comma, semicolon, dot) becomes a Tok
        // node unchanged.
        Node n;
        n.tok = t;
        seq.push_back(std::move(n));
        ++i;
    }
    if (inGroup)
        fail(QStringLiteral("ORA-00907: missing right parenthesis"));
    return seq;
}

// True for an unquoted one-part chain equal to w. w must be upper case, since unquoted parts are
// stored upper-cased.
bool isWord(const Node &n, const char *w)
{
    return n.kind == Node::Chain && !n.quoted && n.parts.size() == 1 && n.parts[0] == QLatin1String(w);
}
bool isTok(const Node &n, SqlToken::Kind k) { return n.kind == Node::Tok && n.tok.kind == k; }
bool isOp(const Node &n, const char *op)
{
    return n.kind == Node::Tok && n.tok.kind == SqlToken::Op && n.tok.text == QLatin1String(op);
}
// Oracle's outer join mark: a parenthesized group holding only "+".
bool isOuterMark(const Node &n)
{
    return n.kind == Node::Group && n.kids.size() == 1 && isOp(n.kids[0], "+");
}
// WITH counts as a query start here so that query() can refuse it with its own message, rather
// than a generic one.
bool startsWithSelect(const Seq &s) { return !s.empty() && (isWord(s[0], "SELECT") || isWord(s[0], "WITH")); }

// chainRef emits these words bare. operand and isKeyword refuse them as function names, FROM
// aliases and DML aliases. Words not listed here, such as SYSDATE or ROWID, are treated as names.
const QSet<QString> &keywords()
{
    static const QSet<QString> k = {
        "SELECT", "FROM",  "WHERE",   "AND",    "OR",       "NOT",    "IN",      "IS",     "NULL",
        "LIKE",   "BETWEEN", "EXISTS", "AS",    "ON",       "JOIN",   "CASE",    "WHEN",   "THEN",
        "ELSE",   "END",   "DISTINCT", "ALL",   "UNION",    "GROUP",  "BY",      "ORDER",  "ASC",
        "DESC",   "HAVING", "FOR",    "UPDATE", "OF",       "NOWAIT", "ESCAPE",  "ANY",    "SOME",
        "INTO",   "VALUES", "SET",    "DELETE", "INSERT",   "RETURNING", "MINUS", "INTERSECT", "LEFT",
        "RIGHT",  "OUTER", "INNER",   "CROSS",  "NULLS",    "FIRST",  "LAST",    "PRIOR",  "CONNECT",
        "START",  "WITH",  "UNIQUE"};
    return k;
}
bool isKeyword(const Node &n)
{
    return n.kind == Node::Chain && !n.quoted && n.parts.size() == 1 && keywords().contains(n.parts[0]);
}

// Splits a sequence at top-level separators.
std::vector<Seq> splitBy(const Seq &s, size_t b, size_t e, const std::function<bool(const Node &)> &isSep)
{
    // Always returns at least one part. An empty range gives one empty sequence, and adjacent or
    // trailing separators give empty parts, which callers turn into errors: "a , b ," gives [a],
    // [b], []. Only nodes at this level are tested, so commas inside a Group never split.
    std::vector<Seq> parts(1);
    for (size_t i = b; i < e; ++i) {
        if (isSep(s[i]))
            parts.emplace_back();
        else
            parts.back().push_back(s[i]);
    }
    return parts;
}

// One row source of a FROM clause or a DML target. info is null for dictionary views and
// subqueries, so column resolution and the (+) lookup by bare column skip them.
struct TableRef {
    QString alias;  // upper; the table name when there is no alias
    QString schema;  // empty for dictionary views and subqueries
    QString table;
    const TableInfo *info = nullptr;
};

// queryBlock builds one Scope per block, with outer pointing at the enclosing block's scope. A
// correlated subquery can thus resolve columns of the outer query; resolveColumn walks from inner
// to outer.
struct Scope {
    std::vector<TableRef> refs;
    const Scope *outer = nullptr;
};

// Wraps a name in double quotes without escaping any '"' inside it.
QString quoteName(const QString &n) { return QLatin1Char('"') + n + QLatin1Char('"'); }

// The text of a sequence as Oracle shows it in a column heading.
QString rawText(const Seq &s)
{
    // Rebuilds the source text without blanks: chains are joined with dots, groups
    // re-parenthesized, strings re-quoted without doubling inner quotes, and binds prefixed with
    // ':'. For example, count ( * ) becomes COUNT(*) once the caller upper-cases it.
    QString out;
    for (const Node &n : s) {
        if (n.kind == Node::Chain)
            out += n.parts.join(QLatin1Char('.'));
        else if (n.kind == Node::Group)
            out += QLatin1Char('(') + rawText(n.kids) + QLatin1Char(')');
        else if (n.tok.kind == SqlToken::String)
            out += QLatin1Char('\'') + n.tok.text + QLatin1Char('\'');
        else if (n.tok.kind == SqlToken::Bind)
            out += QLatin1Char(':') + n.tok.text;
        else
            out += n.tok.text;
    }
    return out;
}

// Translates one statement tree into m_out. statement() dispatches on the first word to query,
// insert, update, remove or block. These recurse through expr, operand, chainRef, functionCall and
// group, passing a Scope down for column lookups. bind() numbers the variables into m_out.binds,
// and tableRef and the sequence calls record each schema used in m_out.schemas. One instance
// serves one statement; block() creates a new Adapter for each step.
class Adapter {
public:
    Adapter(const AdapterCatalog &cat, Adapted &out) : m_cat(cat), m_out(out) {}

    void statement(const Seq &seq);
    QString expr(const Seq &s, size_t b, size_t e, const Scope *scope);

private:
    QString query(const Seq &s, const Scope *outer, bool top);
    QString queryBlock(const Seq &s, const Scope *outer, bool top);
    QString group(const Node &g, const Scope *scope);
    QString chainRef(const Seq &s, size_t &i, const Scope *scope);
    QString functionCall(const Node &name, const Node &args, const Scope *scope);
    QString operand(const Seq &s, size_t &i, const Scope *scope);
    QString tableRef(const Node &chain, TableRef &ref);
    QString bind(const QString &name);
    const ColumnInfo *resolveColumn(const Node &chain, const Scope *scope) const;
    QString literal(const Seq &s, size_t i, const Scope *scope);
    const ColumnInfo *comparedColumn(const Seq &s, size_t i, const Scope *scope) const;
    void insert(const Seq &s);
    // The target table of an UPDATE or DELETE at s[i] with its optional alias: the start of the
    // adapted statement; i moves past them.
    QString dmlTarget(const Seq &s, size_t &i, TableRef &ref, const QString &verb);
    void update(const Seq &s);
    void remove(const Seq &s);
    QString returning(const Seq &s, size_t b, size_t e);
    QString convert(const QString &valueSql, const ColumnInfo *col, const Seq &value);
    void block(const Seq &s);

    const AdapterCatalog &m_cat;
    Adapted &m_out;
    // Upper-cased variable name mapped to its 1-based parameter index, so repeated names share one
    // "?N".
    QHash<QString, int> m_bindIndex;

public:
    // Whether a lone variable in an INSERT's VALUES has its column rule applied when bound
    // (adaptStatement checks that it is used once); statements of a block keep every rule in
    // their text.
    bool m_rulesAtBind = true;
    // Variables whose column rule stays in the statement's text: they are used more than once.
    QSet<QString> m_rulesInText;
    // Per parameter index (from 1): how often the statement uses it.
    QHash<int, int> m_bindUses;
};

// Bind names are case-insensitive. The first use of a name appends it to m_out.binds and takes its
// 1-based position, and later uses reuse that index; each call also counts one use. For example,
// :a, :B, :A gives ?1, ?2, ?1, with binds [A, B] and m_bindUses {1: 2, 2: 1}.
QString Adapter::bind(const QString &name)
{
    const QString u = name.toUpper();
    auto it = m_bindIndex.constFind(u);
    int idx;
    if (it == m_bindIndex.constEnd()) {
        m_out.binds << u;
        idx = m_out.binds.size();
        m_bindIndex.insert(u, idx);
    } else {
        idx = *it;
    }
    ++m_bindUses[idx];
    return QLatin1Char('?') + QString::number(idx);
}

// Resolves a table name of one or two parts. A lone dictionary view name, or one qualified by SYS
// or PUBLIC, becomes temp."NAME" with no schema or info. Any other one-part name takes the login
// schema. The table must then exist in the catalog, or ORA-00942 is thrown. The schema is recorded
// in m_out.schemas and the text becomes the database name plus the quoted table. ref.alias is left
// for the caller to set.
QString Adapter::tableRef(const Node &chain, TableRef &ref)
{
    if (chain.kind != Node::Chain || chain.parts.contains(QStringLiteral("*")))
        unsupported(QStringLiteral("a table reference here"));
    QString schema, name;
    if (chain.parts.size() == 1) {
        name = chain.parts[0];
        if (isDictionaryView(name)) {
            ref.table = name;
            return QStringLiteral("temp.") + quoteName(name);
        }
        schema = m_cat.loginSchema();
    } else if (chain.parts.size() == 2) {
        schema = chain.parts[0];
        name = chain.parts[1];
        if ((schema == QLatin1String("SYS") || schema == QLatin1String("PUBLIC")) && isDictionaryView(name)) {
            ref.table = name;
            return QStringLiteral("temp.") + quoteName(name);
        }
    } else {
        unsupported(QStringLiteral("the name ") + chain.parts.join(QLatin1Char('.')));
    }
    // hasSchema is checked first, so table() is asked only about schemas the catalog knows; an
    // unknown schema gives the same ORA-00942.
    const TableInfo *t = m_cat.hasSchema(schema) ? m_cat.table(schema, name) : nullptr;
    if (!t)
        fail(QStringLiteral("ORA-00942: table or view does not exist (%1.%2)").arg(schema, name));
    ref.schema = schema;
    ref.table = name;
    ref.info = t;
    m_out.schemas.insert(schema);
    return m_cat.dbName(schema) + QLatin1Char('.') + quoteName(name);
}

// Matches on the last part of the chain. One part matches any ref with that column, searching the
// nearest scope first, and the first ref that has it wins. Two parts require the alias to equal
// the first part. Three parts require the schema and the table. Returns null when nothing matches,
// and callers then apply no column-type handling.
const ColumnInfo *Adapter::resolveColumn(const Node &chain, const Scope *scope) const
{
    if (chain.kind != Node::Chain)
        return nullptr;
    const QStringList &p = chain.parts;
    const QString col = p.back();
    for (const Scope *sc = scope; sc; sc = sc->outer) {
        for (const TableRef &r : sc->refs) {
            if (!r.info)
                continue;
            if (p.size() == 2 && r.alias != p[0])
                continue;
            if (p.size() == 3 && (r.schema != p[0] || r.table != p[1]))
                continue;
            if (const ColumnInfo *c = r.info->column(col))
                return c;
        }
    }
    return nullptr;
}

// The column a literal or bind at s[i] is compared with ("col = x",
// "x = col"), or nullptr.
const ColumnInfo *Adapter::comparedColumn(const Seq &s, size_t i, const Scope *scope) const
{
    // Only the comparison operators count, so in "x || col" or "col LIKE 'a%'" no column type is
    // applied to the value.
    auto isCmp = [](const Node &n) {
        return n.kind == Node::Tok && n.tok.kind == SqlToken::Op &&
               (n.tok.text == QLatin1String("=") || n.tok.text == QLatin1String("<>") ||
                n.tok.text == QLatin1String("!=") || n.tok.text == QLatin1String("^=") ||
                n.tok.text == QLatin1String("<") || n.tok.text == QLatin1String(">") ||
                n.tok.text == QLatin1String("<=") || n.tok.text == QLatin1String(">="));
    };
    // The column before the operator is checked first, so in "a = :x" the left-hand column decides
    // how :x is treated.
    if (i >= 2 && isCmp(s[i - 1]) && s[i - 2].kind == Node::Chain)
        return resolveColumn(s[i - 2], scope);
    // With the value on the left, the name after the operator must not be followed by a Group,
    // because then it is a function call: in "'x' = upper(c)" the literal gets no column
    // treatment.
    if (i + 2 < s.size() && isCmp(s[i + 1]) && s[i + 2].kind == Node::Chain &&
        !(i + 3 < s.size() && s[i + 3].kind == Node::Group))
        return resolveColumn(s[i + 2], scope);
    return nullptr;
}

// Emits a string literal. An empty string becomes NULL. Otherwise the type of the column it is
// compared with may reshape it.
QString Adapter::literal(const Seq &s, size_t i, const Scope *scope)
{
    const QString &text = s[i].tok.text;
    if (text.isEmpty())
        return QStringLiteral("NULL");  // '' is NULL in Oracle
    // For example, with c CHAR(5), "c = 'ab'" yields 'ab   ', while a literal of five or more
    // characters is left as written. A DATE column wraps the text in zvt_date_text.
    const ColumnInfo *col = comparedColumn(s, i, scope);
    // A literal compared with a CHAR(n) column is blank-padded to n, as
    // Oracle compares them (a bind is not).
    if (col && col->dataType == QLatin1String("CHAR") && text.size() < col->length)
        return quoteLiteral(text.leftJustified(col->length, QLatin1Char(' ')));
    // Text compared with a DATE column is read as a date, as Oracle
    // converts it implicitly.
    if (col && col->dataType == QLatin1String("DATE"))
        return QStringLiteral("zvt_date_text(") + quoteLiteral(text) + QLatin1Char(')');
    return quoteLiteral(text);
}

// Strips a leading schema the catalog knows, then adapts the arguments. A lone subquery argument
// becomes one parenthesized query; otherwise each comma-separated item goes through expr with the
// same scope. The upper-cased name is matched against the special package calls, then DECODE, MOD
// and CONCAT, then the mapped table. An unknown name throws ORA-00904. The special calls receive
// the schema as a quoted first argument.
QString Adapter::functionCall(const Node &name, const Node &args, const Scope *scope)
{
    QStringList p = name.parts;
    QString schema = m_cat.loginSchema();
    if (p.size() > 1 && m_cat.hasSchema(p[0])) {
        schema = p[0];
        p.removeFirst();
    }
    const QString fn = p.join(QLatin1Char('.'));
    // Arguments: each top-level item of the group.
    QStringList argSql;
    // An empty group such as f() yields no arguments, so joined is empty and the special calls get
    // only the schema followed by ", ".
    if (!args.kids.empty()) {
        if (startsWithSelect(args.kids)) {
            argSql << QLatin1Char('(') + query(args.kids, scope, false) + QLatin1Char(')');
        } else {
            for (const Seq &a : splitBy(args.kids, 0, args.kids.size(), [](const Node &n) { return isTok(n, SqlToken::Comma); })) {
                if (a.empty())
                    fail(QStringLiteral("ORA-00936: missing expression"));
                argSql << expr(a, 0, a.size(), scope);
            }
        }
    }
    const QString joined = argSql.join(QStringLiteral(", "));
    const QString sq = quoteLiteral(schema);
    auto call = [&](const char *f) { return QString::fromLatin1(f) + QLatin1Char('(') + joined + QLatin1Char(')'); };

    if (fn == QLatin1String("GETSEQUENCE")) {
        m_out.schemas.insert(schema);
        return QStringLiteral("zvt_getsequence(") + sq + QStringLiteral(", ") + joined + QLatin1Char(')');
    }
    if (fn == QLatin1String("PCKLOGPARAM.GETUSER"))
        return QStringLiteral("zvt_getuser(") + sq + QLatin1Char(')');
    if (fn == QLatin1String("PCKLOGPARAM.INITPARAM"))
        return QStringLiteral("zvt_initparam(") + sq + QStringLiteral(", ") + joined + QLatin1Char(')');
    if (fn == QLatin1String("ACTIVATELARGERB"))
        return QStringLiteral("zvt_activatelargerb(") + sq + QStringLiteral(", ") + joined + QLatin1Char(')');
    // Past the special calls, only one-part names are allowed. The test uses the name as written,
    // so a built-in qualified by a schema or a package name throws here.
    if (name.parts.size() != 1)
        fail(QStringLiteral("ORA-00904: \"%1\": invalid identifier").arg(name.parts.join(QLatin1Char('.'))));

    // Oracle names mapped to SQLite or zvt_ functions. EMPTY_BLOB shares zvt_empty_clob, GREATEST
    // and LEAST use SQLite's multi-argument max and min, NVL becomes ifnull, and CHR becomes char.
    static const QHash<QString, const char *> mapped = {
        {"TO_DATE", "zvt_to_date"},   {"TO_CHAR", "zvt_to_char"},   {"TO_NUMBER", "zvt_to_number"},
        {"RTRIM", "zvt_rtrim"},       {"LTRIM", "zvt_ltrim"},       {"TRIM", "zvt_trim"},
        {"UPPER", "zvt_upper"},       {"LOWER", "zvt_lower"},       {"INSTR", "zvt_instr"},
        {"SUBSTR", "zvt_substr"},     {"LENGTH", "zvt_length"},     {"REPLACE", "zvt_replace"},
        {"LPAD", "zvt_lpad"},         {"RPAD", "zvt_rpad"},         {"TRUNC", "zvt_trunc"},
        {"EMPTY_CLOB", "zvt_empty_clob"}, {"EMPTY_BLOB", "zvt_empty_clob"}, {"NVL", "ifnull"},
        {"COALESCE", "coalesce"},     {"COUNT", "count"},           {"MAX", "max"},
        {"MIN", "min"},               {"SUM", "sum"},               {"AVG", "avg"},
        {"ABS", "abs"},               {"ROUND", "zvt_round"},       {"GREATEST", "max"},
        {"LEAST", "min"},             {"SIGN", "sign"},             {"CHR", "char"}};
    // DECODE(x, s1, r1, ..., d) becomes CASE WHEN (x) IS (s1) THEN r1 ... ELSE d END, and IS lets
    // a NULL search value match a NULL x. For example, DECODE(a, 1, 'y', 'n') has 4 arguments. k =
    // 1 emits the pair (1, 'y'), then k = 3 is less than 4, so ELSE 'n' follows. The text of x is
    // repeated in each WHEN.
    if (fn == QLatin1String("DECODE")) {
        if (argSql.size() < 3)
            fail(QStringLiteral("ORA-00938: not enough arguments for function (DECODE)"));
        QString c = QStringLiteral("CASE");
        int k = 1;
        for (; k + 1 < argSql.size(); k += 2)
            c += QStringLiteral(" WHEN (%1) IS (%2) THEN %3").arg(argSql[0], argSql[k], argSql[k + 1]);
        if (k < argSql.size())
            c += QStringLiteral(" ELSE ") + argSql[k];
        return c + QStringLiteral(" END");
    }
    if (fn == QLatin1String("MOD")) {
        if (argSql.size() != 2)
            fail(QStringLiteral("ORA-00909: invalid number of arguments (MOD)"));
        // MOD maps to SQLite's % operator, with both operands parenthesized so that the operator
        // binds correctly.
        return QStringLiteral("((%1) % (%2))").arg(argSql[0], argSql[1]);
    }
    if (fn == QLatin1String("CONCAT")) {
        if (argSql.size() != 2)
            fail(QStringLiteral("ORA-00909: invalid number of arguments (CONCAT)"));
        // Each NULL argument is treated as empty text, and an empty result turns back into NULL,
        // the same rule expr applies to "||".
        return QStringLiteral("nullif(ifnull(%1,'') || ifnull(%2,''), '')").arg(argSql[0], argSql[1]);
    }
    auto it = mapped.constFind(fn);
    if (it == mapped.constEnd())
        fail(QStringLiteral("ORA-00904: \"%1\": invalid identifier (function not available in the embedded database)").arg(fn));
    // Aggregates adapt all of their group's kids as one expression instead of the comma-split
    // list, so DISTINCT passes through as a keyword and "count(*)" keeps its star.
    if (fn == QLatin1String("COUNT") || fn == QLatin1String("MAX") || fn == QLatin1String("MIN") ||
        fn == QLatin1String("SUM") || fn == QLatin1String("AVG")) {
        // Aggregates keep their argument's own text ("*", "distinct x").
        if (args.kids.size() == 1 && isOp(args.kids[0], "*"))
            return QString::fromLatin1(*it) + QStringLiteral("(*)");
        return QString::fromLatin1(*it) + QLatin1Char('(') + expr(args.kids, 0, args.kids.size(), scope) + QLatin1Char(')');
    }
    // Every other mapped function is emitted with the comma-split arguments under its mapped name.
    return call(*it);
}

// Consumes one Chain node, advancing i, and returns its SQL. SYSDATE becomes zvt_sysdate(), MINUS
// becomes EXCEPT, and other keywords pass through upper-cased. ROWNUM and LEVEL throw. NEXTVAL and
// CURRVAL become sequence calls. A parameterless PCKLOGPARAM.GETUSER becomes zvt_getuser. A
// three-part name with a known schema gets its database prefix, and anything else is quoted part
// by part.
QString Adapter::chainRef(const Seq &s, size_t &i, const Scope *)
{
    const Node &c = s[i];
    ++i;
    QStringList p = c.parts;
    if (!c.quoted && p.size() == 1) {
        const QString &w = p[0];
        if (w == QLatin1String("SYSDATE"))
            return QStringLiteral("zvt_sysdate()");
        if (w == QLatin1String("ROWNUM") || w == QLatin1String("LEVEL"))
            unsupported(w);
        if (w == QLatin1String("MINUS"))
            return QStringLiteral("EXCEPT");
        if (keywords().contains(w))
            return w;
    }
    if (!c.quoted) {
        const QString last = p.back();
        // With two parts the sequence belongs to the login schema; with three, to the first part.
        // p[p.size() - 2] is the sequence name in both cases, so S.NEXTVAL gives
        // zvt_nextval(<login schema quoted>, 'S').
        if ((last == QLatin1String("NEXTVAL") || last == QLatin1String("CURRVAL")) && (p.size() == 2 || p.size() == 3)) {
            const QString schema = p.size() == 3 ? p[0] : m_cat.loginSchema();
            if (!m_cat.hasSchema(schema))
                fail(QStringLiteral("ORA-02289: sequence does not exist (%1)").arg(p.join(QLatin1Char('.'))));
            m_out.schemas.insert(schema);
            return QStringLiteral("zvt_%1(%2, %3)")
                .arg(last.toLower(), quoteLiteral(schema), quoteLiteral(p[p.size() - 2]));
        }
        // Package functions called without parentheses (vrba.pckLogParam.getUser).
        QStringList r = p;
        QString schema = m_cat.loginSchema();
        if (r.size() > 1 && m_cat.hasSchema(r[0])) {
            schema = r[0];
            r.removeFirst();
        }
        if (r.join(QLatin1Char('.')) == QLatin1String("PCKLOGPARAM.GETUSER"))
            return QStringLiteral("zvt_getuser(") + quoteLiteral(schema) + QLatin1Char(')');
    }
    // Column references; "schema.table.column" becomes "db.table.column".
    if (p.size() == 3 && m_cat.hasSchema(p[0])) {
        m_out.schemas.insert(p[0]);
        return m_cat.dbName(p[0]) + QLatin1Char('.') + quoteName(p[1]) + QLatin1Char('.') +
               (p[2] == QLatin1String("*") ? p[2] : quoteName(p[2]));
    }
    // Names of more than three parts are refused. The rest are quoted part by part with '*' left
    // bare: t.col gives "T"."COL" and t.* gives "T".*.
    if (p.size() > 3)
        unsupported(QStringLiteral("the name ") + p.join(QLatin1Char('.')));
    QStringList outParts;
    for (const QString &x : p)
        outParts << (x == QLatin1String("*") ? x : quoteName(x));
    return outParts.join(QLatin1Char('.'));
}

// A (+) mark that reaches this point lies outside the WHERE handling and is refused. A subquery is
// adapted with the current scope as its outer scope, so its correlated columns resolve; any other
// group is an expression in parentheses.
QString Adapter::group(const Node &g, const Scope *scope)
{
    if (isOuterMark(g))
        unsupported(QStringLiteral("the outer join mark (+) in this place"));
    if (startsWithSelect(g.kids))
        return QLatin1Char('(') + query(g.kids, scope, false) + QLatin1Char(')');
    return QLatin1Char('(') + expr(g.kids, 0, g.kids.size(), scope) + QLatin1Char(')');
}

// One operand of "||": a name, a call, a literal, a bind or a group.
QString Adapter::operand(const Seq &s, size_t &i, const Scope *scope)
{
    // Consumes one operand at s[i] and advances i. For a keyword other than NULL, or for a token
    // kind it does not handle, it returns empty without advancing, and callers detect that by i
    // being unchanged. A Chain followed by a Group is a function call. Literals and binds look at
    // their neighbours through comparedColumn, so s must be the sequence that holds the
    // comparison.
    const Node &n = s[i];
    if (n.kind == Node::Chain && !isKeyword(n) && i + 1 < s.size() && s[i + 1].kind == Node::Group) {
        i += 2;
        return functionCall(n, s[i - 1], scope);
    }
    if (n.kind == Node::Chain && isKeyword(n) && !isWord(n, "NULL"))
        return {};
    if (n.kind == Node::Chain)
        return chainRef(s, i, scope);
    if (n.kind == Node::Group) {
        ++i;
        return group(n, scope);
    }
    switch (n.tok.kind) {
    case SqlToken::String: {
        QString r = literal(s, i, scope);
        ++i;
        return r;
    }
    case SqlToken::Number:
        ++i;
        return n.tok.text;
    case SqlToken::Bind: {
        const ColumnInfo *col = comparedColumn(s, i, scope);
        ++i;
        // A bind compared with a DATE column is wrapped in zvt_date_text, as a literal would be.
        // CHAR blank-padding is never applied to binds.
        if (col && col->dataType == QLatin1String("DATE"))
            return QStringLiteral("zvt_date_text(") + bind(n.tok.text) + QLatin1Char(')');
        return bind(n.tok.text);
    }
    default:
        return {};
    }
}

// Emits the range item by item, joined by single blanks. Operators are mapped: != and ^= become
// <>, '/' becomes real division and ':=' is refused. Commas are kept, while ';' and a lone '.' are
// refused. Every other item goes through operand, with a run joined by "||" rewritten using ifnull
// and nullif. Keywords fall back to chainRef. No precedence is parsed; the output keeps the
// input's order.
QString Adapter::expr(const Seq &s, size_t b, size_t e, const Scope *scope)
{
    // Work on the sub-range as its own sequence so that look-around stays inside.
    Seq sub(s.begin() + b, s.begin() + e);
    // A condition that begins or ends with AND/OR lacks an operand (a filter pasted empty):
    // Oracle's missing expression, not whatever SQLite would make of it.
    if (!sub.empty()) {
        const Node &first = sub.front(), &last = sub.back();
        // A trailing NOT is refused as well, since it has nothing to negate.
        if (isWord(first, "AND") || isWord(first, "OR") || isWord(last, "AND") || isWord(last, "OR") || isWord(last, "NOT"))
            fail(QStringLiteral("ORA-00936: missing expression"));
    }
    QStringList out;
    size_t i = 0;
    while (i < sub.size()) {
        const Node &n = sub[i];
        if (n.kind == Node::Tok && n.tok.kind == SqlToken::Op) {
            const QString &op = n.tok.text;
            // For example, 7 / 2 is emitted as 7 * 1.0 / 2, which SQLite evaluates as 3.5 rather
            // than 3. Because * and / share one precedence level and are evaluated left to right,
            // the meaning of the surrounding expression is kept.
            if (op == QLatin1String("!=") || op == QLatin1String("^="))
                out << QStringLiteral("<>");
            else if (op == QLatin1String("/"))
                out << QStringLiteral("* 1.0 /");  // NUMBER division is never integer division
            else if (op == QLatin1String(":="))
                unsupported(QStringLiteral("\":=\" outside an anonymous block"));
            else
                out << op;
            ++i;
            continue;
        }
        if (n.kind == Node::Tok && n.tok.kind == SqlToken::Comma) {
            out << QStringLiteral(",");
            ++i;
            continue;
        }
        if (n.kind == Node::Tok && n.tok.kind == SqlToken::Semi)
            unsupported(QStringLiteral("\";\" inside a statement"));
        if (n.kind == Node::Tok && n.tok.kind == SqlToken::Dot)
            unsupported(QStringLiteral("a lone \".\""));
        size_t j = i;
        QString first = operand(sub, j, scope);
        // j == i means operand consumed nothing. At this point that can only be a keyword chain,
        // since every other token kind is either handled above or consumed by operand.
        if (j == i) {
            // A keyword.
            out << chainRef(sub, j, scope);
            i = j;
            continue;
        }
        // For example, a || 'x' || :b becomes nullif(ifnull("A", '') || ifnull('x', '') ||
        // ifnull(?1, ''), ''). Each side is a single operand, so in "a || b + 1" only b is joined
        // and "+ 1" follows the nullif.
        if (j < sub.size() && isOp(sub[j], "||")) {
            // Oracle's "||" treats NULL as empty text, and empty text is NULL.
            QStringList ops{QStringLiteral("ifnull(") + first + QStringLiteral(", '')")};
            while (j < sub.size() && isOp(sub[j], "||")) {
                ++j;
                if (j >= sub.size())
                    fail(QStringLiteral("ORA-00936: missing expression"));
                size_t k = j;
                QString next = operand(sub, k, scope);
                if (k == j)
                    unsupported(QStringLiteral("this operand of \"||\""));
                ops << QStringLiteral("ifnull(") + next + QStringLiteral(", '')");
                j = k;
            }
            out << QStringLiteral("nullif(") + ops.join(QStringLiteral(" || ")) + QStringLiteral(", '')");
        } else {
            out << first;
        }
        i = j;
    }
    return out.join(QLatin1Char(' '));
}

// Splits the sequence at top-level UNION [ALL], MINUS (emitted as EXCEPT) and INTERSECT, and
// adapts each block separately. Only the first block is passed top, so ROWID tracking applies to
// it alone, and FOR UPDATE in a later block is refused as in a subquery. A trailing ORDER BY is
// adapted as part of the last block.
QString Adapter::query(const Seq &s, const Scope *outer, bool top)
{
    if (!s.empty() && isWord(s[0], "WITH"))
        unsupported(QStringLiteral("WITH"));
    // Set operators split the query into blocks.
    QStringList out;
    Seq cur;
    for (size_t i = 0; i < s.size(); ++i) {
        const Node &n = s[i];
        if (isWord(n, "UNION") || isWord(n, "MINUS") || isWord(n, "INTERSECT")) {
            out << queryBlock(cur, outer, top && out.isEmpty());
            cur.clear();
            QString op = isWord(n, "MINUS") ? QStringLiteral("EXCEPT") : n.parts[0];
            if (isWord(n, "UNION") && i + 1 < s.size() && isWord(s[i + 1], "ALL")) {
                op += QStringLiteral(" ALL");
                ++i;
            }
            out << op;
            continue;
        }
        cur.push_back(n);
    }
    out << queryBlock(cur, outer, top && out.isEmpty());
    return out.join(QLatin1Char(' '));
}

// Finds the clause positions at this level, builds a scope from the FROM items, and then adapts
// the WHERE, the select list, GROUP BY, HAVING and ORDER BY. Conditions marked with (+) become
// LEFT JOIN ON clauses, and unaliased select items are named as Oracle names them. Clauses inside
// groups are invisible to the scan, which keeps subqueries separate. A block that is just a
// parenthesized query is unwrapped and adapted on its own.
QString Adapter::queryBlock(const Seq &s, const Scope *outer, bool top)
{
    if (s.empty() || !isWord(s[0], "SELECT")) {
        if (s.size() == 1 && s[0].kind == Node::Group && startsWithSelect(s[0].kids))
            return QLatin1Char('(') + query(s[0].kids, outer, false) + QLatin1Char(')');
        fail(QStringLiteral("ORA-00928: missing SELECT keyword"));
    }
    // Clause boundaries at this level.
    size_t from = s.size(), where = s.size(), groupBy = s.size(), having = s.size(), orderBy = s.size(),
           forUpd = s.size();
    // The first FROM is kept, so a FROM inside a function's arguments can't confuse it. For the
    // other clauses a later match overwrites an earlier one, so the last one at this level wins.
    for (size_t i = 1; i < s.size(); ++i) {
        const Node &n = s[i];
        if (isWord(n, "FROM") && from == s.size())
            from = i;
        else if (isWord(n, "WHERE"))
            where = i;
        else if (isWord(n, "GROUP") && i + 1 < s.size() && isWord(s[i + 1], "BY"))
            groupBy = i;
        else if (isWord(n, "HAVING"))
            having = i;
        else if (isWord(n, "ORDER") && i + 1 < s.size() && isWord(s[i + 1], "BY"))
            orderBy = i;
        else if (isWord(n, "FOR") && i + 1 < s.size() && isWord(s[i + 1], "UPDATE"))
            forUpd = i;
        else if (isWord(n, "CONNECT") || (isWord(n, "START") && i + 1 < s.size() && isWord(s[i + 1], "WITH")))
            unsupported(QStringLiteral("CONNECT BY"));
        else if (isWord(n, "INTO"))
            unsupported(QStringLiteral("SELECT ... INTO"));
    }
    // A clause ends at the nearest clause start after it, or at the end of s. For example, with
    // FROM at 3, WHERE at 6 and ORDER at 9: endOf(0) = 3, endOf(3) = 6 and endOf(6) = 9.
    auto endOf = [&](size_t start) {
        size_t e = s.size();
        for (size_t x : {from, where, groupBy, having, orderBy, forUpd})
            if (x > start && x < e)
                e = x;
        return e;
    };
    Scope scope;
    scope.outer = outer;
    QString fromSql;
    QString whereSql;
    if (from < s.size()) {
        const size_t fe = endOf(from);
        struct Item {
            QString sql;
            TableRef ref;
            QStringList on;
        };
        std::vector<Item> items;
        for (const Seq &it : splitBy(s, from + 1, fe, [](const Node &n) { return isTok(n, SqlToken::Comma); })) {
            if (it.empty())
                fail(QStringLiteral("ORA-00903: invalid table name"));
            Item item;
            size_t k = 0;
            // A subquery item is adapted with the enclosing scope, not this block's. Its ref has
            // no info and no table, so its columns are never resolved against the catalog.
            if (it[0].kind == Node::Group) {
                if (!startsWithSelect(it[0].kids))
                    unsupported(QStringLiteral("this FROM item"));
                item.sql = QLatin1Char('(') + query(it[0].kids, outer, false) + QLatin1Char(')');
                k = 1;
            } else {
                item.sql = tableRef(it[0], item.ref);
                k = 1;
            }
            // An optional AS and then one plain name form the alias. Without an alias, the table
            // name serves as one, so "T.COL" resolves. Anything more, such as a JOIN keyword, is
            // refused.
            if (k < it.size() && isWord(it[k], "AS"))
                ++k;
            if (k < it.size()) {
                if (it[k].kind != Node::Chain || it[k].parts.size() != 1 || isKeyword(it[k]))
                    unsupported(QStringLiteral("this FROM clause (joins are written with \",\" and (+))"));
                item.ref.alias = it[k].parts[0];
                item.sql += QStringLiteral(" AS ") + quoteName(item.ref.alias);
                ++k;
            } else {
                item.ref.alias = item.ref.table;
            }
            if (k != it.size())
                unsupported(QStringLiteral("this FROM clause (joins are written with \",\" and (+))"));
            items.push_back(item);
            // items and scope.refs grow in the same order, so the item index found in the (+)
            // handling refers to the same row source.
            scope.refs.push_back(item.ref);
        }
        // WHERE: conditions with (+) become the ON clause of a LEFT JOIN of
        // the table they mark.
        QStringList kept;
        if (where < s.size()) {
            const size_t we = endOf(where);
            // "where" followed by nothing (a filter left empty) is Oracle's missing expression;
            // SQLite would otherwise be handed a clause it may read differently.
            if (we == where + 1)
                fail(QStringLiteral("ORA-00936: missing expression"));
            bool hasOuter = false;
            std::function<void(const Seq &)> scan = [&](const Seq &q) {
                for (const Node &n : q) {
                    if (isOuterMark(n))
                        hasOuter = true;
                }
            };
            // Only top-level nodes of the WHERE range are checked. A (+) nested inside a group is
            // not found here and is later refused by group().
            Seq w(s.begin() + where + 1, s.begin() + we);
            scan(w);
            if (!hasOuter) {
                whereSql = expr(s, where + 1, we, &scope);
            } else {
                // Once a (+) is present, any top-level OR throws, because the conditions must form
                // a plain conjunction to be split between ON and WHERE.
                for (const Node &n : w)
                    if (isWord(n, "OR"))
                        unsupported(QStringLiteral("(+) together with OR"));
                // Split at top-level AND (not the AND of BETWEEN).
                std::vector<Seq> conj(1);
                // The AND right after a BETWEEN belongs to it. So "a BETWEEN 1 AND 5 AND b.x(+) =
                // c" splits into [a BETWEEN 1 AND 5] and [b.x(+) = c].
                bool inBetween = false;
                for (const Node &n : w) {
                    if (isWord(n, "BETWEEN"))
                        inBetween = true;
                    if (isWord(n, "AND")) {
                        if (inBetween) {
                            inBetween = false;
                        } else {
                            conj.emplace_back();
                            continue;
                        }
                    }
                    conj.back().push_back(n);
                }
                // In each conjunct the (+) marks are removed. The marked table is found by the
                // alias before the column name, or, for a bare column, by the catalog columns of
                // the items. A conjunct marking one table joins that item's ON list, and unmarked
                // conjuncts stay in the WHERE in parentheses.
                for (Seq &c : conj) {
                    int marked = -1;
                    Seq clean;
                    for (size_t k = 0; k < c.size(); ++k) {
                        if (isOuterMark(c[k])) {
                            if (k == 0 || c[k - 1].kind != Node::Chain)
                                unsupported(QStringLiteral("the outer join mark (+) in this place"));
                            const Node &col = c[k - 1];
                            int idx = -1;
                            if (col.parts.size() >= 2) {
                                const QString q = col.parts[col.parts.size() - 2];
                                // When several items match, the later one wins: for the alias, and
                                // for a bare column the last item whose table has it.
                                for (size_t r = 0; r < items.size(); ++r)
                                    if (items[r].ref.alias == q)
                                        idx = int(r);
                            } else {
                                for (size_t r = 0; r < items.size(); ++r)
                                    if (items[r].ref.info && items[r].ref.info->column(col.parts[0]))
                                        idx = int(r);
                            }
                            if (idx < 0)
                                unsupported(QStringLiteral("the outer join mark (+) on ") + col.parts.join(QLatin1Char('.')));
                            if (marked >= 0 && marked != idx)
                                unsupported(QStringLiteral("(+) on two tables in one condition"));
                            marked = idx;
                            continue;
                        }
                        clean.push_back(c[k]);
                    }
                    if (clean.empty())
                        continue;
                    const QString sql = expr(clean, 0, clean.size(), &scope);
                    if (marked >= 0)
                        items[size_t(marked)].on << sql;
                    else
                        kept << QLatin1Char('(') + sql + QLatin1Char(')');
                }
                whereSql = kept.join(QStringLiteral(" AND "));
            }
        }
        // Unmarked items stay comma-joined, and marked ones follow as LEFT JOINs in FROM order.
        // For example, FROM A, B WHERE A.ID = B.ID(+) gives <db>."A" LEFT JOIN <db>."B" ON
        // "A"."ID" = "B"."ID", with no WHERE left over.
        QStringList inner;
        QString joins;
        for (const Item &it : items) {
            if (it.on.isEmpty())
                inner << it.sql;
            else
                joins += QStringLiteral(" LEFT JOIN ") + it.sql + QStringLiteral(" ON ") + it.on.join(QStringLiteral(" AND "));
        }
        if (inner.isEmpty())
            unsupported(QStringLiteral("(+) on every table of the query"));
        fromSql = inner.join(QStringLiteral(", ")) + joins;
    } else if (where < s.size()) {
        // Without FROM, the WHERE is adapted against an empty scope, so column types apply only
        // through the outer scopes.
        whereSql = expr(s, where + 1, endOf(where), &scope);
    }

    // Select list; the rowid a row source may delete by.
    const size_t se = endOf(0);
    // Only the top block records a rowid source, and only the first ROWID that names a catalog
    // table counts. A bare ROWID uses the first FROM item. A qualified one matches its alias, and
    // the last matching ref wins.
    if (top) {
        for (size_t i = 1; i < se; ++i) {
            const Node &n = s[i];
            if (n.kind == Node::Chain && !n.quoted && n.parts.back() == QLatin1String("ROWID")) {
                const TableRef *ref = nullptr;
                if (n.parts.size() == 1 && !scope.refs.empty())
                    ref = &scope.refs.front();
                else
                    for (const TableRef &r : scope.refs)
                        if (r.alias == n.parts[n.parts.size() - 2])
                            ref = &r;
                if (ref && !ref->schema.isEmpty() && m_out.rowidTable.isEmpty()) {
                    m_out.rowidSchema = ref->schema;
                    m_out.rowidTable = ref->table;
                }
            }
        }
    }
    // Select list. An expression without an alias is named as Oracle names
    // it: its text upper-cased without blanks (COUNT(*), SYSDATE).
    QStringList items;
    size_t first = 1;
    QString head;
    // DISTINCT and UNIQUE both become DISTINCT, and ALL is dropped as the default.
    if (first < se && (isWord(s[first], "DISTINCT") || isWord(s[first], "UNIQUE") || isWord(s[first], "ALL"))) {
        head = isWord(s[first], "ALL") ? QString() : QStringLiteral("DISTINCT ");
        ++first;
    }
    for (const Seq &it : splitBy(s, first, se, [](const Node &n) { return isTok(n, SqlToken::Comma); })) {
        if (it.empty())
            fail(QStringLiteral("ORA-00936: missing expression"));
        QString item = expr(it, 0, it.size(), &scope);
        const size_t n = it.size();
        // An item counts as aliased when its last node is a plain, non-keyword name not preceded
        // by an operator, so "a b" and "a AS b" count (AS passes through as a keyword) but "a + b"
        // does not. An item that is a single name counts as a plain column only if its SQL has no
        // '(' in it, so SYSDATE and NEXTVAL still get a name. For example, count(*) becomes
        // count(*) AS "COUNT(*)", with the name cut to 30 characters and double quotes removed.
        const bool aliased = n >= 2 && it[n - 1].kind == Node::Chain && it[n - 1].parts.size() == 1 &&
                             !isKeyword(it[n - 1]) && !(it[n - 2].kind == Node::Tok && it[n - 2].tok.kind == SqlToken::Op);
        const bool plainColumn = n == 1 && it[0].kind == Node::Chain && !item.contains(QLatin1Char('('));
        const bool star = n == 1 && it[0].kind == Node::Tok && isOp(it[0], "*");
        if (!aliased && !plainColumn && !star) {
            QString name = rawText(it).toUpper();
            name.remove(QLatin1Char('"'));
            item += QStringLiteral(" AS ") + quoteName(name.left(30));
        }
        items << item;
    }
    QString sql = QStringLiteral("SELECT ") + head + items.join(QStringLiteral(", "));
    if (!fromSql.isEmpty())
        sql += QStringLiteral(" FROM ") + fromSql;
    if (!whereSql.isEmpty())
        sql += QStringLiteral(" WHERE ") + whereSql;
    if (groupBy < s.size())
        sql += QStringLiteral(" GROUP BY ") + expr(s, groupBy + 2, endOf(groupBy), &scope);
    if (having < s.size())
        sql += QStringLiteral(" HAVING ") + expr(s, having + 1, endOf(having), &scope);
    if (orderBy < s.size()) {
        // Oracle sorts NULL last in ascending and first in descending order.
        QStringList terms;
        // t is taken by value so that the NULLS and direction words can be trimmed off its end.
        for (Seq t : splitBy(s, orderBy + 2, endOf(orderBy), [](const Node &n) { return isTok(n, SqlToken::Comma); })) {
            if (t.empty())
                fail(QStringLiteral("ORA-00936: missing expression"));
            QString nulls;
            // A NULLS FIRST or NULLS LAST written in the query is kept. Otherwise ASC gets NULLS
            // LAST and DESC gets NULLS FIRST, and the default direction ASC is written out. For
            // example, ORDER BY a DESC gives "A" DESC NULLS FIRST.
            if (t.size() >= 2 && isWord(t[t.size() - 2], "NULLS")) {
                nulls = QStringLiteral(" NULLS ") + t.back().parts.value(0);
                t.resize(t.size() - 2);
            }
            QString dir = QStringLiteral(" ASC");
            if (!t.empty() && (isWord(t.back(), "DESC") || isWord(t.back(), "ASC"))) {
                dir = QLatin1Char(' ') + t.back().parts[0];
                t.pop_back();
            }
            if (nulls.isEmpty())
                nulls = dir == QLatin1String(" DESC") ? QStringLiteral(" NULLS FIRST") : QStringLiteral(" NULLS LAST");
            terms << expr(t, 0, t.size(), &scope) + dir + nulls;
        }
        sql += QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
    }
    // The FOR UPDATE text is not emitted; only m_out.forUpdate is set. Inside a subquery it
    // throws.
    if (forUpd < s.size()) {
        if (!top)
            unsupported(QStringLiteral("FOR UPDATE in a subquery"));
        m_out.forUpdate = true;  // rows are read whole on open; nothing to lock in one file
    }
    return sql;
}

// Wraps the value in zvt_conv(value, rule) unless the column has no rule (rule < 0) or the value
// is a bare TO_DATE call for a DATE column. It is also left unwrapped when it is a single literal
// that already fits: a non-empty string within a VARCHAR2 length, a string within a CHAR length
// (returned blank-padded), or an integer within a NUMBER's precision with scale at most 0. For
// example, NUMBER(3) keeps 42 as is but wraps 1234 and 4.2; a precision below 0 means no digit
// limit.
QString Adapter::convert(const QString &valueSql, const ColumnInfo *col, const Seq &value)
{
    if (!col || col->rule < 0)
        return valueSql;
    // TO_DATE gives a valid date of years 1 to 9999 or fails: what a DATE column's rule would
    // let pass unchanged.
    if (col->dataType == QLatin1String("DATE") && value.size() == 2 && value[0].kind == Node::Chain && !value[0].quoted &&
        value[0].parts.size() == 1 && value[0].parts[0] == QLatin1String("TO_DATE") && value[1].kind == Node::Group)
        return valueSql;
    // A literal that already fits its column needs no rule at run time.
    if (value.size() == 1 && value[0].kind == Node::Tok) {
        const SqlToken &t = value[0].tok;
        if (t.kind == SqlToken::String && !t.text.isEmpty()) {
            if (col->dataType == QLatin1String("VARCHAR2") && t.text.size() <= col->length)
                return valueSql;
            if (col->dataType == QLatin1String("CHAR") && t.text.size() <= col->length)
                return quoteLiteral(t.text.leftJustified(col->length, QLatin1Char(' ')));
        }
        if (t.kind == SqlToken::Number && col->dataType == QLatin1String("NUMBER") && col->scale <= 0 &&
            !t.text.contains(QLatin1Char('.')) && !t.text.contains(QLatin1Char('e'), Qt::CaseInsensitive) &&
            (col->precision < 0 || t.text.size() <= col->precision))
            return valueSql;
    }
    return QStringLiteral("zvt_conv(") + valueSql + QStringLiteral(", ") + QString::number(col->rule) + QLatin1Char(')');
}

QString Adapter::returning(const Seq &s, size_t b, size_t e)
{
    // RETURNING col [, col] INTO :v [, :v]
    size_t into = e;
    // The last INTO in the range separates the column list from the variables.
    for (size_t i = b + 1; i < e; ++i)
        if (isWord(s[i], "INTO"))
            into = i;
    if (into == e)
        fail(QStringLiteral("ORA-00925: missing INTO keyword"));
    auto cols = splitBy(s, b + 1, into, [](const Node &n) { return isTok(n, SqlToken::Comma); });
    auto vars = splitBy(s, into + 1, e, [](const Node &n) { return isTok(n, SqlToken::Comma); });
    if (cols.size() != vars.size())
        fail(QStringLiteral("ORA-00913: too many values (RETURNING ... INTO)"));
    QString sql = QStringLiteral(" RETURNING rowid");
    for (size_t i = 0; i < cols.size(); ++i) {
        if (cols[i].size() != 1 || cols[i][0].kind != Node::Chain || vars[i].size() != 1 ||
            !isTok(vars[i][0], SqlToken::Bind))
            unsupported(QStringLiteral("this RETURNING clause"));
        // Each pair is one plain column and one bind. The variables are stored upper-cased in
        // m_out.returning and are not passed through bind(), so they take no ?N index. The emitted
        // clause always starts with rowid, before the listed columns.
        const QString col = cols[i][0].parts.back();
        m_out.returning.push_back({col, vars[i][0].tok.text.toUpper()});
        sql += QStringLiteral(", ") + quoteName(col);
    }
    return sql;
}

// Parses INTO and the target, which must be a catalog table; a dictionary view gives ORA-01031. An
// optional alias is skipped, and an optional column list is read, else every catalog column in
// catalog order. Then comes VALUES (...) or a subquery, then an optional RETURNING or RETURN. Each
// value goes through convert with its column, except lone binds whose rule is applied at bind
// time. It sets the target fields and m_out.sql.
void Adapter::insert(const Seq &s)
{
    // INSERT INTO t [alias] [(cols)] VALUES (...) | SELECT ... [RETURNING ...]
    size_t i = 1;
    if (i >= s.size() || !isWord(s[i], "INTO"))
        fail(QStringLiteral("ORA-00925: missing INTO keyword"));
    ++i;
    if (i >= s.size())
        fail(QStringLiteral("ORA-00903: invalid table name"));
    TableRef ref;
    const QString target = tableRef(s[i], ref);
    if (!ref.info)
        fail(QStringLiteral("ORA-01031: insufficient privileges (%1)").arg(ref.table));
    m_out.targetSchema = ref.schema;
    m_out.targetTable = ref.table;
    ++i;
    // Any non-keyword name after the target is taken as an alias and skipped. It is not placed in
    // a scope, and the VALUES scope stays empty, so names there get no column typing.
    if (i < s.size() && s[i].kind == Node::Chain && !isKeyword(s[i]))
        ++i;  // alias
    std::vector<const ColumnInfo *> cols;
    if (i < s.size() && s[i].kind == Node::Group && !startsWithSelect(s[i].kids)) {
        for (const Seq &c : splitBy(s[i].kids, 0, s[i].kids.size(), [](const Node &n) { return isTok(n, SqlToken::Comma); })) {
            if (c.size() != 1 || c[0].kind != Node::Chain)
                fail(QStringLiteral("ORA-00904: invalid identifier in the column list"));
            const ColumnInfo *col = ref.info->column(c[0].parts.back());
            if (!col)
                fail(QStringLiteral("ORA-00904: \"%1\": invalid identifier").arg(c[0].parts.back()));
            cols.push_back(col);
        }
        ++i;
    } else {
        for (const ColumnInfo &c : ref.info->columns)
            cols.push_back(&c);
    }
    size_t ret = s.size();
    // Of several RETURNING or RETURN words, the last one starts the clause.
    for (size_t k = i; k < s.size(); ++k)
        if (isWord(s[k], "RETURNING") || isWord(s[k], "RETURN"))
            ret = k;
    QStringList names;
    for (const ColumnInfo *c : cols)
        names << quoteName(c->name);
    QString sql = QStringLiteral("INSERT INTO ") + target + QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QLatin1Char(')');
    Scope scope;
    if (i < s.size() && isWord(s[i], "VALUES")) {
        ++i;
        if (i >= s.size() || s[i].kind != Node::Group)
            fail(QStringLiteral("ORA-00936: missing expression"));
        auto vals = splitBy(s[i].kids, 0, s[i].kids.size(), [](const Node &n) { return isTok(n, SqlToken::Comma); });
        if (vals.size() > cols.size())
            fail(QStringLiteral("ORA-00913: too many values"));
        if (vals.size() < cols.size())
            fail(QStringLiteral("ORA-00947: not enough values"));
        QStringList v;
        for (size_t k = 0; k < vals.size(); ++k) {
            if (vals[k].empty())
                fail(QStringLiteral("ORA-00936: missing expression"));
            // A lone variable written into a column with a rule: the rule is applied when the
            // variable is bound, not by a function call in the statement.
            const Seq &val = vals[k];
            // A lone bind into a column with a rule takes its index, and bindRules is padded with
            // -1 up to that index before the rule is stored. For example, in VALUES (:a, :b) where
            // only the second column has a rule, :a becomes ?1 through expr, and :b becomes ?2
            // with bindRules [-1, rule]. Names in m_rulesInText skip this branch and go through
            // convert instead.
            if (m_rulesAtBind && val.size() == 1 && isTok(val[0], SqlToken::Bind) && cols[k]->rule >= 0 &&
                !m_rulesInText.contains(val[0].tok.text.toUpper())) {
                const QString p = bind(val[0].tok.text);
                const size_t n = size_t(p.mid(1).toInt());
                if (m_out.bindRules.size() < n)
                    m_out.bindRules.resize(n, -1);
                m_out.bindRules[n - 1] = cols[k]->rule;
                v << p;
                continue;
            }
            v << convert(expr(val, 0, val.size(), &scope), cols[k], val);
        }
        sql += QStringLiteral(" VALUES (") + v.join(QStringLiteral(", ")) + QLatin1Char(')');
        ++i;
    } else if (i < s.size()) {
        // The subquery form accepts SELECT ... or (SELECT ...) up to the RETURNING clause. It is
        // adapted with no outer scope and no conversion per column.
        Seq q(s.begin() + i, s.begin() + ret);
        if (q.size() == 1 && q[0].kind == Node::Group)
            q = q[0].kids;
        if (!startsWithSelect(q))
            fail(QStringLiteral("ORA-00926: missing VALUES keyword"));
        sql += QLatin1Char(' ') + query(q, nullptr, false);
        i = ret;
    } else {
        fail(QStringLiteral("ORA-00926: missing VALUES keyword"));
    }
    // After VALUES (...), anything before RETURNING, such as a second group, throws.
    if (i < ret)
        fail(QStringLiteral("ORA-00933: SQL command not properly ended"));
    if (ret < s.size())
        sql += returning(s, ret, s.size());
    m_out.sql = sql;
}

// Shared by UPDATE and DELETE. The target must be a catalog table, and it sets the target fields.
// The alias defaults to the table name, so "T.COL" resolves in the caller's scope.
QString Adapter::dmlTarget(const Seq &s, size_t &i, TableRef &ref, const QString &verb)
{
    if (i >= s.size())
        fail(QStringLiteral("ORA-00903: invalid table name"));
    const QString target = tableRef(s[i], ref);
    if (!ref.info)
        fail(QStringLiteral("ORA-01031: insufficient privileges (%1)").arg(ref.table));
    m_out.targetSchema = ref.schema;
    m_out.targetTable = ref.table;
    ++i;
    ref.alias = ref.table;
    QString sql = verb + target;
    // Any non-keyword name after the target is taken as an alias, and only its first part is used.
    if (i < s.size() && s[i].kind == Node::Chain && !isKeyword(s[i])) {
        ref.alias = s[i].parts[0];
        sql += QStringLiteral(" AS ") + quoteName(ref.alias);
        ++i;
    }
    return sql;
}

// Splits the SET list at top-level commas, up to the first WHERE or the last RETURNING. Each "col
// = value" must name a catalog column; the value is adapted in the target's scope and then passed
// through convert for that column's rule. The WHERE runs up to RETURNING, or to the end when
// RETURNING comes before it or is absent.
void Adapter::update(const Seq &s)
{
    size_t i = 1;
    TableRef ref;
    QString sql = dmlTarget(s, i, ref, QStringLiteral("UPDATE "));
    if (i >= s.size() || !isWord(s[i], "SET"))
        fail(QStringLiteral("ORA-00971: missing SET keyword"));
    ++i;
    Scope scope;
    scope.refs.push_back(ref);
    size_t where = s.size(), ret = s.size();
    for (size_t k = i; k < s.size(); ++k) {
        if (isWord(s[k], "WHERE") && where == s.size())
            where = k;
        if (isWord(s[k], "RETURNING") || isWord(s[k], "RETURN"))
            ret = k;
    }
    // The SET list ends at whichever of WHERE and RETURNING comes first.
    const size_t setEnd = std::min(where, ret);
    QStringList sets;
    for (const Seq &a : splitBy(s, i, setEnd, [](const Node &n) { return isTok(n, SqlToken::Comma); })) {
        if (a.size() < 3 || a[0].kind != Node::Chain || !isOp(a[1], "="))
            unsupported(QStringLiteral("this SET clause"));
        const ColumnInfo *col = ref.info->column(a[0].parts.back());
        if (!col)
            fail(QStringLiteral("ORA-00904: \"%1\": invalid identifier").arg(a[0].parts.back()));
        const Seq value(a.begin() + 2, a.end());
        // expr copies the range from index 2, so the value's look-around for comparisons stays
        // inside the value and never reaches the "=" of the assignment.
        sets << quoteName(col->name) + QStringLiteral(" = ") + convert(expr(a, 2, a.size(), &scope), col, value);
    }
    sql += QStringLiteral(" SET ") + sets.join(QStringLiteral(", "));
    if (where < s.size()) {
        // An empty WHERE, directly followed by RETURNING or the end, throws a missing expression.
        const size_t whereEnd = ret > where ? ret : s.size();
        if (whereEnd == where + 1)
            fail(QStringLiteral("ORA-00936: missing expression"));
        sql += QStringLiteral(" WHERE ") + expr(s, where + 1, whereEnd, &scope);
    }
    if (ret < s.size())
        sql += returning(s, ret, s.size());
    m_out.sql = sql;
}

// Takes an optional FROM, the target with an optional alias, then an optional WHERE running to the
// end of the statement. Anything after the target other than WHERE throws.
void Adapter::remove(const Seq &s)
{
    size_t i = 1;
    if (i < s.size() && isWord(s[i], "FROM"))
        ++i;
    TableRef ref;
    QString sql = dmlTarget(s, i, ref, QStringLiteral("DELETE FROM "));
    Scope scope;
    scope.refs.push_back(ref);
    if (i < s.size()) {
        if (!isWord(s[i], "WHERE"))
            fail(QStringLiteral("ORA-00933: SQL command not properly ended"));
        if (i + 1 == s.size())
            fail(QStringLiteral("ORA-00936: missing expression"));
        sql += QStringLiteral(" WHERE ") + expr(s, i + 1, s.size(), &scope);
    }
    m_out.sql = sql;
}

// Accepts BEGIN ... END with trailing ';' stripped; the last node must be END. The body is split
// at top-level ';', and each step is adapted by its own Adapter into a new Adapted with
// m_rulesAtBind off, so every rule stays in the text. Steps can be ":v := expr", DML, COMMIT,
// ROLLBACK, or a procedure called by name with or without arguments. A bare NULL is skipped and
// control statements are refused. Each step's schemas are merged into the block's.
void Adapter::block(const Seq &s)
{
    // BEGIN stmt; stmt; ... END;
    if (isWord(s[0], "DECLARE"))
        unsupported(QStringLiteral("DECLARE in an anonymous block"));
    size_t end = s.size();
    while (end > 0 && isTok(s[end - 1], SqlToken::Semi))
        --end;
    if (end < 2 || !isWord(s[end - 1], "END"))
        fail(QStringLiteral("PLS-00103: Encountered the end of the block where END was expected"));
    m_out.kind = Adapted::Block;
    for (const Seq &st : splitBy(s, 1, end - 1, [](const Node &n) { return isTok(n, SqlToken::Semi); })) {
        if (st.empty())
            continue;
        if (isWord(st[0], "NULL") && st.size() == 1)
            continue;
        if (isWord(st[0], "IF") || isWord(st[0], "LOOP") || isWord(st[0], "FOR") || isWord(st[0], "WHILE") ||
            isWord(st[0], "DECLARE") || isWord(st[0], "BEGIN"))
            unsupported(st[0].parts[0] + QStringLiteral(" in an anonymous block"));
        auto step = std::make_shared<Adapted>();
        step->original = m_out.original;
        Adapter sub(m_cat, *step);
        sub.m_rulesAtBind = false;
        Adapted::Step entry;
        if (st.size() >= 2 && isTok(st[0], SqlToken::Bind) && isOp(st[1], ":=")) {
            if (st.size() < 3)
                fail(QStringLiteral("PLS-00103: missing expression after :="));
            step->kind = Adapted::Query;
            // The assigned expression is read with no scope, and its binds are numbered inside
            // that step's own Adapted.
            step->sql = QStringLiteral("SELECT ") + sub.expr(st, 2, st.size(), nullptr);
            entry.assignTo = st[0].tok.text.toUpper();
        } else if (isWord(st[0], "INSERT") || isWord(st[0], "UPDATE") || isWord(st[0], "DELETE") ||
                   isWord(st[0], "COMMIT") || isWord(st[0], "ROLLBACK")) {
            sub.statement(st);
        } else if (st[0].kind == Node::Chain && !isKeyword(st[0])) {
            // A procedure call.
            step->kind = Adapted::Query;
            if (st.size() == 1) {
                // A bare procedure name is called as if with an empty argument group, which yields
                // no arguments.
                Node empty;
                empty.kind = Node::Group;
                step->sql = QStringLiteral("SELECT ") + sub.functionCall(st[0], empty, nullptr);
            } else if (st.size() == 2 && st[1].kind == Node::Group) {
                step->sql = QStringLiteral("SELECT ") + sub.functionCall(st[0], st[1], nullptr);
            } else {
                unsupported(QStringLiteral("this statement in an anonymous block"));
            }
        } else {
            unsupported(QStringLiteral("this statement in an anonymous block"));
        }
        m_out.schemas.unite(step->schemas);
        entry.stmt = step;
        m_out.steps.push_back(entry);
    }
}

// Copies the tree so that trailing ';' can be stripped from plain statements. Blocks keep theirs,
// because block() handles the "END;" form itself. A query gets top and the kind Query, INSERT,
// UPDATE and DELETE get Dml, and COMMIT and ROLLBACK (optionally with WORK) set their own kinds.
// ALTER TRIGGER sets its target. Other DDL words only set the kind Ddl, with no SQL. Anything else
// is refused.
void Adapter::statement(const Seq &in)
{
    Seq s = in;
    if (s.empty())
        fail(QStringLiteral("ORA-00900: invalid SQL statement"));
    const bool isBlock = isWord(s[0], "BEGIN") || isWord(s[0], "DECLARE");
    if (!isBlock)
        while (!s.empty() && isTok(s.back(), SqlToken::Semi))
            s.pop_back();
    if (s.empty())
        fail(QStringLiteral("ORA-00900: invalid SQL statement"));
    if (isBlock) {
        block(s);
        return;
    }
    if (startsWithSelect(s) || (s[0].kind == Node::Group && startsWithSelect(s[0].kids))) {
        m_out.kind = Adapted::Query;
        m_out.sql = query(s, nullptr, true);
        return;
    }
    if (isWord(s[0], "INSERT")) {
        m_out.kind = Adapted::Dml;
        insert(s);
        return;
    }
    if (isWord(s[0], "UPDATE")) {
        m_out.kind = Adapted::Dml;
        update(s);
        return;
    }
    if (isWord(s[0], "DELETE")) {
        m_out.kind = Adapted::Dml;
        remove(s);
        return;
    }
    if (isWord(s[0], "COMMIT") && (s.size() == 1 || (s.size() == 2 && isWord(s[1], "WORK")))) {
        m_out.kind = Adapted::Commit;
        return;
    }
    if (isWord(s[0], "ROLLBACK") && (s.size() == 1 || (s.size() == 2 && isWord(s[1], "WORK")))) {
        m_out.kind = Adapted::Rollback;
        return;
    }
    // ALTER TRIGGER is checked before the general ALTER case. It must be exactly: ALTER TRIGGER
    // [schema.]name ENABLE or DISABLE, with the login schema as the default.
    if (isWord(s[0], "ALTER") && s.size() >= 2 && isWord(s[1], "TRIGGER")) {
        if (s.size() != 4 || s[2].kind != Node::Chain || s[2].parts.size() > 2 ||
            !(isWord(s[3], "ENABLE") || isWord(s[3], "DISABLE")))
            unsupported(QStringLiteral("this ALTER TRIGGER statement"));
        m_out.kind = Adapted::AlterTrigger;
        m_out.triggerSchema = s[2].parts.size() == 2 ? s[2].parts[0] : m_cat.loginSchema();
        m_out.triggerName = s[2].parts.back();
        m_out.enable = isWord(s[3], "ENABLE");
        return;
    }
    if (isWord(s[0], "CREATE") || isWord(s[0], "DROP") || isWord(s[0], "ALTER") || isWord(s[0], "TRUNCATE") ||
        isWord(s[0], "COMMENT") || isWord(s[0], "GRANT") || isWord(s[0], "REVOKE")) {
        m_out.kind = Adapted::Ddl;
        return;
    }
    // The first word, or the token text, names the refused statement in the message.
    const QString word = s[0].kind == Node::Chain ? s[0].parts.join(QLatin1Char('.')) : s[0].tok.text;
    unsupported(QStringLiteral("the statement beginning with ") + word);
}

}  // namespace

// Tokenizes and builds the tree once, then adapts it on repeated passes. Each pass starts with a
// new Adapted and an Adapter seeded with rulesInText. When a variable whose rule is applied at
// bind time is used more than once, it joins rulesInText and the pass repeats; a repeat happens
// only when the set grows, so the loop is bounded by the number of binds. For example, VALUES (:a,
// :a) into two ruled columns gives ?1 used twice, so the second pass wraps both in zvt_conv.
// bindRules is finally padded with -1 to one entry per bind.
std::shared_ptr<Adapted> adaptStatement(const QString &oracleSql, const AdapterCatalog &catalog)
{
    const std::vector<SqlToken> toks = tokenize(oracleSql);
    size_t i = 0;
    const Seq tree = buildTree(toks, i, false);
    QSet<QString> rulesInText;
    for (;;) {
        auto out = std::make_shared<Adapted>();
        out->original = oracleSql;
        Adapter a(catalog, *out);
        a.m_rulesInText = rulesInText;
        a.statement(tree);
        // A variable bound with its rule must not be used elsewhere in the statement, where the
        // value as given is meant: such variables keep their rule in the text, on a second pass.
        bool again = false;
        for (size_t k = 0; k < out->bindRules.size(); ++k)
            if (out->bindRules[k] >= 0 && a.m_bindUses.value(int(k) + 1) > 1) {
                rulesInText.insert(out->binds.at(qsizetype(k)));
                again = true;
            }
        if (!again) {
            out->bindRules.resize(size_t(out->binds.size()), -1);
            return out;
        }
    }
}

// Adapts a standalone expression with no scope, so names are only quoted and no column type
// applies. Any bind variable found during adaptation throws ORA-01027. Everything else the Adapter
// records goes into a local Adapted that is thrown away.
QString adaptExpression(const QString &oracleExpr, const AdapterCatalog &catalog)
{
    Adapted dummy;
    const std::vector<SqlToken> toks = tokenize(oracleExpr);
    size_t i = 0;
    Seq tree = buildTree(toks, i, false);
    Adapter a(catalog, dummy);
    if (!dummy.binds.isEmpty())
        fail(QStringLiteral("ORA-01027: bind variables not allowed for data definition operations"));
    QString r = a.expr(tree, 0, tree.size(), nullptr);
    if (!dummy.binds.isEmpty())
        fail(QStringLiteral("ORA-01027: bind variables not allowed for data definition operations"));
    return r;
}

}  // namespace zvt::oracle
