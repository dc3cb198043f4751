/*
 * Checks how the groups text is read into a GroupTable, how activity selectors are matched, how
 * the 023 list is built, and how the init files are loaded and saved in temporary directories.
 * describe renders each parsed table as one line, so a whole table is compared in a single
 * assertion, and each case carries its name into the failure output. The file tests also check the
 * bytes on disk: Windows-1250 encoding, CRLF line ends, and the existing file's name kept whatever
 * its case.
 */
#include "groups/GroupInit.h"

#include "runtime/Paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace zvt::groups;

namespace {

// The table as text: "last|list|code:S:selectors;..." over entries 0..last (at least 0).
QString describe(const GroupTable &t)
{
    // Entry 0 is always shown, even when zadnji is -1 for an empty text, so the empty case renders
    // as "-1||:-:".
    QStringList e;
    for (int i = 0; i <= qMax(t.zadnji, 0); ++i) {
        const tipGrupaStr &g = t.grupe[size_t(i)];
        // Each entry renders as its code, then :S: or :-: for the services flag, then its
        // selectors as stored, each followed by a comma.
        e << g.grupa + (g.storitve ? QStringLiteral(":S:") : QStringLiteral(":-:")) + g.aktivnosti;
    }
    return QString::number(t.zadnji) + QLatin1Char('|') + t.seznam + QLatin1Char('|') + e.join(QLatin1Char(';'));
}

struct InitCase {
    const char *what;
    QStringList lines;
    const char *expected;
};

TEST(GroupInitTest, ParsesTheGroupsText)
{
    // Read together: "###" opens a new entry, and a final one adds nothing; text before the first
    // marker belongs to entry 0; the code is the header up to the first blank, and a tab does not
    // count as one; upper-case STORITVE anywhere in the header sets services; selector lines are
    // trimmed, blank ones are skipped, and a POLJA line ends them. seznam lists each header code
    // followed by a comma, so an empty code leaves a lone comma.
    const QList<InitCase> cases{
        {"empty text", {}, "-1||:-:"},
        {"no marker: the first line is the header of entry 0", {"A01 STORITVE", "AK1"}, "0|A01,|A01:S:AK1,"},
        {"trailing marker dropped", {"###", "A01", "###"}, "1|A01,|:-:;A01:-:"},
        {"two markers in a row keep an empty entry", {"###", "###", "B02"}, "2|B02,|:-:;:-:;B02:-:"},
        {"selectors end at POLJA", {"###", "A01 STORITVE x", "AK1", "AK2", "POLJA", "AK3"}, "1|A01,|:-:;A01:S:AK1,AK2,"},
        {"lower-case storitve carries no services", {"###", "A01 storitve"}, "1|A01,|:-:;A01:-:"},
        {"blanks around markers and selectors", {"  ###  ", " A01  x", "  AK1 ", "", " POLJA ", "AK3"}, "1|A01,|:-:;A01:-:AK1,"},
        {"a header may read POLJA", {"###", "POLJA", "AK1"}, "1|POLJA,|:-:;POLJA:-:AK1,"},
        {"an empty header line gives an empty code", {"###", "", "AK1", "###", "B02"}, "2|,B02,|:-:;:-:AK1,;B02:-:"},
        {"the code ends at the first blank only", {"###", "A\t01 x"}, "1|A\t01,|:-:;A\t01:-:"},
        {"STORITVE anywhere in the header", {"###", "A01 xSTORITVEx"}, "1|A01,|:-:;A01:S:"},
        {"a header before the first marker stays in entry 0", {"Z9", "###", "A01"}, "1|Z9,A01,|Z9:-:;A01:-:"},
        {"a header with a quote", {"###", "A'1", "###", "B02"}, "2|A'1,B02,|:-:;A'1:-:;B02:-:"},
    };
    for (const InitCase &c : cases) {
        GroupTable t;
        QString error;
        // Every case parses; only the rendered table differs.
        ASSERT_TRUE(preberiInicializacijoGrup(c.lines, t, &error)) << c.what;
        EXPECT_EQ(describe(t), QString::fromUtf8(c.expected)) << c.what;
    }
}

TEST(GroupInitTest, RefusesMoreBlocksThanTheTableHolds)
{
    QStringList lines;
    // MaxBlocks marked blocks fill the table exactly, so zadnji ends at MaxBlocks.
    for (int i = 1; i <= GroupTable::MaxBlocks; ++i)
        lines << QStringLiteral("###") << QStringLiteral("G%1").arg(i);
    GroupTable t;
    QString error;
    ASSERT_TRUE(preberiInicializacijoGrup(lines, t, &error));
    EXPECT_EQ(t.zadnji, GroupTable::MaxBlocks);
    // One more block is refused: the error names 99, and the table is left emptied, with zadnji 0
    // and no seznam.
    lines << QStringLiteral("###") << QStringLiteral("G100");
    EXPECT_FALSE(preberiInicializacijoGrup(lines, t, &error));
    EXPECT_TRUE(error.contains(QLatin1String("99"))) << error.toStdString();
    EXPECT_EQ(t.zadnji, 0);
    EXPECT_TRUE(t.seznam.isEmpty());
}

TEST(GroupInitTest, SelectorsAndThe023List)
{
    struct Sel {
        const char *aktivnosti, *code;
        bool taken;
    };
    // An empty list or "*," takes any code, but "*," followed by items does not take AK3. K1
    // counts as taken in "AK1,AK2,", so a code is not matched only as a whole item; an empty code
    // is not taken.
    for (const Sel &s : {Sel{"", "AK3", true}, Sel{"*,", "AK3", true}, Sel{"AK1,AK2,", "K1", true}, Sel{"AK1,AK2,", "AK3", false},
                         Sel{"AK1,", "", false}, Sel{"*,AK1,", "AK3", false}})
        EXPECT_EQ(activityTaken(QLatin1String(s.aktivnosti), QLatin1String(s.code)), s.taken) << s.aktivnosti << " " << s.code;

    // A leading comma comes first and each trimmed line is followed by a comma, so no lines give
    // "," and an empty line keeps its empty item.
    EXPECT_EQ(preberiSeznam023({}), QStringLiteral(","));
    EXPECT_EQ(preberiSeznam023({QStringLiteral(" G1 "), QStringLiteral(""), QStringLiteral("G2")}), QStringLiteral(",G1,,G2,"));
}

TEST(GroupInitTest, FilesFoundWithoutRegardToCase)
{
    QTemporaryDir tmp;
    const QString dir = tmp.path() + QLatin1Char('/');
    QStringList memo{QStringLiteral("kept")};
    bool found = true;
    QString error;
    // A missing file is not an error: found turns false and the memo keeps what it held.
    ASSERT_TRUE(loadInitFile(dir, GroupsFileName, memo, &found, &error));
    EXPECT_FALSE(found);
    EXPECT_EQ(memo, QStringList{QStringLiteral("kept")});

    // An existing upper-case file is read (LF only) and overwritten, never doubled.
    QFile f(dir + QStringLiteral("XG_GRUPE.STR"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Byte 0x9a is read back as š, so the file is decoded as Windows-1250.
    f.write("###\nAMB1 splo\x9ana\n");
    f.close();
    ASSERT_TRUE(loadInitFile(dir, GroupsFileName, memo, &found, &error));
    EXPECT_TRUE(found);
    EXPECT_EQ(memo, (QStringList{QStringLiteral("###"), QStringLiteral("AMB1 splošna")}));
    // Saving under GroupsFileName writes to the existing upper-case file rather than creating a
    // second one, and an empty list leaves it empty.
    ASSERT_TRUE(saveInitFile(dir, GroupsFileName, {}, &error));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("XG_GRUPE.STR")});
    EXPECT_EQ(QFileInfo(dir + QStringLiteral("XG_GRUPE.STR")).size(), 0);
    ASSERT_TRUE(saveInitFile(dir, GroupsFileName, {QStringLiteral("A"), QStringLiteral("š")}, &error));
    f.open(QIODevice::ReadOnly);
    // Lines are written with CRLF, and š is encoded back to 0x9a.
    EXPECT_EQ(f.readAll(), QByteArray("A\r\n\x9a\r\n"));
    f.close();

    // A character Windows-1250 lacks is refused, naming the line; the file stays.
    EXPECT_FALSE(saveInitFile(dir, GroupsFileName, {QStringLiteral("A"), QStringLiteral("\u4e2d")}, &error));
    EXPECT_TRUE(error.contains(QLatin1String("2"))) << error.toStdString();
    // The six bytes written before remain: "A" and š, each followed by CRLF.
    EXPECT_EQ(QFileInfo(dir + QStringLiteral("XG_GRUPE.STR")).size(), 6);
}

}  // namespace
