// The SQL functions the embedded back end adds to SQLite: Oracle's functions as the adapted
// statements call them, the data rules of the columns, and the served schemas' routines. Each
// implementation is followed by its row of the function table.
#include "oracle/EmbeddedBackend.h"
#include "oracle/EmbeddedShared.h"

#include "oracle/Values.h"

#include <QDateTime>
#include <cmath>
#include <vector>
#include <cstring>
#include <sqlite3.h>

namespace zvt::oracle {

using namespace embedded;

namespace {

using SqlFunctionImpl = void(sqlite3_context *, int, sqlite3_value **);

// One row of the function table: the name a statement uses in Oracle (empty for the layer's
// own helpers that only adapted text calls), the name the adapted text calls, the numbers of
// arguments taken (-1: any), and the implementation.
struct SqlFunction {
    const char *oracleName;
    const char *sqliteName;
    // registerFunctions registers one SQLite function for each argument count from minArgs to
    // maxArgs. Rows with -1 and -1 register once, taking any count.
    int minArgs;
    int maxArgs;
    // Passed to SQLite as SQLITE_DETERMINISTIC, which lets SQLite reuse a result for equal
    // arguments within a statement.
    bool deterministic;
    SqlFunctionImpl *impl;
};

// A function-local static is built on first use. Rows defined as static objects in any file
// therefore find the table ready, whatever the order of initialization.
std::vector<SqlFunction> &sqlFunctionTable()
{
    static std::vector<SqlFunction> table;
    return table;
}

// Defined right after the implementation it names; enters the table as the program starts.
struct SqlFunctionRow {
    // Each namespace-scope SqlFunctionRow adds its row during static initialization.
    // registerFunctions reads the finished table later, for each connection.
    SqlFunctionRow(const char *oracleName, const char *sqliteName, int minArgs, int maxArgs, bool deterministic,
                   SqlFunctionImpl *impl)
    {
        sqlFunctionTable().push_back({oracleName, sqliteName, minArgs, maxArgs, deterministic, impl});
    }
};

QString sqliteText(sqlite3_value *v)
{
    // sqlite3_value_text is called before sqlite3_value_bytes so the length matches the UTF-8
    // form. NULL gives a null QString.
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
    // SQLITE_TRANSIENT makes SQLite copy b, which dies when the function returns.
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

void resultError(sqlite3_context *ctx, const QString &msg)
{
    const QByteArray b = msg.toUtf8();
    // The message length is given in UTF-8 bytes.
    sqlite3_result_error(ctx, b.constData(), int(b.size()));
}

// True if any of the first argc arguments is SQL NULL. Most string functions then return NULL.
bool anyNull(int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

// The user data is the backend passed as this in registerFunctions.
EmbeddedBackend *backendOf(sqlite3_context *ctx) { return static_cast<EmbeddedBackend *>(sqlite3_user_data(ctx)); }

// Number of characters in UTF-8 text.
int utf8Chars(const unsigned char *s, int bytes)
{
    // Counts every byte that is not a continuation byte (10xxxxxx). For example, the two bytes C3
    // 84 of one accented letter count as 1.
    int n = 0;
    for (int i = 0; i < bytes; ++i)
        if ((s[i] & 0xC0) != 0x80)
            ++n;
    return n;
}

double pow10(int e)
{
    // Multiplies by 10 e times; an e of zero or less gives 1.
    double r = 1;
    for (int i = 0; i < e; ++i)
        r *= 10;
    return r;
}

}  // namespace

namespace embedded {

// The data rule of a column, applied to every value an INSERT or UPDATE writes into it:
// Oracle's conversions and checks. The SQL function zvt_conv applies it inside a statement, a
// statement's cursor to a variable bound straight into a column.
RuleOutput applyColumnRule(const ColumnRule &r, const RuleInput &in)
{
    const ColumnInfo &c = r.column;
    const int vt = in.type;
    // These helpers build the few forms of RuleOutput that the branches return.
    auto error = [](const QString &message) {
        RuleOutput o;
        o.kind = RuleOutput::Error;
        o.error = message;
        return o;
    };
    auto kind = [](RuleOutput::Kind k) {
        RuleOutput o;
        o.kind = k;
        return o;
    };
    auto integer = [](sqlite3_int64 i) {
        RuleOutput o;
        o.kind = RuleOutput::Int;
        o.i = i;
        return o;
    };
    auto textOut = [](QByteArray t) {
        RuleOutput o;
        o.kind = t.isEmpty() ? RuleOutput::Null : RuleOutput::Text;  // empty text is NULL
        o.text = std::move(t);
        return o;
    };
    auto inText = [&in] { return in.text ? QString::fromUtf8(reinterpret_cast<const char *>(in.text), in.bytes) : QString(); };
    // NULL passes every rule, and NOT NULL is not checked here.
    if (vt == SQLITE_NULL)
        return kind(RuleOutput::Null);
    // Named only when a message needs it.
    auto where = [&r, &c] { return QStringLiteral("\"%1\".\"%2\".\"%3\"").arg(r.schema, r.table, c.name); };
    // Number path. The value becomes the double d, and integer inputs are also kept exactly in iv.
    if (r.kind == ColumnRule::Number || r.kind == ColumnRule::Float) {
        double d = 0;
        bool isInt = false;
        sqlite3_int64 iv = 0;
        if (vt == SQLITE_INTEGER) {
            iv = in.i;
            isInt = true;
            d = double(iv);
        } else if (vt == SQLITE_FLOAT) {
            d = in.d;
        } else if (vt == SQLITE_TEXT) {
            const QString s = inText();
            // Blank text becomes NULL, as Oracle treats an empty string.
            if (s.trimmed().isEmpty())
                return kind(RuleOutput::Null);
            // Text in the stored date form is refused for a numeric column.
            if (isIsoText(s)) {
                return error(QStringLiteral("ORA-00932: inconsistent datatypes: expected NUMBER got DATE (column %1)").arg(where()));
            }
            bool whole = false;
            // Trying toLongLong before parseNumber keeps a value such as 9007199254740993 exact,
            // where a double would round it.
            const qint64 exact = s.trimmed().toLongLong(&whole);
            if (whole) {  // integers beyond 2^53 keep every digit
                iv = exact;
                isInt = true;
                d = double(iv);
            } else if (!parseNumber(s, d)) {
                return error(QStringLiteral("ORA-01722: invalid number (column %1, value '%2')").arg(where(), s));
            }
        } else {
            return error(QStringLiteral("ORA-00932: inconsistent datatypes: expected NUMBER (column %1)").arg(where()));
        }
        // Only non-integers are rounded to the scale, with the scale capped at 30. For example,
        // NUMBER(10,2) turns 3.14159 into round(314.159) / 100 = 3.14.
        if (c.scale >= 0 && !isInt) {
            const double f = pow10(std::min(c.scale, 30));
            d = std::round(d * f) / f;
        }
        if (c.precision > 0 && r.kind == ColumnRule::Number) {
            // Allowed whole digits are the precision minus the scale. For example, NUMBER(5,2)
            // accepts |d| < 10^3, so 999.99 passes and 1000 fails. A negative scale counts as 0.
            const int intDigits = c.precision - std::max(c.scale, 0);
            if (std::fabs(d) >= pow10(std::max(intDigits, 0))) {
                return error(QStringLiteral("ORA-01438: value larger than specified precision allowed for this column (column %1)").arg(where()));
            }
        }
        if (isInt)
            return integer(iv);
        // Whole-valued doubles below 9e18, which is under the int64 limit, are stored as integers.
        // For example, 12.0 becomes 12.
        if (d == std::floor(d) && std::fabs(d) < 9.0e18)
            return integer(sqlite3_int64(d));
        RuleOutput o;
        o.kind = RuleOutput::Real;
        o.d = d;
        return o;
    }
    // Text path. Lengths are counted in characters, and NULL for empty text follows Oracle.
    if (r.kind == ColumnRule::Varchar || r.kind == ColumnRule::Char) {
        QByteArray text;
        if (vt == SQLITE_TEXT) {
            const unsigned char *t = in.text;
            const int bytes = in.bytes;
            if (bytes == 0)
                return kind(RuleOutput::Null);
            // in.chars is used when the caller already knows it, that is when it is 0 or more;
            // otherwise the characters are counted here.
            const int chars = in.chars >= 0 ? in.chars : utf8Chars(t, bytes);
            if (chars > c.length) {
                return error(QStringLiteral("ORA-12899: value too large for column %1 (actual: %2, maximum: %3)")
                                     .arg(where())
                                     .arg(chars)
                                     .arg(c.length));
            }
            // VARCHAR2 values and full-length CHAR values pass unchanged. A shorter CHAR is padded
            // with blanks; for example, 'ab' in CHAR(5) becomes 'ab' plus three blanks.
            if (r.kind == ColumnRule::Varchar || chars == c.length)
                return kind(RuleOutput::Same);
            text = QByteArray(reinterpret_cast<const char *>(t), bytes);
            text.append(QByteArray(c.length - chars, ' '));
        } else if (vt == SQLITE_INTEGER || vt == SQLITE_FLOAT) {
            // A number written into a text column becomes its decimal text. Its length is counted
            // in bytes, which equals characters for digit text.
            text = (vt == SQLITE_INTEGER ? QString::number(in.i) : numberText(in.d)).toUtf8();
            if (text.size() > c.length) {
                return error(QStringLiteral("ORA-12899: value too large for column %1 (actual: %2, maximum: %3)")
                                     .arg(where())
                                     .arg(text.size())
                                     .arg(c.length));
            }
            if (r.kind == ColumnRule::Char)
                text.append(QByteArray(c.length - int(text.size()), ' '));
        } else {
            return error(QStringLiteral("ORA-00932: inconsistent datatypes (column %1)").arg(where()));
        }
        RuleOutput o;
        o.kind = RuleOutput::Text;
        o.text = std::move(text);
        return o;
    }
    if (r.kind == ColumnRule::Date) {
        if (vt != SQLITE_TEXT) {
            return error(QStringLiteral("ORA-00932: inconsistent datatypes: expected DATE got NUMBER (column %1)").arg(where()));
        }
        // The stored form passes as it is (checked on the bytes).
        if (in.bytes == 19) {
            const unsigned char *b = in.text;
            bool iso = true;
            for (int k = 0; k < 19 && iso; ++k) {
                // The stored form is YYYY-MM-DD HH:MM:SS. Positions 4 and 7 hold '-', 10 holds a
                // space, 13 and 16 hold ':', and every other position holds a digit.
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
                // The fields are range-checked against the real month length, so a day 30 in month
                // 02 takes the full parse below and gets its error there.
                if (y >= 1 && mo >= 1 && mo <= 12 && dd >= 1 && dd <= QDate(y, mo, 1).daysInMonth() &&
                    num(11, 2) < 24 && num(14, 2) < 60 && num(17, 2) < 60)
                    return kind(RuleOutput::Same);
            }
        }
        // Any other text is parsed as a date and rewritten in the stored form. A parse error gets
        // the column name appended.
        const QString s = inText();
        try {
            return textOut(isoText(parseDateText(s)).toUtf8());
        } catch (const EOracleError &e) {
            return error(e.Message() + QStringLiteral(" (column ") + where() + QLatin1Char(')'));
        }
    }
    // Numbers written into a plain text column become text, and every other pairing passes
    // unchanged.
    if (r.kind == ColumnRule::Text && (vt == SQLITE_INTEGER || vt == SQLITE_FLOAT))
        return textOut((vt == SQLITE_INTEGER ? QString::number(in.i) : numberText(in.d)).toUtf8());
    return kind(RuleOutput::Same);
}

}  // namespace embedded

namespace {

void fnConv(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    EmbeddedBackend *be = backendOf(ctx);
    // argv[1] is the rule index. An index outside the backend's rules returns the value unchanged.
    const int ruleIdx = sqlite3_value_int(argv[1]);
    sqlite3_value *v = argv[0];
    if (ruleIdx < 0 || ruleIdx >= be->ruleCount()) {
        sqlite3_result_value(ctx, v);
        return;
    }
    RuleInput in;
    in.type = sqlite3_value_type(v);
    if (in.type == SQLITE_INTEGER) {
        in.i = sqlite3_value_int64(v);
    } else if (in.type == SQLITE_FLOAT) {
        in.d = sqlite3_value_double(v);
    } else if (in.type == SQLITE_TEXT) {
        in.text = sqlite3_value_text(v);
        in.bytes = sqlite3_value_bytes(v);
    }
    const RuleOutput out = applyColumnRule(be->rule(ruleIdx), in);
    switch (out.kind) {
    case RuleOutput::Same:
        // Same returns the original value, keeping its SQLite type and bytes.
        sqlite3_result_value(ctx, v);
        break;
    case RuleOutput::Null:
        sqlite3_result_null(ctx);
        break;
    case RuleOutput::Int:
        sqlite3_result_int64(ctx, out.i);
        break;
    case RuleOutput::Real:
        sqlite3_result_double(ctx, out.d);
        break;
    case RuleOutput::Text:
        // SQLITE_TRANSIENT is needed because out ends with this call.
        sqlite3_result_text(ctx, out.text.constData(), int(out.text.size()), SQLITE_TRANSIENT);
        break;
    case RuleOutput::Error:
        resultError(ctx, out.error);
        break;
    }
}
// An empty Oracle name marks a helper that only adapted text calls.
const SqlFunctionRow convRow{"", "zvt_conv", 2, 2, true, fnConv};

void fnSysdate(sqlite3_context *ctx, int, sqlite3_value **)
{
    // Uses the local clock time, written in the stored date form.
    const QDateTime now = QDateTime::currentDateTime();
    resultText(ctx, isoText(makeDateTime(now.date(), now.time())));
}
const SqlFunctionRow sysdateRow{"SYSDATE", "zvt_sysdate", 0, 0, false, fnSysdate};

// Interprets a value as a date: the stored form, or text in the program's form.
bool valueDate(sqlite3_value *v, QDateTime &out)
{
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return false;
    const QString s = sqliteText(v);
    out = fromIsoText(s);
    return out.isValid();
}

// TO_DATE of a whole, valid "DD.MM.YYYY" or "DD.MM.YYYY HH:MI:SS" in the program's own formats,
// as every written DATE of a transfer row is: straight to the stored form, without building a
// date-time. Anything else (other formats, short or odd texts, invalid dates) takes the full
// path with its messages.
bool programDateToStored(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT)
        return false;
    const int n = sqlite3_value_bytes(argv[0]);
    // Only 10-byte (date) and 19-byte (date and time) texts can take this path.
    if (n != 10 && n != 19)
        return false;
    // A given format must be exactly one of the two program formats. A 19-byte text needs the
    // format with time, and without a format only the 10-byte form qualifies.
    if (argc > 1) {
        if (sqlite3_value_type(argv[1]) != SQLITE_TEXT)
            return false;
        const char *f = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
        const int fn = sqlite3_value_bytes(argv[1]);
        const bool withTime = fn == 21 && std::memcmp(f, "DD.MM.YYYY HH24:MI:SS", 21) == 0;
        if (!withTime && !(fn == 10 && std::memcmp(f, "DD.MM.YYYY", 10) == 0))
            return false;
        if (n == 19 && !withTime)
            return false;
    } else if (n == 19) {
        return false;
    }
    const char *t = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    auto digits = [&](int at, int count, int &out) {
        out = 0;
        for (int i = at; i < at + count; ++i) {
            if (t[i] < '0' || t[i] > '9')
                return false;
            out = out * 10 + (t[i] - '0');
        }
        return true;
    };
    int day, month, year, hour = 0, minute = 0, second = 0;
    if (!digits(0, 2, day) || t[2] != '.' || !digits(3, 2, month) || t[5] != '.' || !digits(6, 4, year))
        return false;
    if (n == 19 && (t[10] != ' ' || !digits(11, 2, hour) || t[13] != ':' || !digits(14, 2, minute) || t[16] != ':' ||
                    !digits(17, 2, second)))
        return false;
    // The same range checks as in applyColumnRule. A text that fails them takes the full path with
    // its messages.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > QDate(year, month, 1).daysInMonth() || hour > 23 ||
        minute > 59 || second > 59)
        return false;
    // Day bytes 0–1, month bytes 3–4 and year bytes 6–9 move to positions 8, 5 and 0 of the stored
    // form.
    char out[19];
    std::memcpy(out, t + 6, 4);
    out[4] = '-';
    std::memcpy(out + 5, t + 3, 2);
    out[7] = '-';
    std::memcpy(out + 8, t, 2);
    // The time part, including its leading space, is copied from byte 10; without one the time is
    // midnight.
    if (n == 19)
        std::memcpy(out + 10, t + 10, 9);
    else
        std::memcpy(out + 10, " 00:00:00", 9);
    // SQLITE_TRANSIENT copies the stack buffer before it ends.
    sqlite3_result_text(ctx, out, 19, SQLITE_TRANSIENT);
    return true;
}

void fnToDate(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // The fast path has already set the result when it returns true.
    if (programDateToStored(ctx, argc, argv))
        return;
    QDateTime dt;
    // Text already in the stored form is written back through isoText.
    if (valueDate(argv[0], dt)) {
        resultText(ctx, isoText(dt));
        return;
    }
    const QString text = sqliteText(argv[0]);
    // Empty text gives NULL before any format is applied.
    if (text.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    try {
        // DD.MM.YYYY is the format when none is given.
        const QString fmt = argc > 1 ? sqliteText(argv[1]) : QStringLiteral("DD.MM.YYYY");
        resultText(ctx, isoText(toDate(text, fmt)));
    } catch (const EOracleError &e) {
        resultError(ctx, e.Message());
    }
}
const SqlFunctionRow toDateRow{"TO_DATE", "zvt_to_date", 1, 2, true, fnToDate};

// Text compared with a DATE column: the stored form, or a date as the
// program writes it ("DD.MM.YYYY[ HH24:MI[:SS]]").
void fnDateText(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const int t = sqlite3_value_type(argv[0]);
    if (t == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // A number compared with a DATE column is a type error, as in Oracle.
    if (t != SQLITE_TEXT) {
        resultError(ctx, QStringLiteral("ORA-00932: inconsistent datatypes: expected DATE got NUMBER"));
        return;
    }
    QDateTime dt;
    // Valid stored-form text passes unchanged.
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
const SqlFunctionRow dateTextRow{"", "zvt_date_text", 1, 1, true, fnDateText};

void fnToChar(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    sqlite3_value *v = argv[0];
    // Numbers become their text and any format argument is ignored.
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
            // A date is formatted with the given format, or with DD.MM.YYYY when the format is
            // missing or NULL.
            resultText(ctx, argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL
                                ? toCharDate(dt, sqliteText(argv[1]))
                                : toCharDate(dt, QStringLiteral("DD.MM.YYYY")));
        } catch (const EOracleError &e) {
            resultError(ctx, e.Message());
        }
        return;
    }
    // Text that is not a date is returned as it is.
    sqlite3_result_value(ctx, v);
}
const SqlFunctionRow toCharRow{"TO_CHAR", "zvt_to_char", 1, 2, true, fnToChar};

void fnToNumber(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_value *v = argv[0];
    const int t = sqlite3_value_type(v);
    // NULL and numbers pass unchanged.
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
    // Whole results below 9e18 come back as integers, for the same reason as in applyColumnRule.
    if (d == std::floor(d) && std::fabs(d) < 9.0e18)
        sqlite3_result_int64(ctx, sqlite3_int64(d));
    else
        sqlite3_result_double(ctx, d);
}
const SqlFunctionRow toNumberRow{"TO_NUMBER", "zvt_to_number", 1, 1, true, fnToNumber};

// Numbers are turned into their text form so the string functions can work on any value.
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
    // mode 0 trims only the right, 1 only the left, and 2 both. set is a set of characters, not a
    // substring; for example, RTRIM('xxaxx', 'x') gives 'xxa'.
    if (mode != 1)
        while (e > b && set.contains(s.at(e - 1)))
            --e;
    if (mode != 0)
        while (b < e && set.contains(s.at(b)))
            ++b;
    resultText(ctx, s.mid(b, e - b));  // all blanks give NULL, as in Oracle
}
void fnRtrim(sqlite3_context *c, int n, sqlite3_value **a) { fnTrim(c, n, a, 0); }
const SqlFunctionRow rtrimRow{"RTRIM", "zvt_rtrim", 1, 2, true, fnRtrim};
void fnLtrim(sqlite3_context *c, int n, sqlite3_value **a) { fnTrim(c, n, a, 1); }
const SqlFunctionRow ltrimRow{"LTRIM", "zvt_ltrim", 1, 2, true, fnLtrim};
void fnBtrim(sqlite3_context *c, int n, sqlite3_value **a) { fnTrim(c, n, a, 2); }
// TRIM is registered with one argument only and removes blanks at both ends.
const SqlFunctionRow btrimRow{"TRIM", "zvt_trim", 1, 1, true, fnBtrim};

void fnUpper(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, valueAsText(argv[0]).toUpper());
}
const SqlFunctionRow upperRow{"UPPER", "zvt_upper", 1, 1, true, fnUpper};
void fnLower(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, valueAsText(argv[0]).toLower());
}
const SqlFunctionRow lowerRow{"LOWER", "zvt_lower", 1, 1, true, fnLower};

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
    // A start position of 0 or an occurrence below 1 gives 0.
    if (pos == 0 || occ < 1) {
        sqlite3_result_int64(ctx, 0);
        return;
    }
    qsizetype found = -1;
    // Searches forward from pos - 1. Each later search starts one past the previous match, so
    // overlapping matches count; for example, INSTR('aaa', 'aa', 1, 2) gives 2.
    if (pos > 0) {
        qsizetype from = pos - 1;
        for (qint64 k = 0; k < occ; ++k) {
            found = s.indexOf(sub, from);
            if (found < 0)
                break;
            from = found + 1;
        }
    } else {
        // A negative pos starts at s.size() + pos and searches backwards, so -1 starts at the last
        // character.
        qsizetype from = s.size() + pos;
        for (qint64 k = 0; k < occ && from >= 0; ++k) {
            found = s.lastIndexOf(sub, from);
            if (found < 0)
                break;
            from = found - 1;
        }
    }
    // Positions are 1-based, and no match gives 0.
    sqlite3_result_int64(ctx, found < 0 ? 0 : found + 1);
}
const SqlFunctionRow instrRow{"INSTR", "zvt_instr", 2, 4, true, fnInstr};

void fnSubstr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = valueAsText(argv[0]);
    qint64 pos = sqlite3_value_int64(argv[1]);
    // Position 0 counts as 1, and a negative position counts from the end. For example,
    // SUBSTR('abcdef', -2) gives pos 6 - 2 + 1 = 5, which is 'ef'.
    if (pos == 0)
        pos = 1;
    if (pos < 0)
        pos = s.size() + pos + 1;
    if (pos < 1 || pos > s.size()) {
        sqlite3_result_null(ctx);
        return;
    }
    // Without a length the rest of the string is taken. mid stops at the end of the string.
    qint64 len = argc > 2 ? sqlite3_value_int64(argv[2]) : s.size();
    if (len < 1) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, s.mid(pos - 1, len));
}
const SqlFunctionRow substrRow{"SUBSTR", "zvt_substr", 2, 3, true, fnSubstr};

void fnLength(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = valueAsText(argv[0]);
    // The count is in UTF-16 code units of the QString. Empty text gives NULL.
    if (s.isEmpty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_int64(ctx, s.size());
}
const SqlFunctionRow lengthRow{"LENGTH", "zvt_length", 1, 1, true, fnLength};

void fnReplace(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QString s = valueAsText(argv[0]);
    const QString from = valueAsText(argv[1]);
    const QString to = argc > 2 ? valueAsText(argv[2]) : QString();
    // An empty or NULL search string leaves s as it is. Without a third argument every match is
    // removed.
    if (!from.isEmpty())
        s.replace(from, to);
    resultText(ctx, s);
}
const SqlFunctionRow replaceRow{"REPLACE", "zvt_replace", 2, 3, true, fnReplace};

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
    // A string already at least n long is cut to n characters.
    if (s.size() >= n) {
        resultText(ctx, s.left(n));
        return;
    }
    QString fill;
    // The pad text is repeated, then cut to the missing length; for example, LPAD('7', 3, '0')
    // gives '007'.
    while (fill.size() < n - s.size())
        fill += pad;
    fill.truncate(n - s.size());
    resultText(ctx, left ? fill + s : s + fill);
}
void fnLpad(sqlite3_context *c, int n, sqlite3_value **a) { fnPad(c, n, a, true); }
const SqlFunctionRow lpadRow{"LPAD", "zvt_lpad", 2, 3, true, fnLpad};
void fnRpad(sqlite3_context *c, int n, sqlite3_value **a) { fnPad(c, n, a, false); }
const SqlFunctionRow rpadRow{"RPAD", "zvt_rpad", 2, 3, true, fnRpad};

// trunc(n, d) and round(n, d) on a number: cuts or rounds to d decimals (0 when not given) and
// gives an integer when no decimals remain.
template <typename Cut>
void resultToDigits(sqlite3_context *ctx, int argc, sqlite3_value **argv, Cut cut)
{
    // The factor uses the digit count clamped to 0–30, so a negative count works like 0.
    const int digits = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    const double f = pow10(std::max(0, std::min(digits, 30)));
    const double d = cut(sqlite3_value_double(argv[0]) * f) / f;
    // With no decimals left the result is an integer. For example, TRUNC(7.9) gives 7.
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
        // A date is cut to midnight of its day.
        resultText(ctx, isoText(makeDateTime(dt.date(), QTime(0, 0))));
        return;
    }
    resultToDigits(ctx, argc, argv, [](double x) { return std::trunc(x); });
}
const SqlFunctionRow truncRow{"TRUNC", "zvt_trunc", 1, 2, true, fnTrunc};

void fnRound(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    sqlite3_value *v = argv[0];
    const int t = sqlite3_value_type(v);
    if (t == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // An integer with no digits argument, or with 0 or more digits, is already rounded and passes
    // unchanged.
    if (t == SQLITE_INTEGER && (argc < 2 || sqlite3_value_int(argv[1]) >= 0)) {
        sqlite3_result_value(ctx, v);
        return;
    }
    resultToDigits(ctx, argc, argv, [](double x) { return std::round(x); });
}
const SqlFunctionRow roundRow{"ROUND", "zvt_round", 1, 2, true, fnRound};

// Returns empty text rather than NULL, so it does not go through resultText.
void fnEmptyClob(sqlite3_context *ctx, int, sqlite3_value **) { sqlite3_result_text(ctx, "", 0, SQLITE_STATIC); }
const SqlFunctionRow emptyClobRow{"EMPTY_CLOB", "zvt_empty_clob", 0, 0, true, fnEmptyClob};

void fnGetSequence(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // Registered for any argument count, so this function checks that it got exactly two itself.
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
const SqlFunctionRow getSequenceRow{"GETSEQUENCE", "zvt_getsequence", -1, -1, false, fnGetSequence};

// The argument is ignored; the result is the backend's user.
void fnGetUser(sqlite3_context *ctx, int, sqlite3_value **) { resultText(ctx, backendOf(ctx)->user()); }
const SqlFunctionRow getUserRow{"PCKLOGPARAM.GETUSER", "zvt_getuser", 1, 1, false, fnGetUser};

void fnInitParam(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    EmbeddedBackend *be = backendOf(ctx);
    // An unknown schema stores nothing. The result is NULL either way.
    if (SchemaState *s = be->schema(sqliteText(argv[0])))
        s->initParam = argc > 1 ? valueAsText(argv[1]) : QString();
    sqlite3_result_null(ctx);
}
const SqlFunctionRow initParamRow{"PCKLOGPARAM.INITPARAM", "zvt_initparam", -1, -1, false, fnInitParam};

void fnActivateLargeRb(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc != 3) {
        resultError(ctx, QStringLiteral("ORA-06553: PLS-306: wrong number or types of arguments in call to 'ACTIVATELARGERB'"));
        return;
    }
    // The state is compared case-insensitively and only ONLINE or OFFLINE is accepted.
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
const SqlFunctionRow activateLargeRbRow{"ACTIVATELARGERB", "zvt_activatelargerb", -1, -1, false, fnActivateLargeRb};

void fnSequence(sqlite3_context *ctx, sqlite3_value **argv, bool next)
{
    try {
        // Both arguments are passed as text to sequenceValue, which adds NEXTVAL or CURRVAL
        // meaning through next. Its Oracle error becomes the SQL error.
        sqlite3_result_int64(ctx, backendOf(ctx)->sequenceValue(sqliteText(argv[0]), sqliteText(argv[1]), next));
    } catch (const EOracleError &e) {
        resultError(ctx, e.Message());
    }
}
void fnNextval(sqlite3_context *c, int, sqlite3_value **a) { fnSequence(c, a, true); }
const SqlFunctionRow nextvalRow{"NEXTVAL", "zvt_nextval", 2, 2, false, fnNextval};
void fnCurrval(sqlite3_context *c, int, sqlite3_value **a) { fnSequence(c, a, false); }
const SqlFunctionRow currvalRow{"CURRVAL", "zvt_currval", 2, 2, false, fnCurrval};

void fnTriggerOn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // Called from the WHEN clause of every trigger made by createTrigger. A result of 0 skips the
    // trigger body.
    sqlite3_result_int(ctx, backendOf(ctx)->triggerEnabled(sqliteText(argv[0]), sqliteText(argv[1])) ? 1 : 0);
}
const SqlFunctionRow triggerOnRow{"", "zvt_trigger_on", 2, 2, false, fnTriggerOn};

// LIKE as Oracle has it: case-sensitive, "%" and "_", optional escape.
bool likeMatch(const QString &p, int pi, const QString &s, int si, QChar esc, bool hasEsc, int depth)
{
    // Recursion deeper than 1000 '%' levels counts as no match.
    if (depth > 1000)
        return false;
    while (pi < p.size()) {
        QChar c = p.at(pi);
        // An escape character followed by another character matches that character literally. A
        // trailing escape is read as a plain character.
        if (hasEsc && c == esc && pi + 1 < p.size()) {
            if (si >= s.size() || s.at(si) != p.at(pi + 1))
                return false;
            pi += 2;
            ++si;
            continue;
        }
        if (c == QLatin1Char('%')) {
            // A run of '%' counts as one, and a '%' at the end of the pattern matches the rest of
            // the text.
            while (pi < p.size() && p.at(pi) == QLatin1Char('%'))
                ++pi;
            if (pi == p.size())
                return true;
            // Tries every split point up to and including the end of the text.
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
    // The pattern matches only if the whole text has been used.
    return si == s.size();
}

void fnLike(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    // SQLite calls like(Y, X) for X LIKE Y, so the pattern comes first. Registering "like"
    // replaces SQLite's own LIKE operator on this connection.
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
// Defined with two and three arguments to cover LIKE and LIKE ... ESCAPE.
const SqlFunctionRow likeRow{"LIKE", "like", 2, 3, true, fnLike};

}  // namespace

void EmbeddedBackend::registerFunctions(sqlite3 *db)
{
    // Runs once per connection; this becomes the user data that backendOf reads back.
    for (const SqlFunction &f : sqlFunctionTable()) {
        // Each Oracle function becomes one SQLite function per allowed argument count. Any
        // registration failure is raised at once.
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        for (int args = f.minArgs; args <= f.maxArgs; ++args)
            if (sqlite3_create_function_v2(db, f.sqliteName, args, flags, this, f.impl, nullptr, nullptr, nullptr) !=
                SQLITE_OK)
                raise();
    }
}

}  // namespace zvt::oracle
