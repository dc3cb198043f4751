// Oracle's conversions: TO_DATE leniency, date text, implicit conversions.
#include "oracle/Values.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace zvt::oracle;

namespace {

struct DateCase {
    const char *text;
    const char *format;
    // The result is compared with startsWith, so an error case only needs its ORA code.
    const char *expected;  // stored form, or the start of the error message
};

class ToDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(ToDateTest, ParsesAsOracleDoes)
{
    const DateCase c = GetParam();
    QString got;
    try {
        // isoText writes the stored value as "YYYY-MM-DD HH:MM:SS", the form the expected strings
        // use.
        got = isoText(toDate(QString::fromUtf8(c.text), QString::fromUtf8(c.format)));
    } catch (const EOracleError &e) {
        got = e.Message();
    }
    EXPECT_TRUE(got.startsWith(QString::fromUtf8(c.expected))) << c.text << " / " << c.format << " -> " << got.toStdString();
}

// RR maps 21 to 2021 and 85 to 1985. Each impossible value has its own code: day 31 in February
// gives 01847, month 13 gives 01843, hour 24 gives 01850, minute 60 gives 01851, letters where
// digits belong give 01858, and the unknown element QQ gives 01821.
INSTANTIATE_TEST_SUITE_P(
    Formats, ToDateTest,
    ::testing::Values(
        DateCase{"05.03.2021 14:07:09", "DD.MM.YYYY HH24:MI:SS", "2021-03-05 14:07:09"},
        // the stamp form of the transfer files: no dots, a blank and the time
        DateCase{"05032021 14:07:09", "DD.MM.YYYY HH24:MI:SS", "2021-03-05 14:07:09"},
        DateCase{"05032021", "DD.MM.YYYY HH24:MI:SS", "2021-03-05 00:00:00"},
        // text shorter than the format: the time stays midnight
        DateCase{"05.03.2021", "DD.MM.YYYY HH24:MI:SS", "2021-03-05 00:00:00"},
        // single-digit fields
        DateCase{"1.1.1900", "DD.MM.YYYY HH24:MI", "1900-01-01 00:00:00"},
        DateCase{"5.3.2021 7:05", "DD.MM.YYYY HH24:MI", "2021-03-05 07:05:00"},
        // other punctuation than the format's
        DateCase{"05/03/2021", "DD.MM.YYYY", "2021-03-05 00:00:00"},
        DateCase{"2021-03-05", "YYYY-MM-DD", "2021-03-05 00:00:00"},
        DateCase{"  05.03.2021  ", "DD.MM.YYYY", "2021-03-05 00:00:00"},
        DateCase{"05.03.21", "DD.MM.RR", "2021-03-05 00:00:00"},
        DateCase{"05.03.85", "DD.MM.RR", "1985-03-05 00:00:00"},
        DateCase{"05-MAR-2021", "DD-MON-YYYY", "2021-03-05 00:00:00"},
        // text longer than the format fails
        DateCase{"05.03.2021 14:07", "DD.MM.YYYY", "ORA-01830"},
        DateCase{"05.03.2021 14:07:09 x", "DD.MM.YYYY HH24:MI:SS", "ORA-01830"},
        DateCase{"31.02.2021", "DD.MM.YYYY", "ORA-01847"},
        DateCase{"01.13.2021", "DD.MM.YYYY", "ORA-01843"},
        DateCase{"01.01.2021 24:00", "DD.MM.YYYY HH24:MI", "ORA-01850"},
        DateCase{"01.01.2021 10:60", "DD.MM.YYYY HH24:MI", "ORA-01851"},
        DateCase{"ab.01.2021", "DD.MM.YYYY", "ORA-01858"},
        DateCase{"01.01.2021", "DD.QQ.YYYY", "ORA-01821"}));

TEST(DateText, MidnightHasNoTime)
{
    // A value at midnight is written as the date alone, but one second past midnight brings back
    // the full time. toCharDate follows the format it is given, so the seconds are dropped.
    EXPECT_EQ(programDateText(makeDateTime(QDate(2021, 3, 5), QTime(0, 0))), QStringLiteral("05.03.2021"));
    EXPECT_EQ(programDateText(makeDateTime(QDate(2021, 3, 5), QTime(0, 0, 1))), QStringLiteral("05.03.2021 00:00:01"));
    EXPECT_EQ(toCharDate(makeDateTime(QDate(2021, 3, 5), QTime(14, 7, 9)), QStringLiteral("DD.MM.YYYY HH24:MI")),
              QStringLiteral("05.03.2021 14:07"));
}

TEST(NumberText, AsOracleWritesIt)
{
    EXPECT_EQ(numberText(12), QStringLiteral("12"));
    EXPECT_EQ(numberText(-3.5), QStringLiteral("-3.5"));
    // 0.1 + 0.2 is not exactly 0.3 as a double, yet the text must read "0.3". The large whole
    // number must come out with no exponent and no decimal point.
    EXPECT_EQ(numberText(0.1 + 0.2), QStringLiteral("0.3"));
    EXPECT_EQ(numberText(1234567890123.0), QStringLiteral("1234567890123"));
}

// The short path for plain decimals must give exactly the double the general parser gives, and
// leave everything else to it (exponents, long digit strings, blanks, stray characters).
TEST(ParseNumber, SameValueAsTheGeneralParser)
{
    const char *texts[] = {"0",        "-0",       "7",          "+5",        "123.25",          "0.1",     "0.05",
                           ".5",       "1.",       "-123.456",   "00012.50",  "999999999999999", "0.3",     "2.675",
                           "1.0000000000000000000001",             "123456789012345.6",          "1234567890.12345",
                           "12345678901234567890", "1e5",        "1.5E-3",    " 42 ",            "4,2",     "12a",
                           "",         ".",        "-",          "1.2.3",     "inf",             "nan",     "0x10"};
    for (const char *t : texts) {
        SCOPED_TRACE(t);
        const QString text = QString::fromLatin1(t);
        double got = 0;
        const bool ok = parseNumber(text, got);
        bool want = false;
        const QString trimmed = text.trimmed();
        const bool plain = !trimmed.isEmpty() && !trimmed.contains(QLatin1String("x")) && !trimmed.contains(QLatin1String("n"));
        const double expected = trimmed.toDouble(&want);
        EXPECT_EQ(ok, plain && want);
        if (ok) {
            // memcmp compares bit patterns, so "-0" must give negative zero, which EXPECT_EQ on
            // doubles would treat as equal to 0.
            EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << got << " != " << expected;
        }
    }
}

struct ConversionCase {
    QVariant in;
    TOracleType type;
    // An invalid QVariant stands for null.
    QVariant expected;  // invalid: null
    const char *error;  // start of the message, or nullptr
};

TEST(ImplicitConversion, VariableTypes)
{
    const QDateTime d = makeDateTime(QDate(2021, 3, 5), QTime(0, 0));
    // "2.5" and "-2.5" become 3 and -3, rounding away from zero. Empty text becomes null for both
    // integer and string. A QDate becomes that day at midnight. A number given as a date, or a
    // date given as an integer, fails with ORA-00932.
    const std::vector<ConversionCase> cases = {
        {QStringLiteral(" 42 "), otInteger, QVariant::fromValue<qint64>(42), nullptr},
        {QStringLiteral("2.5"), otInteger, QVariant::fromValue<qint64>(3), nullptr},
        {QStringLiteral("-2.5"), otInteger, QVariant::fromValue<qint64>(-3), nullptr},
        {QStringLiteral(""), otInteger, QVariant(), nullptr},
        {QStringLiteral("12a"), otInteger, QVariant(), "ORA-01722"},
        {QStringLiteral("inf"), otFloat, QVariant(), "ORA-01722"},
        {QVariant::fromValue<qint64>(9876543210LL), otString, QStringLiteral("9876543210"), nullptr},
        {QVariant(1.25), otString, QStringLiteral("1.25"), nullptr},
        {QVariant(d), otString, QStringLiteral("05.03.2021"), nullptr},
        {QStringLiteral(""), otString, QVariant(), nullptr},
        {QStringLiteral("05.03.2021"), otDate, QVariant(d), nullptr},
        {QStringLiteral("5.3.2021 10:00"), otDate, QVariant(makeDateTime(QDate(2021, 3, 5), QTime(10, 0))), nullptr},
        {QVariant(QDate(2021, 3, 5)), otDate, QVariant(d), nullptr},
        {QStringLiteral("x"), otDate, QVariant(), "ORA-01858"},
        {QVariant::fromValue<qint64>(5), otDate, QVariant(), "ORA-00932"},
        {QVariant(d), otInteger, QVariant(), "ORA-00932"},
    };
    for (const ConversionCase &c : cases) {
        // The type is printed as its enum number.
        SCOPED_TRACE(c.in.toString().toStdString() + " as type " + std::to_string(c.type));
        try {
            const QVariant got = convertToType(c.in, c.type, QStringLiteral("V"));
            EXPECT_EQ(c.error, nullptr);
            EXPECT_EQ(got, c.expected);
        } catch (const EOracleError &e) {
            // An error where none was expected ends the test here, so the checks below only run
            // for expected errors.
            ASSERT_NE(c.error, nullptr) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().startsWith(QLatin1String(c.error))) << e.Message().toStdString();
            // Every conversion error must name the variable passed to convertToType, here "V".
            EXPECT_TRUE(e.Message().contains(QLatin1String("(variable V)"))) << e.Message().toStdString();
        }
    }
}

}  // namespace
