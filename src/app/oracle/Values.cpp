// Oracle's conversions between text, numbers and dates.
#include "oracle/Values.h"

#include "formats/DateText.h"

#include <ctime>

#include <QDate>
#include <QTime>
#include <cmath>
#include <limits>

namespace zvt::oracle {

namespace {

// Throws EOracleError with `msg`. Being [[noreturn]] lets callers such as variantDate and the
// otDate branch of convertToType end on a call to fail without a return statement.
[[noreturn]] void fail(const QString &msg) { throw EOracleError(msg); }

// Appends the variable's name only when one is given, e.g. "ORA-01722: invalid number (variable
// X)". An empty name leaves the message as it is.
QString forVariable(const QString &msg, const QString &name)
{
    return name.isEmpty() ? msg : msg + QStringLiteral(" (variable ") + name + QLatin1Char(')');
}

// Rounds half away from zero, as Oracle rounds a number into an integer.
bool roundToInt64(double v, qint64 &out)
{
    if (!std::isfinite(v))
        return false;
    // std::round rounds halves away from zero (2.5 gives 3, -2.5 gives -3). The bounds are ±2^63:
    // -2^63 is representable and kept, while 2^63 and above would overflow the cast and are
    // refused.
    double r = std::round(v);
    if (r < -9.2233720368547758e18 || r >= 9.2233720368547758e18)
        return false;
    out = static_cast<qint64>(r);
    return true;
}

// The date format elements parseFormat recognizes. Only Literal carries text, in
// FormatItem::literal.
enum class Elem { Literal, Year4, Year3, Year2, RR, Month, MonthName, Day, Hour24, Hour12, Minute, Second, AmPm };

struct FormatItem {
    Elem kind;
    QString literal;
};

// Matches an upper-cased copy so elements are case-insensitive. Quoted literals are cut from the
// original `format`, so they keep their case. Longer elements are tested before their prefixes
// (YYYY before YYY before YY, HH24 and HH12 before HH). For example, "DD.MM.YYYY HH24:MI" gives
// Day, ".", Month, ".", Year4, " ", Hour24, ":", Minute.
std::vector<FormatItem> parseFormat(const QString &format)
{
    std::vector<FormatItem> items;
    const QString f = format.toUpper();
    int i = 0;
    auto starts = [&](const char *s) { return f.mid(i).startsWith(QLatin1String(s)); };
    while (i < f.size()) {
        const QChar c = f.at(i);
        if (c == QLatin1Char('"')) {
            // A quote without its closing quote fails the same way as an unknown element.
            int end = f.indexOf(QLatin1Char('"'), i + 1);
            if (end < 0)
                fail(QStringLiteral("ORA-01821: date format not recognized"));
            items.push_back({Elem::Literal, format.mid(i + 1, end - i - 1)});
            i = end + 1;
        } else if (starts("YYYY") || starts("RRRR") || starts("SYYYY")) {
            // SYYYY is one character longer than YYYY and RRRR, but all three read as a four-digit
            // year.
            i += starts("SYYYY") ? 5 : 4;
            items.push_back({Elem::Year4, {}});
        } else if (starts("YYY")) {
            i += 3;
            items.push_back({Elem::Year3, {}});
        } else if (starts("YY")) {
            i += 2;
            items.push_back({Elem::Year2, {}});
        } else if (starts("RR")) {
            i += 2;
            items.push_back({Elem::RR, {}});
        } else if (starts("MONTH")) {
            i += 5;
            items.push_back({Elem::MonthName, {}});
        } else if (starts("MON")) {
            i += 3;
            items.push_back({Elem::MonthName, {}});
        } else if (starts("MM")) {
            i += 2;
            items.push_back({Elem::Month, {}});
        } else if (starts("MI")) {
            i += 2;
            items.push_back({Elem::Minute, {}});
        } else if (starts("DD")) {
            i += 2;
            items.push_back({Elem::Day, {}});
        } else if (starts("HH24")) {
            i += 4;
            items.push_back({Elem::Hour24, {}});
        } else if (starts("HH12")) {
            i += 4;
            items.push_back({Elem::Hour12, {}});
        } else if (starts("HH")) {
            // A bare HH is a 12-hour field, like HH12, so it needs a value from 1 to 12 when
            // parsed.
            i += 2;
            items.push_back({Elem::Hour12, {}});
        } else if (starts("SS")) {
            i += 2;
            items.push_back({Elem::Second, {}});
        } else if (starts("AM") || starts("PM")) {
            i += 2;
            items.push_back({Elem::AmPm, {}});
        } else if (c.isLetterOrNumber()) {
            fail(QStringLiteral("ORA-01821: date format not recognized"));
        } else {
            items.push_back({Elem::Literal, QString(c)});
            ++i;
        }
    }
    return items;
}

// English abbreviations, index 0 for January. Parsing matches them as prefixes of the word, and
// TO_CHAR writes them for both MON and MONTH.
const char *const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                               "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

}  // namespace

QDateTime makeDateTime(const QDate &d, const QTime &t)
{
    return QDateTime(d, t, Qt::UTC);
}

// Builds the fixed 19-character form in a buffer. put writes `digits` digits right to left,
// zero-padded, keeping the lowest ones: put(5, 3, 2) writes "03".
QString isoText(const QDateTime &dt)
{
    int y = 0, m = 0, day = 0;
    dt.date().getDate(&y, &m, &day);
    const QTime t = dt.time();
    const int v[6] = {y, m, day, t.hour(), t.minute(), t.second()};
    char16_t buf[19];
    auto put = [&buf](int pos, int value, int digits) {
        for (int k = digits - 1; k >= 0; --k) {
            buf[pos + k] = char16_t(u'0' + value % 10);
            value /= 10;
        }
    };
    put(0, v[0], 4);
    buf[4] = u'-';
    put(5, v[1], 2);
    buf[7] = u'-';
    put(8, v[2], 2);
    buf[10] = u' ';
    put(11, v[3], 2);
    buf[13] = u':';
    put(14, v[4], 2);
    buf[16] = u':';
    put(17, v[5], 2);
    return QString(reinterpret_cast<const QChar *>(buf), 19);
}

// Checks only the shape: separators at positions 4, 7, 10, 13 and 16, and digits everywhere else.
// Ranges are left to fromIsoText.
bool isIsoText(const QString &s)
{
    if (s.size() != 19)
        return false;
    for (int i = 0; i < 19; ++i) {
        const QChar c = s.at(i);
        switch (i) {
        case 4:
        case 7:
            if (c != QLatin1Char('-'))
                return false;
            break;
        case 10:
            if (c != QLatin1Char(' '))
                return false;
            break;
        case 13:
        case 16:
            if (c != QLatin1Char(':'))
                return false;
            break;
        default:
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
    }
    return true;
}

QDateTime fromIsoText(const QString &s)
{
    if (!isIsoText(s))
        return {};
    // A correctly shaped but impossible value such as "2023-02-30 00:00:00" gives an invalid QDate
    // and so an invalid result.
    QDate d(s.mid(0, 4).toInt(), s.mid(5, 2).toInt(), s.mid(8, 2).toInt());
    QTime t(s.mid(11, 2).toInt(), s.mid(14, 2).toInt(), s.mid(17, 2).toInt());
    if (!d.isValid() || !t.isValid())
        return {};
    return makeDateTime(d, t);
}

QString programDateText(const QDateTime &dt)
{
    return formats::dateText(dt);
}

QString numberText(double v)
{
    // Also catches -0.0, which compares equal to 0, so it never prints as "-0".
    if (v == 0)
        return QStringLiteral("0");
    qint64 i;
    // Whole values below 1e15 print exactly through qint64: 42.0 gives "42". Other values use 15
    // significant digits: 0.1 gives "0.1", and 1e20 gives an exponent form, upper-cased like
    // "1E+20".
    if (std::fabs(v) < 1e15 && roundToInt64(v, i) && static_cast<double>(i) == v)
        return QString::number(i);
    QString s = QString::number(v, 'g', 15);
    if (s.contains(QLatin1Char('e')))
        return s.toUpper();
    return s;
}

namespace {

// A plain decimal ("-123.25", "7", ".5") of at most 15 significant digits and at most 22
// decimals: the digits as a whole number and the power of ten are both exact doubles, so one
// division gives the correctly rounded value, as the general parser would. Anything else
// (exponents, more digits, stray characters) is left to the general parser.
bool plainDecimal(QStringView t, double &value)
{
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    qsizetype i = 0;
    const qsizetype n = t.size();
    bool negative = false;
    // One leading sign. No blanks are accepted here, so " 5" goes to the general parser.
    if (i < n && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        negative = t[i++] == QLatin1Char('-');
    qint64 digits = 0;
    int significant = 0, decimals = 0, count = 0;
    bool point = false;
    for (; i < n; ++i) {
        const char16_t c = t[i].unicode();
        // Only the first point is taken. A second point fails the digit test below.
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return false;
        ++count;
        if (point)
            ++decimals;
        // Leading zeros count towards `count` and `decimals` but not towards the 15 significant
        // digits. Later zeros, trailing ones included, do count: "1.0000000000000000" has 17 and
        // is refused.
        if (digits == 0 && c == u'0')
            continue;  // leading zeros carry no digit
        if (++significant > 15)
            return false;
        digits = digits * 10 + (c - u'0');
    }
    // `count` rejects "", "-" and "." (no digits at all). Tracing "-123.25": digits 12325 and
    // decimals 2 give 12325 / 1e2 = 123.25, negated to -123.25.
    if (count == 0 || decimals > 22)
        return false;
    const double d = double(digits) / kPowers[decimals];
    value = negative ? -d : d;
    return true;
}

}  // namespace

bool parseNumber(const QString &text, double &value)
{
    // The fast path runs on the untrimmed text. Only when it declines is the text trimmed and
    // checked character by character.
    if (plainDecimal(QStringView(text), value))
        return true;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // Only the characters of a plain decimal number: Qt's parser would also
    // take "inf", "nan" and hexadecimal forms, which Oracle refuses.
    bool digit = false;
    for (const QChar c : t) {
        if (c.isDigit())
            digit = true;
        else if (c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char('+') &&
                 c != QLatin1Char('e') && c != QLatin1Char('E'))
            return false;
    }
    if (!digit)
        return false;
    bool ok = false;
    value = t.toDouble(&ok);
    return ok && std::isfinite(value);
}

namespace {

// Today's local date for the year and month TO_DATE assumes when the text leaves them out.
// Reading the local date consults the time zone (a stat of /etc/localtime per call); it is
// read again only when the clock passes the next local midnight or goes back.
QDate currentLocalDate()
{
    // Each thread keeps its own cache, so no locking is needed.
    thread_local QDate today;
    thread_local std::time_t readAt = 0, validUntil = 0;
    const std::time_t now = std::time(nullptr);
    // Re-reads on the first call, once the clock reaches the next local midnight, and when the
    // clock is set back before the last read.
    if (!today.isValid() || now >= validUntil || now < readAt) {
        today = QDate::currentDate();
        readAt = now;
        // The cache stays valid until the start of the next local day, in seconds since the epoch.
        validUntil = std::time_t(today.addDays(1).startOfDay().toSecsSinceEpoch());
    }
    return today;
}

}  // namespace

QDateTime toDate(const QString &text, const QString &format)
{
    // The program uses a handful of formats, row after row: keep the last.
    thread_local QString lastFormat;
    thread_local std::vector<FormatItem> lastItems;
    if (format != lastFormat || lastItems.empty()) {
        lastItems = parseFormat(format);
        lastFormat = format;
    }
    const std::vector<FormatItem> &items = lastItems;
    const QDate today = currentLocalDate();
    // Fields the text does not give take these defaults: the current year and month, day 1,
    // midnight. TO_DATE('15','DD') is the 15th of the current month.
    int year = today.year(), month = today.month(), day = 1, hour = 0, minute = 0, second = 0;
    // -1 means no AM/PM word was read; 0 is AM and 1 is PM.
    int pm = -1;
    bool hour12 = false;
    int pos = 0;
    const int len = text.size();
    // Any character that is not a letter or digit is a separator, spaces included.
    auto isSep = [&](int p) { return p < len && !text.at(p).isLetterOrNumber(); };
    while (pos < len && text.at(pos).isSpace())
        ++pos;

    for (const FormatItem &it : items) {
        if (it.kind == Elem::Literal) {
            // Any run of punctuation matches the format's punctuation, and
            // may be missing altogether.
            if (!it.literal.isEmpty() && it.literal.at(0).isLetterOrNumber()) {
                if (text.mid(pos, it.literal.size()).compare(it.literal, Qt::CaseInsensitive) == 0)
                    pos += it.literal.size();
            } else {
                while (isSep(pos))
                    ++pos;
            }
            continue;
        }
        // Separators before a field are skipped too, so extra punctuation between fields is
        // tolerated.
        while (isSep(pos))
            ++pos;
        // "15.03" with "DD.MM.YYYY" stops here and keeps the current year.
        if (pos >= len)
            break;  // the text ends before the format: the rest keep defaults
        if (it.kind == Elem::MonthName || it.kind == Elem::AmPm) {
            int start = pos;
            while (pos < len && text.at(pos).isLetter())
                ++pos;
            const QString word = text.mid(start, pos - start).toUpper();
            if (it.kind == Elem::AmPm) {
                // The single letters "A" and "P" are accepted as well as the full words.
                if (word == QLatin1String("AM") || word == QLatin1String("A"))
                    pm = 0;
                else if (word == QLatin1String("PM") || word == QLatin1String("P"))
                    pm = 1;
                else
                    fail(QStringLiteral("ORA-01855: AM/A.M. or PM/P.M. required"));
                continue;
            }
            int found = -1;
            // Prefix match, so "MARCH" and "MAR" both give 3. The three-letter names differ, so at
            // most one can match.
            for (int m = 0; m < 12; ++m)
                if (word.startsWith(QLatin1String(kMonths[m])))
                    found = m;
            if (found < 0)
                fail(QStringLiteral("ORA-01843: not a valid month"));
            month = found + 1;
            continue;
        }
        // Field width caps the digits read, so "15032023" with "DDMMYYYY" parses as 15, 03 and
        // 2023. Fewer digits are accepted: "5.3.2024" works.
        int maxDigits = 2;
        if (it.kind == Elem::Year4)
            maxDigits = 4;
        else if (it.kind == Elem::Year3)
            maxDigits = 3;
        int start = pos;
        int value = 0;
        while (pos < len && pos - start < maxDigits && text.at(pos).isDigit()) {
            value = value * 10 + text.at(pos).digitValue();
            ++pos;
        }
        // A field with no digits where one is expected fails with ORA-01858.
        if (pos == start)
            fail(QStringLiteral("ORA-01858: a non-numeric character was found where a numeric was expected"));
        const int digits = pos - start;
        switch (it.kind) {
        case Elem::Year4:
            year = value;
            break;
        case Elem::Year3:
            // Three digits replace the last three of the current year: "024" during 2xxx gives
            // 2024.
            year = today.year() / 1000 * 1000 + value;
            break;
        case Elem::Year2:
            // Two digits go into the current century: "23" during 2024 gives 2023.
            year = digits <= 2 ? today.year() / 100 * 100 + value : value;
            break;
        case Elem::RR:
            // The pivot is fixed at 50, not taken from today: "49" gives 2049 and "50" gives 1950.
            year = digits <= 2 ? (value < 50 ? 2000 + value : 1900 + value) : value;
            break;
        case Elem::Month:
            month = value;
            break;
        case Elem::Day:
            day = value;
            break;
        case Elem::Hour24:
            hour = value;
            break;
        case Elem::Hour12:
            hour = value;
            hour12 = true;
            break;
        case Elem::Minute:
            minute = value;
            break;
        case Elem::Second:
            second = value;
            break;
        default:
            break;
        }
    }
    // Trailing blanks are allowed. Anything else left unread fails with ORA-01830.
    while (pos < len && text.at(pos).isSpace())
        ++pos;
    if (pos < len)
        fail(QStringLiteral("ORA-01830: date format picture ends before converting entire input string"));
    // 12-hour values must be 1 to 12. "3 PM" gives 15, "12 AM" gives 0, and "12 PM" stays 12.
    // Without an AM/PM word, the hour stays as read.
    if (hour12) {
        if (hour < 1 || hour > 12)
            fail(QStringLiteral("ORA-01849: hour must be between 1 and 12"));
        if (pm == 1 && hour < 12)
            hour += 12;
        else if (pm == 0 && hour == 12)
            hour = 0;
    }
    // Checked in this order because the day check builds QDate(year, month, 1), which needs a
    // valid year and month. "29.02.2023" fails with ORA-01847 because that February has 28 days.
    if (year < 1 || year > 9999)
        fail(QStringLiteral("ORA-01841: (full) year must be between -4713 and +9999, and not be 0"));
    if (month < 1 || month > 12)
        fail(QStringLiteral("ORA-01843: not a valid month"));
    if (day < 1 || day > QDate(year, month, 1).daysInMonth())
        fail(QStringLiteral("ORA-01847: day of month must be between 1 and last day of month"));
    // Only a two-digit HH24 value can exceed 23. Digits alone can never be negative.
    if (hour > 23)
        fail(QStringLiteral("ORA-01850: hour must be between 0 and 23"));
    if (minute > 59)
        fail(QStringLiteral("ORA-01851: minutes must be between 0 and 59"));
    if (second > 59)
        fail(QStringLiteral("ORA-01852: seconds must be between 0 and 59"));
    return makeDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

QString toCharDate(const QDateTime &dt, const QString &format)
{
    // Parses the format on every call, without toDate's cache. For 2024-03-05 14:07:00,
    // "DD.MM.YYYY HH:MI PM" gives "05.03.2024 02:07 PM".
    const std::vector<FormatItem> items = parseFormat(format);
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString out;
    for (const FormatItem &it : items) {
        switch (it.kind) {
        case Elem::Literal:
            out += it.literal;
            break;
        case Elem::Year4:
            out += QString::asprintf("%04d", d.year());
            break;
        case Elem::Year3:
            out += QString::asprintf("%03d", d.year() % 1000);
            break;
        case Elem::Year2:
        case Elem::RR:
            out += QString::asprintf("%02d", d.year() % 100);
            break;
        case Elem::Month:
            out += QString::asprintf("%02d", d.month());
            break;
        case Elem::MonthName:
            out += QLatin1String(kMonths[d.month() - 1]);
            break;
        case Elem::Day:
            out += QString::asprintf("%02d", d.day());
            break;
        case Elem::Hour24:
            out += QString::asprintf("%02d", t.hour());
            break;
        case Elem::Hour12: {
            // Hour 0 prints as 12 and hour 13 as 01.
            int h = t.hour() % 12;
            out += QString::asprintf("%02d", h == 0 ? 12 : h);
            break;
        }
        case Elem::Minute:
            out += QString::asprintf("%02d", t.minute());
            break;
        case Elem::Second:
            out += QString::asprintf("%02d", t.second());
            break;
        case Elem::AmPm:
            out += t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            break;
        }
    }
    return out;
}

QDateTime parseDateText(const QString &text)
{
    const QString t = text.trimmed();
    // The stored form is tried first. Text shaped like it but impossible falls through to toDate
    // with the program's date model.
    if (isIsoText(t)) {
        QDateTime dt = fromIsoText(t);
        if (dt.isValid())
            return dt;
    }
    return toDate(t, formats::dateModel());
}

QVariant convertToType(const QVariant &value, TOracleType type, const QString &name)
{
    // Both an invalid QVariant and a typed null give null.
    if (!value.isValid() || value.isNull())
        return {};
    const int id = value.metaType().id();
    // The usual cases, without copies: text for text, a whole number for an integer, a real
    // number for a float.
    if (id == QMetaType::QString && (type == otString || type == otCLOB))
        return static_cast<const QString *>(value.constData())->isEmpty() ? QVariant() : value;
    // Matching numeric types are returned as they are, with no conversion.
    if ((id == QMetaType::LongLong && type == otInteger) || (id == QMetaType::Double && type == otFloat))
        return value;
    const bool isText = id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
    const bool isDate = id == QMetaType::QDateTime || id == QMetaType::QDate;
    const bool isFloat = id == QMetaType::Double || id == QMetaType::Float;
    switch (type) {
    case otInteger:
    case otFloat: {
        double d = 0;
        // Text that trims to blank becomes null. Otherwise it is tried as a whole integer first,
        // then by parseNumber.
        if (isText) {
            const QString s = value.toString().trimmed();
            if (s.isEmpty())
                return {};
            bool whole = false;
            const qint64 exact = s.toLongLong(&whole);
            // toLongLong keeps large integers such as "9007199254740993" exact for otInteger. For
            // otFloat they still become a double.
            if (whole)  // integers beyond 2^53 keep every digit
                return type == otInteger ? QVariant::fromValue<qint64>(exact) : QVariant(double(exact));
            if (!parseNumber(s, d))
                fail(forVariable(QStringLiteral("ORA-01722: invalid number"), name));
        } else if (isDate) {
            fail(forVariable(QStringLiteral("ORA-00932: inconsistent datatypes: expected NUMBER got DATE"), name));
        } else if (type == otInteger && !isFloat) {
            bool ok = false;
            qint64 i = value.toLongLong(&ok);
            if (ok)
                return QVariant::fromValue<qint64>(i);
            d = value.toDouble(&ok);
            if (!ok)
                fail(forVariable(QStringLiteral("ORA-01722: invalid number"), name));
        } else {
            bool ok = false;
            d = value.toDouble(&ok);
            if (!ok)
                fail(forVariable(QStringLiteral("ORA-01722: invalid number"), name));
        }
        if (type == otFloat)
            return QVariant(d);
        // Rounds half away from zero, so "2.5" binds as 3. A value outside qint64 fails with
        // ORA-01426.
        qint64 i;
        if (!roundToInt64(d, i))
            fail(forVariable(QStringLiteral("ORA-01426: numeric overflow"), name));
        return QVariant::fromValue<qint64>(i);
    }
    case otString:
    case otCLOB: {
        QString s;
        // A QDate is written as a midnight date, and floats go through numberText so 3.0 becomes
        // "3". An empty result becomes null, as Oracle treats '' as NULL.
        if (id == QMetaType::QDateTime)
            s = programDateText(value.toDateTime());
        else if (id == QMetaType::QDate)
            s = programDateText(makeDateTime(value.toDate(), QTime(0, 0)));
        else if (isFloat)
            s = numberText(value.toDouble());
        else
            s = value.toString();
        if (s.isEmpty())
            return {};
        return QVariant(s);
    }
    case otDate: {
        // Rebuilt through makeDateTime, so the result carries the UTC mark with the same
        // wall-clock date and time.
        if (id == QMetaType::QDateTime) {
            const QDateTime dt = value.toDateTime();
            return dt.isValid() ? QVariant(makeDateTime(dt.date(), dt.time())) : QVariant();
        }
        if (id == QMetaType::QDate) {
            const QDate dd = value.toDate();
            return dd.isValid() ? QVariant(makeDateTime(dd, QTime(0, 0))) : QVariant();
        }
        // Parse errors are rethrown with the variable's name appended.
        if (isText) {
            const QString s = value.toString();
            if (s.trimmed().isEmpty())
                return {};
            try {
                return QVariant(parseDateText(s));
            } catch (const EOracleError &e) {
                fail(forVariable(e.Message(), name));
            }
        }
        // Every other source type fails here, and the message names NUMBER whatever the type is.
        fail(forVariable(QStringLiteral("ORA-00932: inconsistent datatypes: expected DATE got NUMBER"), name));
    }
    }
    // A TOracleType not handled by the switch gives null.
    return {};
}

QString variantText(const QVariant &v)
{
    // Null reads as an empty string. A QDate is not special-cased and goes through toString.
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::QDateTime:
        return programDateText(v.toDateTime());
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(v.toDouble());
    default:
        return v.toString();
    }
}

qint64 variantInteger(const QVariant &v, const QString &fieldName)
{
    // Null reads as 0, and so does text that trims to blank. Floats and parsed text are rounded
    // half away from zero. Any type besides integers, floats and strings fails with ORA-00932,
    // dates included.
    if (!v.isValid() || v.isNull())
        return 0;
    const int id = v.metaType().id();
    if (id == QMetaType::LongLong || id == QMetaType::Int || id == QMetaType::ULongLong || id == QMetaType::UInt)
        return v.toLongLong();
    double d = 0;
    if (id == QMetaType::Double || id == QMetaType::Float) {
        d = v.toDouble();
    } else if (id == QMetaType::QString) {
        if (v.toString().trimmed().isEmpty())
            return 0;
        if (!parseNumber(v.toString(), d))
            fail(QStringLiteral("ORA-01722: invalid number (field %1)").arg(fieldName));
    } else {
        fail(QStringLiteral("ORA-00932: inconsistent datatypes: field %1 is not a number").arg(fieldName));
    }
    qint64 i;
    if (!roundToInt64(d, i))
        fail(QStringLiteral("ORA-01426: numeric overflow (field %1)").arg(fieldName));
    return i;
}

double variantFloat(const QVariant &v, const QString &fieldName)
{
    if (!v.isValid() || v.isNull())
        return 0;
    const int id = v.metaType().id();
    if (id == QMetaType::QString) {
        double d = 0;
        if (v.toString().trimmed().isEmpty())
            return 0;
        if (!parseNumber(v.toString(), d))
            fail(QStringLiteral("ORA-01722: invalid number (field %1)").arg(fieldName));
        return d;
    }
    if (id == QMetaType::QDateTime)
        fail(QStringLiteral("ORA-00932: inconsistent datatypes: field %1 is not a number").arg(fieldName));
    return v.toDouble();
}

QDateTime variantDate(const QVariant &v, const QString &fieldName)
{
    if (!v.isValid() || v.isNull())
        return {};
    // A QDateTime is returned as it is, without being rebuilt through makeDateTime. Text goes
    // through parseDateText, with the field's name added to any error. Every other type fails with
    // ORA-00932.
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.metaType().id() == QMetaType::QString) {
        try {
            return parseDateText(v.toString());
        } catch (const EOracleError &e) {
            fail(e.Message() + QStringLiteral(" (field ") + fieldName + QLatin1Char(')'));
        }
    }
    fail(QStringLiteral("ORA-00932: inconsistent datatypes: field %1 is not a date").arg(fieldName));
}

}  // namespace zvt::oracle
