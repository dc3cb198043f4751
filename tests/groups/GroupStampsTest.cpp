// The stamp test of the groups refresh and the number binding it relies on.
#include "groups/GroupStamps.h"

#include "transfer/BoundValues.h"
#include "transfer/TransferDbf.h"

#include <gtest/gtest.h>

using zvt::groups::datumZaPrimerjavo;
using zvt::groups::StampTest;

namespace {

// One case pairs a file stamp and a target stamp under a test mode with the expected update
// decision.
struct StampCase {
    const char *file;
    const char *target;
    StampTest test;
    bool update;
};

TEST(GroupStamps, ComparesInstantsNotTexts)
{
    // Under Later, an update needs the file instant to be strictly after the target's. Under
    // Differs, an update needs the instants to be unequal. An empty file stamp never updates under
    // Later, and an empty target always updates when the file stamp is not empty.
    const StampCase cases[] = {
        // The three forms of one instant against DATIPL.
        {"15012025 07:45:00", "15.01.2025 07:45:00", StampTest::Later, false},
        {"15.01.2025 07:45:00", "15.01.2025 07:45:00", StampTest::Differs, false},
        {"15012025 07:45:00", "15.01.2025 07:45:00", StampTest::Differs, false},
        {"15012025 07:45:01", "15.01.2025 07:45:00", StampTest::Later, true},
        // No time is midnight.
        {"15012025", "15.01.2025 00:00:00", StampTest::Differs, false},
        {"15012025", "14.01.2025 23:59:59", StampTest::Later, true},
        {"15012025", "15.01.2025 00:00:01", StampTest::Later, false},
        // As text "16.01.2024" > "15.01.2025"; as instants it is older.
        {"16.01.2024", "15.01.2025 00:00:00", StampTest::Later, false},
        // Empty stamps.
        {"", "15.01.2025 00:00:00", StampTest::Later, false},
        {"15012025", "", StampTest::Later, true},
        {"", "", StampTest::Later, false},
        {"", "15.01.2025 00:00:00", StampTest::Differs, true},
        {"15012025", "", StampTest::Differs, true},
        {"", "", StampTest::Differs, false},
        // The hour that daylight saving skips is a wall-clock value like any other.
        {"30.03.2025 02:30:00", "30.03.2025 03:30:00", StampTest::Later, false},
        {"30.03.2025 02:30:00", "30.03.2025 03:30:00", StampTest::Differs, true},
    };
    // Each case prints its stamps and mode number when it fails.
    for (const StampCase &c : cases)
        EXPECT_EQ(datumZaPrimerjavo(QString::fromLatin1(c.file), QString::fromLatin1(c.target), c.test), c.update)
            << c.file << " / " << c.target << " / " << int(c.test);
}

TEST(GroupStamps, UnreadableStampIsTheRowsError)
{
    // A stamp that cannot be read, including a day 32, throws RowError instead of returning a
    // decision. This happens even when the other stamp is empty.
    EXPECT_THROW(datumZaPrimerjavo(QStringLiteral("jutri"), QStringLiteral("15.01.2025"), StampTest::Later),
                 zvt::transfer::RowError);
    EXPECT_THROW(datumZaPrimerjavo(QStringLiteral("32.01.2025"), QString(), StampTest::Differs), zvt::transfer::RowError);
}

TEST(BoundValues, NumbersBindOrRefuse)
{
    using zvt::transfer::celoAliNull;
    using zvt::transfer::realnoAliNull;
    // The field name passed with each value is the same for every check.
    const QString f = QStringLiteral("KOL1_062");
    // Empty or all-blank text binds as null, and leading spaces are allowed before an integer.
    // Decimal points, commas, exponents and inner spaces are refused.
    EXPECT_TRUE(celoAliNull(QString(), f).isNull());
    EXPECT_TRUE(celoAliNull(QStringLiteral("   "), f).isNull());
    EXPECT_EQ(celoAliNull(QStringLiteral("   42"), f).toLongLong(), 42);
    EXPECT_EQ(celoAliNull(QStringLiteral("-7"), f).toLongLong(), -7);
    for (const char *bad : {"15.5", "15,0", "1e3", "abc", "4 2"})
        EXPECT_THROW(celoAliNull(QString::fromLatin1(bad), f), zvt::transfer::RowError) << bad;

    EXPECT_TRUE(realnoAliNull(QString(), f).isNull());
    // Real numbers accept either a comma or a dot as the decimal mark, and surrounding spaces. A
    // second dot, letters and a doubled sign are refused.
    EXPECT_DOUBLE_EQ(realnoAliNull(QStringLiteral("15,5"), f).toDouble(), 15.5);
    EXPECT_DOUBLE_EQ(realnoAliNull(QStringLiteral(" 15.5 "), f).toDouble(), 15.5);
    for (const char *bad : {"1.2.3", "abc", "--1"})
        EXPECT_THROW(realnoAliNull(QString::fromLatin1(bad), f), zvt::transfer::RowError) << bad;
}

}  // namespace
