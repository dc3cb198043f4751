// The embedded back end: connection, schemas, catalogue, DDL, statements.
#include "EmbeddedBackend.h"

#include "Values.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <deque>
#include <sqlite3.h>

namespace zvt::oracle {

namespace {

[[noreturn]] void fail(const QString &msg) { throw EOracleError(msg); }

QByteArray utf8(const QString &s) { return s.toUtf8(); }

QString quoteName(const QString &n) { return QLatin1Char('"') + n + QLatin1Char('"'); }

QString passwordHash(const QString &salt, const QString &password)
{
    // Passwords compare without regard to case, as the served installations'
    // do: the hash is taken of the upper-cased text.
    QByteArray h = (salt + password.toUpper()).toUtf8();
    for (int i = 0; i < 5000; ++i)
        h = QCryptographicHash::hash(h + salt.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(h.toHex());
}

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

QString sqliteText(sqlite3_value *v)
{
    const unsigned char *t = sqlite3_value_text(v);
    return t ? QString::fromUtf8(reinterpret_cast<const char *>(t), sqlite3_value_bytes(v)) : QString();
}

void resultText(sqlite3_context *ctx, const QString &s)
{
    if (s.isEmpty()) {
        sqlite3_result_null(ctx);  // empty text is NULL
        return;
    }
    const QByteArray b = s.toUtf8();
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

void resultError(sqlite3_context *ctx, const QString &msg)
{
    const QByteArray b = msg.toUtf8();
    sqlite3_result_error(ctx, b.constData(), int(b.size()));
}

bool anyNull(int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

EmbeddedBackend *backendOf(sqlite3_context *ctx) { return static_cast<EmbeddedBackend *>(sqlite3_user_data(ctx)); }

// Number of characters in UTF-8 text.
int utf8Chars(const unsigned char *s, int bytes)
{
    int n = 0;
    for (int i = 0; i < bytes; ++i)
        if ((s[i] & 0xC0) != 0x80)
            ++n;
    return n;
}

double pow10(int e)
{
    double r = 1;
    for (int i = 0; i < e; ++i)
        r *= 10;
    return r;
}

// The data rule of a column, applied to every value an INSERT or UPDATE
// writes into it: Oracle's conversions and checks.
void fnConv(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    EmbeddedBackend *be = backendOf(ctx);
    const int ruleIdx = sqlite3_value_int(argv[1]);
    if (ruleIdx < 0 || ruleIdx >= be->ruleCount()) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const ColumnRule &r = be->rule(ruleIdx);
    const ColumnInfo &c = r.column;
    sqlite3_value *v = argv[0];
    const int vt = sqlite3_value_type(v);
    if (vt == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // Named only when a message needs it.
    auto where = [&r, &c] { return QStringLiteral("\"%1\".\"%2\".\"%3\"").arg(r.schema, r.table, c.name); };
    if (r.kind == ColumnRule::Number || r.kind == ColumnRule::Float) {
        double d = 0;
        bool isInt = false;
        sqlite3_int64 iv = 0;
        if (vt == SQLITE_INTEGER) {
            iv = sqlite3_value_int64(v);
            isInt = true;
            d = double(iv);
        } else if (vt == SQLITE_FLOAT) {
            d = sqlite3_value_double(v);
        } else if (vt == SQLITE_TEXT) {
            const QString s = sqliteText(v);
            if (s.trimmed().isEmpty()) {
                sqlite3_result_null(ctx);
                return;
            }
            if (isIsoText(s)) {
                resultError(ctx, QStringLiteral("ORA-00932: inconsistent datatypes: expected NUMBER got DATE (column %1)").arg(where()));
                return;
            }
            bool whole = false;
            const qint64 exact = s.trimmed().toLongLong(&whole);
            if (whole) {  // integers beyond 2^53 keep every digit
                iv = exact;
                isInt = true;
                d = double(iv);
            } else if (!parseNumber(s, d)) {
                resultError(ctx, QStringLiteral("ORA-01722: invalid number (column %1, value '%2')").arg(where(), s));
                return;
            }
        } else {
            resultError(ctx, QStringLiteral("ORA-00932: inconsistent datatypes: expected NUMBER (column %1)").arg(where()));
            return;
        }
        if (c.scale >= 0 && !isInt) {
            const double f = pow10(std::min(c.scale, 30));
            d = std::round(d * f) / f;
        }
        if (c.precision > 0 && r.kind == ColumnRule::Number) {
            const int intDigits = c.precision - std::max(c.scale, 0);
            if (std::fabs(d) >= pow10(std::max(intDigits, 0))) {
                resultError(ctx, QStringLiteral("ORA-01438: value larger than specified precision allowed for this column (column %1)").arg(where()));
                return;
            }
        }
        if (isInt) {
            sqlite3_result_int64(ctx, iv);
        } else if (d == std::floor(d) && std::fabs(d) < 9.0e18) {
            sqlite3_result_int64(ctx, sqlite3_int64(d));
        } else {
            sqlite3_result_double(ctx, d);
        }
        return;
    }
    if (r.kind == ColumnRule::Varchar || r.kind == ColumnRule::Char) {
        QByteArray text;
        if (vt == SQLITE_TEXT) {
            const unsigned char *t = sqlite3_value_text(v);
            const int bytes = sqlite3_value_bytes(v);
            if (bytes == 0) {
                sqlite3_result_null(ctx);
                return;
            }
            const int chars = utf8Chars(t, bytes);
            if (chars > c.length) {
                resultError(ctx, QStringLiteral("ORA-12899: value too large for column %1 (actual: %2, maximum: %3)")
                                     .arg(where())
                                     .arg(chars)
                                     .arg(c.length));
                return;
            }
            if (r.kind == ColumnRule::Varchar || chars == c.length) {
                sqlite3_result_value(ctx, v);
                return;
            }
            text = QByteArray(reinterpret_cast<const char *>(t), bytes);
            text.append(QByteArray(c.length - chars, ' '));
        } else if (vt == SQLITE_INTEGER || vt == SQLITE_FLOAT) {
            text = (vt == SQLITE_INTEGER ? QString::number(sqlite3_value_int64(v)) : numberText(sqlite3_value_double(v))).toUtf8();
            if (text.size() > c.length) {
                resultError(ctx, QStringLiteral("ORA-12899: value too large for column %1 (actual: %2, maximum: %3)")
                                     .arg(where())
                                     .arg(text.size())
                                     .arg(c.length));
                return;
            }
            if (r.kind == ColumnRule::Char)
                text.append(QByteArray(c.length - int(text.size()), ' '));
        } else {
            resultError(ctx, QStringLiteral("ORA-00932: inconsistent datatypes (column %1)").arg(where()));
            return;
        }
        sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return;
    }
    if (r.kind == ColumnRule::Date) {
        if (vt != SQLITE_TEXT) {
            resultError(ctx, QStringLiteral("ORA-00932: inconsistent datatypes: expected DATE got NUMBER (column %1)").arg(where()));
            return;
        }
        // The stored form passes as it is (checked on the bytes).
        if (sqlite3_value_bytes(v) == 19) {
            const unsigned char *b = sqlite3_value_text(v);
            bool iso = true;
            for (int k = 0; k < 19 && iso; ++k) {
                const char want = k == 4 || k == 7 ? '-' : k == 10 ? ' ' : k == 13 || k == 16 ? ':' : '0';
                iso = want == '0' ? (b[k] >= '0' && b[k] <= '9') : b[k] == want;
            }
            if (iso) {
                auto num = [b](int from, int n) {
                    int r = 0;
                    for (int k = from; k < from + n; ++k)
                        r = r * 10 + (b[k] - '0');
                    return r;
                };
                const int y = num(0, 4), mo = num(5, 2), dd = num(8, 2);
                if (y >= 1 && mo >= 1 && mo <= 12 && dd >= 1 && dd <= QDate(y, mo, 1).daysInMonth() &&
                    num(11, 2) < 24 && num(14, 2) < 60 && num(17, 2) < 60) {
                    sqlite3_result_value(ctx, v);
                    return;
                }
            }
        }
        const QString s = sqliteText(v);
        try {
            resultText(ctx, isoText(parseDateText(s)));
        } catch (const EOracleError &e) {
            resultError(ctx, e.Message() + QStringLiteral(" (column ") + where() + QLatin1Char(')'));
        }
        return;
    }
    if (r.kind == ColumnRule::Text) {
        if (vt == SQLITE_INTEGER || vt == SQLITE_FLOAT) {
            resultText(ctx, vt == SQLITE_INTEGER ? QString::number(sqlite3_value_int64(v)) : numberText(sqlite3_value_double(v)));
            return;
        }
    }
    sqlite3_result_value(ctx, v);
}

void fnSysdate(sqlite3_context *ctx, int, sqlite3_value **)
{
    const QDateTime now = QDateTime::currentDateTime();
    resultText(ctx, isoText(makeDateTime(now.date(), now.time())));
}

// Interprets a value as a date: the stored form, or text in the program's form.
bool valueDate(sqlite3_value *v, QDateTime &out)
{
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return false;
    const QString s = sqliteText(v);
    out = fromIsoText(s);
    return out.isValid();
}

void fnToDate(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QDateTime dt;
    if (valueDate(argv[0], dt)) {
        resultText(ctx, isoText(dt));
        return;
    }
    const QString text = sqliteText(argv[0]);
    if (text.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    try {
        const QString fmt = argc > 1 ? sqliteText(argv[1]) : QStringLiteral("DD.MM.YYYY");
        resultText(ctx, isoText(toDate(text, fmt)));
    } catch (const EOracleError &e) {
        resultError(ctx, e.Message());
    }
}

// Text compared with a DATE column: the stored form, or a date as the
// program writes it ("DD.MM.YYYY[ HH24:MI[:SS]]").
void fnDateText(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const int t = sqlite3_value_type(argv[0]);
    if (t == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (t != SQLITE_TEXT) {
        resultError(ctx, QStringLiteral("ORA-00932: inconsistent datatypes: expected DATE got NUMBER"));
        return;
    }
    QDateTime dt;
    if (valueDate(argv[0], dt)) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const QString s = sqliteText(argv[0]);
    if (s.trimmed().isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    try {
        resultText(ctx, isoText(parseDateText(s)));
    } catch (const EOracleError &e) {
        resultError(ctx, e.Message());
    }
}

void fnToChar(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    sqlite3_value *v = argv[0];
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_INTEGER:
        resultText(ctx, QString::number(sqlite3_value_int64(v)));
        return;
    case SQLITE_FLOAT:
        resultText(ctx, numberText(sqlite3_value_double(v)));
        return;
    default:
        break;
    }
    QDateTime dt;
    if (valueDate(v, dt)) {
        try {
            resultText(ctx, argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL
                                ? toCharDate(dt, sqliteText(argv[1]))
                                : toCharDate(dt, QStringLiteral("DD.MM.YYYY")));
        } catch (const EOracleError &e) {
            resultError(ctx, e.Message());
        }
        return;
    }
    sqlite3_result_value(ctx, v);
}

void fnToNumber(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_value *v = argv[0];
    const int t = sqlite3_value_type(v);
    if (t == SQLITE_NULL || t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
        sqlite3_result_value(ctx, v);
        return;
    }
    double d;
    const QString s = sqliteText(v);
    if (s.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!parseNumber(s, d)) {
        resultError(ctx, QStringLiteral("ORA-01722: invalid number"));
        return;
    }
    if (d == std::floor(d) && std::fabs(d) < 9.0e18)
        sqlite3_result_int64(ctx, sqlite3_int64(d));
    else
        sqlite3_result_double(ctx, d);
}

QString valueAsText(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return numberText(sqlite3_value_double(v));
    case SQLITE_NULL:
        return {};
    default:
        return sqliteText(v);
    }
}

void fnTrim(sqlite3_context *ctx, int argc, sqlite3_value **argv, int mode)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = valueAsText(argv[0]);
    const QString set = argc > 1 ? valueAsText(argv[1]) : QStringLiteral(" ");
    int b = 0, e = s.size();
    if (mode != 1)
        while (e > b && set.contains(s.at(e - 1)))
            --e;
    if (mode != 0)
        while (b < e && set.contains(s.at(b)))
            ++b;
    resultText(ctx, s.mid(b, e - b));  // all blanks give NULL, as in Oracle
}
void fnRtrim(sqlite3_context *c, int n, sqlite3_value **a) { fnTrim(c, n, a, 0); }
void fnLtrim(sqlite3_context *c, int n, sqlite3_value **a) { fnTrim(c, n, a, 1); }
void fnBtrim(sqlite3_context *c, int n, sqlite3_value **a) { fnTrim(c, n, a, 2); }

void fnUpper(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, valueAsText(argv[0]).toUpper());
}
void fnLower(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, valueAsText(argv[0]).toLower());
}

void fnInstr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = valueAsText(argv[0]);
    const QString sub = valueAsText(argv[1]);
    qint64 pos = argc > 2 ? sqlite3_value_int64(argv[2]) : 1;
    qint64 occ = argc > 3 ? sqlite3_value_int64(argv[3]) : 1;
    if (pos == 0 || occ < 1) {
        sqlite3_result_int64(ctx, 0);
        return;
    }
    qsizetype found = -1;
    if (pos > 0) {
        qsizetype from = pos - 1;
        for (qint64 k = 0; k < occ; ++k) {
            found = s.indexOf(sub, from);
            if (found < 0)
                break;
            from = found + 1;
        }
    } else {
        qsizetype from = s.size() + pos;
        for (qint64 k = 0; k < occ && from >= 0; ++k) {
            found = s.lastIndexOf(sub, from);
            if (found < 0)
                break;
            from = found - 1;
        }
    }
    sqlite3_result_int64(ctx, found < 0 ? 0 : found + 1);
}

void fnSubstr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = valueAsText(argv[0]);
    qint64 pos = sqlite3_value_int64(argv[1]);
    if (pos == 0)
        pos = 1;
    if (pos < 0)
        pos = s.size() + pos + 1;
    if (pos < 1 || pos > s.size()) {
        sqlite3_result_null(ctx);
        return;
    }
    qint64 len = argc > 2 ? sqlite3_value_int64(argv[2]) : s.size();
    if (len < 1) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, s.mid(pos - 1, len));
}

void fnLength(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = valueAsText(argv[0]);
    if (s.isEmpty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_int64(ctx, s.size());
}

void fnReplace(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QString s = valueAsText(argv[0]);
    const QString from = valueAsText(argv[1]);
    const QString to = argc > 2 ? valueAsText(argv[2]) : QString();
    if (!from.isEmpty())
        s.replace(from, to);
    resultText(ctx, s);
}

void fnPad(sqlite3_context *ctx, int argc, sqlite3_value **argv, bool left)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = valueAsText(argv[0]);
    const qint64 n = sqlite3_value_int64(argv[1]);
    const QString pad = argc > 2 ? valueAsText(argv[2]) : QStringLiteral(" ");
    if (n <= 0 || pad.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    if (s.size() >= n) {
        resultText(ctx, s.left(n));
        return;
    }
    QString fill;
    while (fill.size() < n - s.size())
        fill += pad;
    fill.truncate(n - s.size());
    resultText(ctx, left ? fill + s : s + fill);
}
void fnLpad(sqlite3_context *c, int n, sqlite3_value **a) { fnPad(c, n, a, true); }
void fnRpad(sqlite3_context *c, int n, sqlite3_value **a) { fnPad(c, n, a, false); }

// trunc(n, d) and round(n, d) on a number: cuts or rounds to d decimals (0 when not given) and
// gives an integer when no decimals remain.
template <typename Cut>
void resultToDigits(sqlite3_context *ctx, int argc, sqlite3_value **argv, Cut cut)
{
    const int digits = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    const double f = pow10(std::max(0, std::min(digits, 30)));
    const double d = cut(sqlite3_value_double(argv[0]) * f) / f;
    if (digits <= 0)
        sqlite3_result_int64(ctx, sqlite3_int64(d));
    else
        sqlite3_result_double(ctx, d);
}

void fnTrunc(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    sqlite3_value *v = argv[0];
    const int t = sqlite3_value_type(v);
    if (t == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QDateTime dt;
    if (valueDate(v, dt)) {
        resultText(ctx, isoText(makeDateTime(dt.date(), QTime(0, 0))));
        return;
    }
    resultToDigits(ctx, argc, argv, [](double x) { return std::trunc(x); });
}

void fnRound(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    sqlite3_value *v = argv[0];
    const int t = sqlite3_value_type(v);
    if (t == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (t == SQLITE_INTEGER && (argc < 2 || sqlite3_value_int(argv[1]) >= 0)) {
        sqlite3_result_value(ctx, v);
        return;
    }
    resultToDigits(ctx, argc, argv, [](double x) { return std::round(x); });
}

void fnEmptyClob(sqlite3_context *ctx, int, sqlite3_value **) { sqlite3_result_text(ctx, "", 0, SQLITE_STATIC); }

void fnGetSequence(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc != 2 || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        resultError(ctx, QStringLiteral("ORA-06553: PLS-306: wrong number or types of arguments in call to 'GETSEQUENCE'"));
        return;
    }
    try {
        sqlite3_result_int64(ctx, backendOf(ctx)->nextKey(sqliteText(argv[0]), valueAsText(argv[1])));
    } catch (const EOracleError &e) {
        resultError(ctx, e.Message());
    }
}

void fnGetUser(sqlite3_context *ctx, int, sqlite3_value **) { resultText(ctx, backendOf(ctx)->user()); }

void fnInitParam(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    EmbeddedBackend *be = backendOf(ctx);
    if (SchemaState *s = be->schema(sqliteText(argv[0])))
        s->initParam = argc > 1 ? valueAsText(argv[1]) : QString();
    sqlite3_result_null(ctx);
}

void fnActivateLargeRb(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc != 3) {
        resultError(ctx, QStringLiteral("ORA-06553: PLS-306: wrong number or types of arguments in call to 'ACTIVATELARGERB'"));
        return;
    }
    const QString state = valueAsText(argv[2]).toUpper();
    if (state != QLatin1String("ONLINE") && state != QLatin1String("OFFLINE")) {
        resultError(ctx, QStringLiteral("ORA-20001: activateLARGERB: state must be ONLINE or OFFLINE"));
        return;
    }
    // The embedded database has no rollback segments; the state is kept
    // so that a caller's switching can be followed.
    backendOf(ctx)->lastLargeRbState = valueAsText(argv[1]) + QLatin1Char(' ') + state;
    sqlite3_result_null(ctx);
}

void fnSequence(sqlite3_context *ctx, sqlite3_value **argv, bool next)
{
    try {
        sqlite3_result_int64(ctx, backendOf(ctx)->sequenceValue(sqliteText(argv[0]), sqliteText(argv[1]), next));
    } catch (const EOracleError &e) {
        resultError(ctx, e.Message());
    }
}
void fnNextval(sqlite3_context *c, int, sqlite3_value **a) { fnSequence(c, a, true); }
void fnCurrval(sqlite3_context *c, int, sqlite3_value **a) { fnSequence(c, a, false); }

void fnTriggerOn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_result_int(ctx, backendOf(ctx)->triggerEnabled(sqliteText(argv[0]), sqliteText(argv[1])) ? 1 : 0);
}

// LIKE as Oracle has it: case-sensitive, "%" and "_", optional escape.
bool likeMatch(const QString &p, int pi, const QString &s, int si, QChar esc, bool hasEsc, int depth)
{
    if (depth > 1000)
        return false;
    while (pi < p.size()) {
        QChar c = p.at(pi);
        if (hasEsc && c == esc && pi + 1 < p.size()) {
            if (si >= s.size() || s.at(si) != p.at(pi + 1))
                return false;
            pi += 2;
            ++si;
            continue;
        }
        if (c == QLatin1Char('%')) {
            while (pi < p.size() && p.at(pi) == QLatin1Char('%'))
                ++pi;
            if (pi == p.size())
                return true;
            for (int k = si; k <= s.size(); ++k)
                if (likeMatch(p, pi, s, k, esc, hasEsc, depth + 1))
                    return true;
            return false;
        }
        if (si >= s.size())
            return false;
        if (c != QLatin1Char('_') && c != s.at(si))
            return false;
        ++pi;
        ++si;
    }
    return si == s.size();
}

void fnLike(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString pattern = valueAsText(argv[0]);
    const QString text = valueAsText(argv[1]);
    QChar esc;
    bool hasEsc = false;
    if (argc > 2) {
        const QString e = valueAsText(argv[2]);
        if (e.size() != 1) {
            resultError(ctx, QStringLiteral("ORA-01425: escape character must be character string of length 1"));
            return;
        }
        esc = e.at(0);
        hasEsc = true;
    }
    sqlite3_result_int(ctx, likeMatch(pattern, 0, text, 0, esc, hasEsc, 0) ? 1 : 0);
}

// Reads one result column as the layer's value.
QVariant columnValue(sqlite3_stmt *st, int i, bool declaredDate)
{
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

}  // namespace

// ---------------------------------------------------------------- cursor

class EmbeddedCursor final : public Cursor {
public:
    explicit EmbeddedCursor(EmbeddedBackend *be) : Cursor(be), m_be(be) {}
    ~EmbeddedCursor() override { release(); }

    void run(const QString &sql, VariableList &vars, bool asQuery) override
    {
        check();
        const bool same = (sql.constData() == m_sql.constData() && sql.size() == m_sql.size()) || sql == m_sql;
        if (!same || !m_ad || m_catGen != m_be->catalogGeneration()) {
            release();
            m_ad.reset();
            m_sql = sql;
            m_ad = m_be->adapt(sql);
            m_catGen = m_be->catalogGeneration();
        }
        runAdapted(vars, asQuery);
    }

    void runAdapted(VariableList &vars, bool asQuery)
    {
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
        m_eof = true;
        sqlite3_reset(m_stmt);
        if (rc != SQLITE_DONE)
            m_be->raise();
    }

    void close() override { closeResult(); }
    int fieldCount() const override { return int(m_names.size()); }
    QString fieldName(int i) const override { return m_names.value(i); }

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
        int rowidCol = -1;
        for (int i = 0; i < m_names.size(); ++i)
            if (m_names[i].compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0)
                rowidCol = i;
        if (rowidCol < 0 || m_ad->rowidTable.isEmpty())
            fail(QStringLiteral("ORA-01445: cannot delete a row of a row source that selects no table's rowid"));
        if (!m_ad->forUpdate)
            fail(QStringLiteral("ORA-01002: the row source was not opened FOR UPDATE"));
        const qint64 rowid = value(rowidCol).toLongLong();
        m_be->beginIfNeeded();
        m_be->ensureAttached({m_ad->rowidSchema});
        const QString sql = QStringLiteral("DELETE FROM %1.%2 WHERE rowid = ?1")
                                .arg(m_be->dbName(m_ad->rowidSchema), quoteName(m_ad->rowidTable));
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

    void detachFromTransaction() override
    {
        if (m_buffered || m_eof || !m_stmt)
            return;
        std::vector<QVariant> cur = readRow();
        int rc;
        while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW)
            m_buf.push_back(readRow());
        sqlite3_reset(m_stmt);
        m_cur = std::move(cur);
        m_buffered = true;
    }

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

    void prepare()
    {
        m_be->ensureAttached(m_ad->schemas);
        if (m_stmt && m_prepAttachGen == m_be->attachGeneration())
            return;
        if (m_stmt)
            sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        const QByteArray sql = utf8(m_ad->sql);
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
            m_dateCol[size_t(i)] = decl && qstricmp(decl, "DATE") == 0;
        }
    }

    void bindAll(VariableList &vars)
    {
        // Where each parameter's variable is, worked out again only when
        // the statement or the variables changed.
        const QStringList &binds = m_ad->binds;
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
        for (int k = 0; k < binds.size(); ++k) {
            if (m_bindMap[size_t(k)] < 0)
                fail(QStringLiteral("ORA-01008: not all variables bound (%1)").arg(binds[k]));
            const Variable &v = vars.items[size_t(m_bindMap[size_t(k)])];
            const QVariant &val = vars.bindValue(v);
            int rc = SQLITE_OK;
            if (!val.isValid() || val.isNull()) {
                rc = sqlite3_bind_null(m_stmt, k + 1);
            } else {
                switch (val.metaType().id()) {
                case QMetaType::LongLong:
                    rc = sqlite3_bind_int64(m_stmt, k + 1, val.toLongLong());
                    break;
                case QMetaType::Double:
                    rc = sqlite3_bind_double(m_stmt, k + 1, val.toDouble());
                    break;
                case QMetaType::QDateTime: {
                    const QByteArray b = utf8(isoText(val.toDateTime()));
                    rc = sqlite3_bind_text(m_stmt, k + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                    break;
                }
                case QMetaType::QString: {
                    const QByteArray b = static_cast<const QString *>(val.constData())->toUtf8();
                    rc = sqlite3_bind_text(m_stmt, k + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                    break;
                }
                default: {
                    const QByteArray b = utf8(val.toString());
                    rc = sqlite3_bind_text(m_stmt, k + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                    break;
                }
                }
            }
            if (rc != SQLITE_OK)
                m_be->raise();
        }
    }

    void runQuery(VariableList &vars, bool asQuery)
    {
        prepare();
        bindAll(vars);
        int rc = sqlite3_step(m_stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            sqlite3_reset(m_stmt);
            m_be->raise(m_ad->targetSchema);
        }
        if (!asQuery) {
            sqlite3_reset(m_stmt);
            return;
        }
        m_eof = rc != SQLITE_ROW;
        if (m_eof) {
            sqlite3_reset(m_stmt);
            return;
        }
        if (m_ad->forUpdate) {
            // Rows of a row source opened for update are read whole, so
            // that deleting them does not disturb the reading.
            detachFromTransaction();
        }
    }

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
        m_rowsProcessed = sqlite3_changes64(m_be->handle());
        sqlite3_reset(m_stmt);
        // RETURNING ... INTO: a CLOB variable's text goes into the returned
        // column of every row written; other variables receive the value.
        for (size_t k = 0; k < m_ad->returning.size(); ++k) {
            const Adapted::Into &into = m_ad->returning[k];
            Variable *v = vars.find(into.bind);
            if (!v)
                fail(QStringLiteral("ORA-01008: not all variables bound (%1)").arg(into.bind));
            if (v->type == otCLOB) {
                const QString sql = QStringLiteral("UPDATE %1.%2 SET %3 = ?1 WHERE rowid = ?2")
                                        .arg(m_be->dbName(m_ad->targetSchema), quoteName(m_ad->targetTable),
                                             quoteName(into.column));
                sqlite3_stmt *st = nullptr;
                if (sqlite3_prepare_v2(m_be->handle(), utf8(sql).constData(), -1, &st, nullptr) != SQLITE_OK)
                    m_be->raise(m_ad->targetSchema);
                const QByteArray text = utf8(vars.bindValue(*v).toString());
                for (const auto &row : returned) {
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
        m_be->exec(QStringLiteral("SAVEPOINT zvt_statement"));
        try {
            work();
        } catch (...) {
            if (!sqlite3_get_autocommit(m_be->handle()))
                sqlite3_exec(m_be->handle(), "ROLLBACK TO zvt_statement; RELEASE zvt_statement", nullptr, nullptr, nullptr);
            throw;
        }
        m_be->exec(QStringLiteral("RELEASE zvt_statement"));
    }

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
        asOneStatement([&] { runBlockSteps(vars); });
    }

    void runBlockSteps(VariableList &vars)
    {
        if (m_steps.size() != m_ad->steps.size()) {
            m_steps.clear();
            for (const Adapted::Step &st : m_ad->steps) {
                auto c = std::make_unique<EmbeddedCursor>(m_be);
                c->m_ad = st.stmt;
                c->m_catGen = m_catGen;
                m_steps.push_back(std::move(c));
            }
        }
        for (size_t k = 0; k < m_ad->steps.size(); ++k) {
            const Adapted::Step &st = m_ad->steps[k];
            EmbeddedCursor &c = *m_steps[k];
            if (st.assignTo.isEmpty()) {
                c.runAdapted(vars, false);
                continue;
            }
            Variable *v = vars.find(st.assignTo);
            if (!v)
                fail(QStringLiteral("ORA-01008: not all variables bound (%1)").arg(st.assignTo));
            c.runAdapted(vars, true);
            const QVariant value = c.value(0);
            c.closeResult();
            v->value = convertToType(value, v->type, v->name);
            v->conversionError.clear();
        }
    }

    EmbeddedBackend *m_be;
    QString m_sql;
    std::shared_ptr<Adapted> m_ad;
    int m_catGen = -1;
    sqlite3_stmt *m_stmt = nullptr;
    int m_prepAttachGen = -1;
    std::vector<std::unique_ptr<EmbeddedCursor>> m_steps;
    bool m_eof = true;
    bool m_buffered = false;
    QStringList m_names;
    std::vector<bool> m_dateCol;
    std::deque<std::vector<QVariant>> m_buf;
    std::vector<QVariant> m_cur;
    qint64 m_rowsProcessed = 0;
    std::vector<int> m_bindMap;
    const Adapted *m_bindMapFor = nullptr;
    const VariableList *m_bindMapVars = nullptr;
    int m_bindMapVersion = -1;
};

// ---------------------------------------------------------------- backend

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
        sqlite3_busy_timeout(m_db, 10000);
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
                ok = !password.isEmpty() && passwordHash(salt, password) == hash;
            }
            sqlite3_finalize(st);
            if (!ok)
                fail(denied);
        }
        registerFunctions();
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
    for (sqlite3_stmt *st : std::as_const(m_triggerStmts))
        sqlite3_finalize(st);
    if (m_db) {
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_finalize(m_begin);
        sqlite3_finalize(m_commit);
        sqlite3_close_v2(m_db);
    }
}

std::unique_ptr<Cursor> EmbeddedBackend::createCursor() { return std::make_unique<EmbeddedCursor>(this); }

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

void EmbeddedBackend::ensureAttached(const QSet<QString> &schemas)
{
    if (schemas.size() == 1 && *schemas.constBegin() == m_login)
        return;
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
            sqlite3_reset(m_commit);
            raise();
        }
        sqlite3_reset(m_commit);
    }
    m_inTxn = false;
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
    applyPendingSync();
    // The dictionary lives in temporary tables: a refresh made inside the
    // transaction was undone with it.
    if (m_dictionaryInTxn) {
        m_dictionaryInTxn = false;
        refreshDictionary();
    }
}

void EmbeddedBackend::logoff() { commit(); }

void EmbeddedBackend::registerFunctions()
{
    struct Fn {
        const char *name;
        int args;
        void (*f)(sqlite3_context *, int, sqlite3_value **);
        bool deterministic;
    };
    static const Fn fns[] = {
        {"zvt_conv", 2, fnConv, true},           {"zvt_sysdate", 0, fnSysdate, false},
        {"zvt_to_date", 1, fnToDate, true},      {"zvt_to_date", 2, fnToDate, true},
        {"zvt_date_text", 1, fnDateText, true},  {"zvt_to_char", 1, fnToChar, true},      {"zvt_to_char", 2, fnToChar, true},
        {"zvt_to_number", 1, fnToNumber, true},  {"zvt_rtrim", 1, fnRtrim, true},
        {"zvt_rtrim", 2, fnRtrim, true},         {"zvt_ltrim", 1, fnLtrim, true},
        {"zvt_ltrim", 2, fnLtrim, true},         {"zvt_trim", 1, fnBtrim, true},
        {"zvt_upper", 1, fnUpper, true},         {"zvt_lower", 1, fnLower, true},
        {"zvt_instr", 2, fnInstr, true},         {"zvt_instr", 3, fnInstr, true},
        {"zvt_instr", 4, fnInstr, true},         {"zvt_substr", 2, fnSubstr, true},
        {"zvt_substr", 3, fnSubstr, true},       {"zvt_length", 1, fnLength, true},
        {"zvt_replace", 2, fnReplace, true},     {"zvt_replace", 3, fnReplace, true},
        {"zvt_lpad", 2, fnLpad, true},           {"zvt_lpad", 3, fnLpad, true},
        {"zvt_rpad", 2, fnRpad, true},           {"zvt_rpad", 3, fnRpad, true},
        {"zvt_trunc", 1, fnTrunc, true},         {"zvt_trunc", 2, fnTrunc, true},
        {"zvt_round", 1, fnRound, true},         {"zvt_round", 2, fnRound, true},
        {"zvt_empty_clob", 0, fnEmptyClob, true}, {"zvt_getsequence", -1, fnGetSequence, false},
        {"zvt_getuser", 1, fnGetUser, false},    {"zvt_initparam", -1, fnInitParam, false},
        {"zvt_activatelargerb", -1, fnActivateLargeRb, false}, {"zvt_nextval", 2, fnNextval, false},
        {"zvt_currval", 2, fnCurrval, false},    {"zvt_trigger_on", 2, fnTriggerOn, false},
        {"like", 2, fnLike, true},               {"like", 3, fnLike, true},
    };
    for (const Fn &f : fns) {
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        if (sqlite3_create_function_v2(m_db, f.name, f.args, flags, this, f.f, nullptr, nullptr, nullptr) != SQLITE_OK)
            raise();
    }
}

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

qint64 EmbeddedBackend::nextKey(const QString &schemaName, const QString &table)
{
    if (!schema(schemaName))
        fail(QStringLiteral("ORA-01918: user '%1' does not exist").arg(schemaName));
    ensureAttached({schemaName});
    const QString db = dbName(schemaName);
    const QByteArray t = utf8(table.trimmed().toUpper());
    // Runs one statement with the table name as ?1 (and ?2 when given); the first column of
    // its first row, if any.
    auto step = [&](const QString &sql, const qint64 *second) -> std::optional<qint64> {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(m_db, utf8(sql).constData(), -1, &st, nullptr) != SQLITE_OK)
            raise(schemaName);
        sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_STATIC);
        if (second)
            sqlite3_bind_int64(st, 2, *second);
        std::optional<qint64> v;
        int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW)
            v = sqlite3_column_int64(st, 0);
        while (rc == SQLITE_ROW)
            rc = sqlite3_step(st);
        const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            fail(errorText(msg, schemaName));
        return v;
    };
    auto counter = [&]() {
        return *step(QStringLiteral("INSERT INTO %1.zvt_keycounters(table_name, last_value) VALUES(?1, 1) "
                                    "ON CONFLICT(table_name) DO UPDATE SET last_value = last_value + 1 "
                                    "RETURNING last_value")
                         .arg(db),
                     nullptr);
    };
    // A schema of the served system keeps its numbering in KA999SEQ, and its getSequence
    // hands out LAST_VAL + STEP_VAL; doing the same keeps the table and the keys in step. A
    // table without a row there gets one, starting from the layer's own counter (1 unless
    // setKeyCounter moved it), as the served function starts a missing table at 1.
    const TableInfo *seq = this->table(schemaName, QStringLiteral("KA999SEQ"));
    if (seq && seq->column(QStringLiteral("TABLE_NAME")) && seq->column(QStringLiteral("LAST_VAL"))
        && seq->column(QStringLiteral("STEP_VAL"))) {
        if (const auto v = step(QStringLiteral("UPDATE %1.\"KA999SEQ\" SET \"LAST_VAL\" = \"LAST_VAL\" + \"STEP_VAL\" "
                                               "WHERE \"TABLE_NAME\" = ?1 RETURNING \"LAST_VAL\"")
                                    .arg(db),
                                nullptr))
            return *v;
        const qint64 v = counter();
        step(QStringLiteral("INSERT INTO %1.\"KA999SEQ\"(\"TABLE_NAME\", \"LAST_VAL\", \"STEP_VAL\") VALUES(?1, ?2, 1)").arg(db), &v);
        return v;
    }
    return counter();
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

// ---------------------------------------------------------------- DDL

namespace {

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

QString tokensText(const std::vector<SqlToken> &t, size_t b, size_t e)
{
    QStringList out;
    for (size_t i = b; i < e; ++i)
        out << tokenText(t[i]);
    return out.join(QLatin1Char(' '));
}

bool tokIs(const std::vector<SqlToken> &t, size_t i, const char *word)
{
    return i < t.size() && t[i].kind == SqlToken::Ident && t[i].upper == QLatin1String(word);
}

QString identAt(const std::vector<SqlToken> &t, size_t i)
{
    if (i >= t.size() || (t[i].kind != SqlToken::Ident && t[i].kind != SqlToken::QuotedIdent))
        fail(QStringLiteral("ORA-00903: invalid name in DDL near: %1").arg(tokensText(t, i, std::min(t.size(), i + 3))));
    return t[i].kind == SqlToken::Ident ? t[i].upper : t[i].text;
}

// [schema.]name at i; advances i.
std::pair<QString, QString> qualifiedName(const std::vector<SqlToken> &t, size_t &i, const QString &defSchema)
{
    QString a = identAt(t, i++);
    if (i < t.size() && t[i].kind == SqlToken::Dot) {
        ++i;
        QString b = identAt(t, i++);
        return {a, b};
    }
    return {defSchema, a};
}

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

struct ColumnDef {
    ColumnInfo info;
    QString sqlite;  // column definition for SQLite
    bool primaryKey = false;
    bool unique = false;
};

ColumnDef parseColumnDef(const std::vector<SqlToken> &t, size_t b, size_t e, const AdapterCatalog &cat)
{
    ColumnDef d;
    size_t i = b;
    d.info.name = identAt(t, i++);
    if (i >= e)
        fail(QStringLiteral("ORA-00902: invalid datatype (column %1)").arg(d.info.name));
    QString type = identAt(t, i++);
    if (type == QLatin1String("LONG") && tokIs(t, i, "RAW")) {
        type = QStringLiteral("LONG RAW");
        ++i;
    } else if (type == QLatin1String("DOUBLE") && tokIs(t, i, "PRECISION")) {
        type = QStringLiteral("FLOAT");
        ++i;
    }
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
    if (type == QLatin1String("NUMBER") || type == QLatin1String("NUMERIC") || type == QLatin1String("DECIMAL")) {
        c.dataType = QStringLiteral("NUMBER");
        c.length = 22;
        c.precision = args.value(0, -1);
        c.scale = args.size() > 1 ? args[1] : (args.isEmpty() ? -1 : 0);
        decl = QStringLiteral("NUMBER");
    } else if (type == QLatin1String("INTEGER") || type == QLatin1String("INT") || type == QLatin1String("SMALLINT")) {
        c.dataType = QStringLiteral("NUMBER");  // Oracle keeps INTEGER as NUMBER(*,0)
        c.length = 22;
        c.scale = 0;
        decl = QStringLiteral("NUMBER");
    } else if (type == QLatin1String("FLOAT") || type == QLatin1String("REAL")) {
        c.dataType = QStringLiteral("FLOAT");
        c.length = 22;
        c.precision = args.value(0, 126);
        decl = QStringLiteral("NUMBER");
    } else if (type == QLatin1String("VARCHAR2") || type == QLatin1String("VARCHAR") || type == QLatin1String("NVARCHAR2")) {
        if (args.isEmpty())
            fail(QStringLiteral("ORA-00906: missing left parenthesis (length of %1)").arg(c.name));
        c.dataType = QStringLiteral("VARCHAR2");
        c.length = args[0];
        decl = QStringLiteral("VARCHAR2");
    } else if (type == QLatin1String("CHAR") || type == QLatin1String("NCHAR")) {
        c.dataType = QStringLiteral("CHAR");
        c.length = args.value(0, 1);
        decl = QStringLiteral("CHAR");
    } else if (type == QLatin1String("DATE") || type == QLatin1String("TIMESTAMP")) {
        c.dataType = QStringLiteral("DATE");
        c.length = 7;
        decl = QStringLiteral("DATE");
    } else if (type == QLatin1String("CLOB") || type == QLatin1String("NCLOB")) {
        c.dataType = QStringLiteral("CLOB");
        c.length = 4000;
        decl = QStringLiteral("CLOB");
    } else if (type == QLatin1String("LONG")) {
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
    QString extra;
    while (i < e) {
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
            extra += QStringLiteral(" DEFAULT (") + expr + QLatin1Char(')');
            i = k;
        } else if (tokIs(t, i, "NOT") && tokIs(t, i + 1, "NULL")) {
            c.nullable = false;
            i += 2;
        } else if (tokIs(t, i, "NULL")) {
            ++i;
        } else if (tokIs(t, i, "PRIMARY") && tokIs(t, i + 1, "KEY")) {
            d.primaryKey = true;
            c.nullable = false;
            i += 2;
        } else if (tokIs(t, i, "UNIQUE")) {
            d.unique = true;
            ++i;
        } else if (tokIs(t, i, "CONSTRAINT")) {
            i += 2;
        } else if (tokIs(t, i, "CHECK") || tokIs(t, i, "REFERENCES")) {
            // Checks and references are not kept by the embedded database.
            ++i;
            while (i < e && t[i].kind != SqlToken::LParen)
                ++i;
            if (i < e)
                i = matchParen(t, i) + 1;
        } else if (tokIs(t, i, "ENABLE") || tokIs(t, i, "DISABLE") || tokIs(t, i, "BYTE") || tokIs(t, i, "CHAR")) {
            ++i;
        } else {
            fail(QStringLiteral("ZVT-00001: the embedded database cannot adapt \"%1\" in the definition of column %2")
                     .arg(tokensText(t, i, std::min(e, i + 2)), c.name));
        }
    }
    d.sqlite = quoteName(c.name) + QLatin1Char(' ') + decl + extra + (c.nullable ? QString() : QStringLiteral(" NOT NULL"));
    return d;
}

}  // namespace

void EmbeddedBackend::executeDdl(const QString &sql)
{
    // DDL commits what is pending, as in Oracle, and then itself.
    commit();
    std::vector<SqlToken> t = tokenize(sql);
    while (!t.empty() && t.back().kind == SqlToken::Semi)
        t.pop_back();
    QString touched;
    exec(QStringLiteral("BEGIN"));
    m_inTxn = true;
    try {
        size_t i = 1;
        if (tokIs(t, 0, "CREATE")) {
            if (tokIs(t, i, "OR") && tokIs(t, i + 1, "REPLACE"))
                i += 2;
            if (tokIs(t, i, "TABLE")) {
                size_t k = i + 1;
                touched = qualifiedName(t, k, m_login).first;
                ddlCreateTable(t, i + 1);
            } else if (tokIs(t, i, "INDEX") || (tokIs(t, i, "UNIQUE") && tokIs(t, i + 1, "INDEX"))) {
                const bool unique = tokIs(t, i, "UNIQUE");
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
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        m_inTxn = false;
        throw;
    }
    if (!touched.isEmpty())
        reloadSchema(touched);
    else {
        ++m_catalogGen;
        m_adaptCache.clear();
    }
}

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
    ensureAttached({s});
    QStringList defs;
    std::vector<ColumnInfo> cols;
    QStringList pk;
    for (auto [b, e] : splitTopCommas(t, i + 1, close)) {
        if (b == e)
            fail(QStringLiteral("ORA-00904: missing column definition in %1").arg(name));
        size_t k = b;
        if (tokIs(t, k, "CONSTRAINT"))
            k += 2;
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
        d.info.id = int(cols.size()) + 1;
        defs << d.sqlite;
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
        for (auto [idx, v] : {std::pair{5, c.length}, std::pair{6, c.precision}, std::pair{7, c.scale}}) {
            if (v < 0)
                sqlite3_bind_null(st, idx);
            else
                sqlite3_bind_int(st, idx, v);
        }
        sqlite3_bind_text(st, 8, c.nullable ? "Y" : "N", -1, SQLITE_STATIC);
        if (sqlite3_step(st) != SQLITE_DONE) {
            sqlite3_finalize(st);
            raise(s);
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

void EmbeddedBackend::ddlCreateIndex(const std::vector<SqlToken> &t, size_t i, bool unique)
{
    auto [s, name] = qualifiedName(t, i, m_login);
    if (!tokIs(t, i, "ON"))
        fail(QStringLiteral("ORA-00969: missing ON keyword"));
    ++i;
    auto [ts, tn] = qualifiedName(t, i, s);
    if (!table(ts, tn))
        fail(QStringLiteral("ORA-00942: table or view does not exist (%1.%2)").arg(ts, tn));
    if (i >= t.size() || t[i].kind != SqlToken::LParen)
        fail(QStringLiteral("ORA-00906: missing left parenthesis"));
    const size_t close = matchParen(t, i);
    QStringList cols;
    for (auto [b, e] : splitTopCommas(t, i + 1, close)) {
        QString c = quoteName(identAt(t, b));
        if (tokIs(t, b + 1, "DESC"))
            c += QStringLiteral(" DESC");
        cols << c;
    }
    ensureAttached({ts});
    exec(QStringLiteral("CREATE %1INDEX %2.%3 ON %4 (%5)")
             .arg(unique ? QStringLiteral("UNIQUE ") : QString(), dbName(ts), quoteName(name), quoteName(tn),
                  cols.join(QStringLiteral(", "))));
}

void EmbeddedBackend::ddlCreateSequence(const std::vector<SqlToken> &t, size_t i)
{
    auto [s, name] = qualifiedName(t, i, m_login);
    qint64 start = 1, inc = 1;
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
    if (inc == 0)
        fail(QStringLiteral("ORA-04002: INCREMENT must be a non-zero integer"));
    ensureAttached({s});
    exec(QStringLiteral("INSERT INTO %1.zvt_sequences VALUES(%2, %3, %4)")
             .arg(dbName(s), quoteLiteral(name))
             .arg(start - inc)
             .arg(inc));
}

void EmbeddedBackend::ddlDrop(const std::vector<SqlToken> &t)
{
    size_t i = 2;
    auto [s, name] = qualifiedName(t, i, m_login);
    if (!hasSchema(s))
        fail(QStringLiteral("ORA-01918: user '%1' does not exist").arg(s));
    ensureAttached({s});
    const QString db = dbName(s);
    if (tokIs(t, 1, "TABLE")) {
        if (!table(s, name))
            fail(QStringLiteral("ORA-00942: table or view does not exist (%1.%2)").arg(s, name));
        exec(QStringLiteral("DROP TABLE %1.%2").arg(db, quoteName(name)));
        exec(QStringLiteral("DELETE FROM %1.zvt_columns WHERE table_name=%2").arg(db, quoteLiteral(name)));
        exec(QStringLiteral("DELETE FROM %1.zvt_triggers WHERE table_name=%2").arg(db, quoteLiteral(name)));
    } else if (tokIs(t, 1, "SEQUENCE")) {
        exec(QStringLiteral("DELETE FROM %1.zvt_sequences WHERE sequence_name=%2").arg(db, quoteLiteral(name)));
        if (sqlite3_changes(m_db) == 0)
            fail(QStringLiteral("ORA-02289: sequence does not exist (%1.%2)").arg(s, name));
    } else if (tokIs(t, 1, "INDEX")) {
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
        items.push_back({i, t.size()});
    }
    ensureAttached({s});
    int id = int(info->columns.size());
    for (auto [b, e] : items) {
        ColumnDef d = parseColumnDef(t, b, e, *this);
        d.info.id = ++id;
        if (info->column(d.info.name))
            fail(QStringLiteral("ORA-01430: column being added already exists in table (%1)").arg(d.info.name));
        exec(QStringLiteral("ALTER TABLE %1.%2 ADD COLUMN %3").arg(dbName(s), quoteName(name), d.sqlite));
        const ColumnInfo &c = d.info;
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
    commit();
    SchemaState *s = schema(schemaName);
    if (!s || !s->triggerEnabled.contains(name)) {
        rescan();  // created since this session logged on?
        s = schema(schemaName);
    }
    if (!s || !s->triggerEnabled.contains(name))
        fail(QStringLiteral("ORA-04080: trigger '%1' does not exist").arg(schemaName + QLatin1Char('.') + name));
    ensureAttached({schemaName});
    exec(QStringLiteral("UPDATE %1.zvt_triggers SET enabled=%2 WHERE trigger_name=%3")
             .arg(dbName(schemaName))
             .arg(enable ? 1 : 0)
             .arg(quoteLiteral(name)));
    s->triggerEnabled.insert(name, enable);
    refreshDictionary();
}

void EmbeddedBackend::createTrigger(const QString &schemaName, const QString &nameIn, const QString &tableIn,
                                    const QString &timingEvent, const QString &body)
{
    const QString name = nameIn.toUpper();
    const QString tbl = tableIn.toUpper();
    if (!table(schemaName, tbl))
        fail(QStringLiteral("ORA-00942: table or view does not exist (%1.%2)").arg(schemaName, tbl));
    const QString ev = timingEvent.simplified().toUpper();
    commit();
    ensureAttached({schemaName});
    exec(QStringLiteral("BEGIN"));
    m_inTxn = true;
    try {
        // SQLite triggers have one event each; "INSERT OR UPDATE" becomes
        // one trigger per event, all switched by the same name.
        const QString timing = ev.section(QLatin1Char(' '), 0, 0);
        const QStringList events = ev.section(QLatin1Char(' '), 1).split(QStringLiteral(" OR "));
        int n = 0;
        for (const QString &event : events) {
            const QString sqliteName = events.size() == 1 ? name : name + QStringLiteral("__") + QString::number(++n);
            exec(QStringLiteral("CREATE TRIGGER %1.%2 %3 %4 ON %5 FOR EACH ROW WHEN zvt_trigger_on(%6, %7) BEGIN %8 END")
                     .arg(dbName(schemaName), quoteName(sqliteName), timing, event.trimmed(), quoteName(tbl),
                          quoteLiteral(schemaName), quoteLiteral(name), body));
        }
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
    reloadSchema(schemaName);
}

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
    const QString user = userIn.trimmed().toUpper();
    if (user.isEmpty() || !QRegularExpression(QStringLiteral("^[A-Z][A-Z0-9_$#]*$")).match(user).hasMatch())
        fail(QStringLiteral("ORA-00922: invalid user name '%1'").arg(userIn));
    if (password.isEmpty())
        fail(QStringLiteral("ORA-00988: missing or invalid password for %1").arg(user));
    if (!QDir().mkpath(installDir))
        fail(QStringLiteral("ORA-01034: cannot create the directory %1").arg(installDir));
    for (const QFileInfo &fi : QDir(installDir).entryInfoList(QDir::Files))
        if (fi.suffix().compare(QLatin1String("db"), Qt::CaseInsensitive) == 0 &&
            fi.completeBaseName().toUpper() == user)
            fail(QStringLiteral("ORA-01920: user name '%1' conflicts with another user or role name").arg(user));
    const QString path = QDir(installDir).filePath(user + QStringLiteral(".db"));
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(utf8(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close_v2(db);
        fail(QStringLiteral("ORA-01034: cannot create %1: %2").arg(path, msg));
    }
    char *err = nullptr;
    // WAL keeps one commit per written row cheap.
    int rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL;", nullptr, nullptr, &err);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, kCatalogDdl, nullptr, nullptr, &err);
    const QString msg = QString::fromUtf8(err ? err : "");
    sqlite3_free(err);
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK) {
        QFile::remove(path);
        fail(QStringLiteral("ORA-01034: cannot create %1: %2").arg(path, msg));
    }
    setAccountPassword(path, password);
}

void EmbeddedBackend::setAccountPassword(const QString &path, const QString &password)
{
    if (password.isEmpty())
        fail(QStringLiteral("ORA-00988: missing or invalid password"));
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(utf8(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        fail(QStringLiteral("ORA-01918: cannot open %1").arg(path));
    }
    sqlite3_busy_timeout(db, 10000);
    QByteArray saltBytes(16, Qt::Uninitialized);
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
    return std::make_unique<EmbeddedBackend>(installDir, user, password, true);
}

}  // namespace zvt::oracle
