/*
 * Tests the palettes family PALETE. preberiInicializacijoPalet parses the xp_palet.str text into
 * PaletteGroups, preparation writes the xp116pal, xp116nhc and xp011nhc DBFs, and refresh turns
 * them into rows of KA116PAL, PO116NHC and KA011NHC in the target. PaleteFixture writes the demo
 * text before each preparation. Tests then alter the files or the target's sequence to cause
 * errors, and read the napGrupe.txt summary, the log and the target's rows. The last test runs the
 * commands against a multi-database installation.
 */
#include "CatalogueFixture.h"

#include "transfer/DbfCreation.h"
#include "transfer/InitText.h"
#include "transfer/TransferDbf.h"

#include <gtest/gtest.h>

using namespace zvt;
using namespace zvt::test;

namespace {

// The palettes text as "list|code:S;code:-;..." (S: services carried).
QString describe(const transfer::PaletteGroups &p)
{
    // Each group's code gets :S or :-, joined by ';' and placed after the list text; codes 12 and
    // B1 give '12,B1,|12:S;B1:-'.
    QStringList e;
    for (const transfer::tipGrupaStr &g : p.grupe)
        e << g.grupa + (g.storitve ? QStringLiteral(":S") : QStringLiteral(":-"));
    return p.seznam + QLatin1Char('|') + e.join(QLatin1Char(';'));
}

// The demo text: four blocks split by ###, each a code followed by STORITVE.
const QStringList DemoText{"12 STORITVE", "###", "A7 STORITVE", "###", "G1 STORITVE", "###", "X9 STORITVE"};

// Every value of `field` in a transfer file, in file order.
QStringList column(const QString &path, const char *field)
{
    dbf::TXBase t;
    t.SetFilename(path.toStdString());
    t.Open();
    QStringList l;
    // One value per record, from GotoBOF until Eof.
    for (t.GotoBOF(); !t.Eof(); t.GotoNext())
        l << transfer::dbfText(t, QLatin1String(field));
    t.Close();
    return l;
}

}  // namespace

TEST(PaletteText, ReadsHeadsOnlyInAnyNumber)
{
    const struct {
        const char *what;
        QStringList lines;
        const char *expected;
    } cases[] = {
        {"empty text", {}, "|"},
        {"demo text", DemoText, "12,A7,G1,X9,|12:S;A7:S;G1:S;X9:S"},
        {"other lines are comments", {"12 STORITVE x", "A7 komentar", "###", "B1"}, "12,B1,|12:S;B1:-"},
        {"trailing blanks go, leading ones give an empty code", {"12   ", "###", " A7 STORITVE"}, "12,,|12:-;:S"},
        {"two markers in a row and a trailing marker", {"12", "###", "###", "B1", "###"}, "12,B1,|12:-;:-;B1:-;:-"},
        {"lower-case storitve carries nothing", {"12 storitve"}, "12,|12:-"},
    };
    // Only a block's first line counts: '12 STORITVE x' gives 12 with services and 'A7 komentar'
    // is skipped. Every ###, even one doubled or trailing, closes a group, so an empty group
    // follows it.
    for (const auto &c : cases)
        EXPECT_EQ(describe(transfer::preberiInicializacijoPalet(c.lines)), QString::fromUtf8(c.expected)) << c.what;

    // No limit of 100 blocks.
    QStringList many;
    for (int i = 0; i < 150; ++i)
        many << QStringLiteral("P%1").arg(i) << QStringLiteral("###");
    // 150 blocks that each end in ### give 151 groups, the last one empty after the final marker.
    EXPECT_EQ(transfer::preberiInicializacijoPalet(many).grupe.size(), 151u);
}

TEST(PaletteText, TheGroupOfAPaletteIsTheFirstMatchBeforeTheLastElseTheLast)
{
    // A appears in the first group and again in the last.
    const transfer::PaletteGroups p = transfer::preberiInicializacijoPalet({"A", "###", "B STORITVE", "###", "A STORITVE"});
    EXPECT_FALSE(p.forCode("A")->storitve);   // the first A
    EXPECT_TRUE(p.forCode("B")->storitve);
    EXPECT_TRUE(p.forCode("2")->storitve);    // none: the last
    const transfer::PaletteGroups q = transfer::preberiInicializacijoPalet({"A STORITVE", "###", "A"});
    // The first A is chosen even though only it carries services, because a match before the last
    // group wins.
    EXPECT_TRUE(q.forCode("A")->storitve);
    // With no groups at all there is nothing to fall back on, so the result is null.
    EXPECT_EQ(transfer::preberiInicializacijoPalet({}).forCode("A"), nullptr);
}

class PaleteFixture : public CatalogueFixture {
protected:
    void registered() override
    {
        // The base registration runs first, so sks and obr are set as well.
        CatalogueFixture::registered();
        pal = std::dynamic_pointer_cast<PalState>(registry->byItem(QStringLiteral("PALETE"))->state);
    }
    // Writes DemoText as xp_palet.str into the transfer directory.
    void demoText() { ASSERT_TRUE(writeTextFile(prenos + QStringLiteral("xp_palet.str"), DemoText)); }
    std::shared_ptr<PalState> pal;
};

TEST_F(PaleteFixture, PrepareAndRefreshTheDemo)
{
    demoText();
    ASSERT_EQ(pripravi("PALETE"), 0) << ui.messages.join('\n').toStdString();
    // From the demo source: 5 palettes, 10 rows in xp116nhc and 9 services.
    EXPECT_EQ(column(prenos + "xp116pal.DBF", "CODE_116").size(), 5);
    EXPECT_EQ(column(prenos + "xp116nhc.DBF", "CODE_011").size(), 10);
    const QStringList services = column(prenos + "xp011nhc.DBF", "CODE_011");
    EXPECT_EQ(services.size(), 9);
    // Code E0001 is written to the services file exactly once.
    EXPECT_EQ(services.count("E0001"), 1);
    // No palette row has an empty code.
    EXPECT_FALSE(column(prenos + "xp116pal.DBF", "CODE_116").contains(QString()));

    ASSERT_EQ(osvezi("PALETE"), 0) << ui.messages.join('\n').toStdString();
    QStringList summary = rezultat("napGrupe.txt");
    // Trailing empty lines are dropped, so the table is the last five lines.
    while (!summary.isEmpty() && summary.last().isEmpty())
        summary.removeLast();
    ASSERT_GE(summary.size(), 6);
    const QStringList tail = summary.mid(summary.size() - 5);
    const QString indent(16, ' ');
    // Palettes: 5 read, 2 new, 0 changed, 2 errors; the same columns follow for links and
    // services.
    EXPECT_EQ(tail, QStringList({indent + "tabela  \t\tvseh\tnovih\tpopr\tnapak", indent + QString(68, '-'),
                                 indent + "palete  \t\t5\t2\t0\t2", indent + "povez.  \t\t10\t6\t0\t3",
                                 indent + "storitve\t\t9\t3\t0\t2"}))
        << summary.join('\n').toStdString();
    // Each error is listed by its message, including a line that ends right after 'Ni oddelka '.
    for (const char *m : {"Ni oddelka 0401", "Ni oddelka ", "Ni artikla ART003", "Ni davka DDV5"})
        EXPECT_TRUE(summary.contains(QString::fromUtf8(m))) << m;
    // A log line starts with a dd.mm.yyyy date and then ' REFRESH PALETE : '; MultilineOption lets
    // ^ match at the start of any line.
    EXPECT_TRUE(log().join('\n').contains(QRegularExpression("^\\d\\d\\.\\d\\d\\.\\d{4} REFRESH PALETE : ", QRegularExpression::MultilineOption)))
        << log().join('\n').toStdString();
    // The run leaves no PALETE journal entry.
    EXPECT_EQ(journal("PALETE"), "");
    // L0102 has no article: NULL, not a missing one.
    EXPECT_EQ(vrstice("TARGET", "select sifra010,user_ipl from VRBA.KA011NHC where code_011='L0102'"), "|INF");

    // The row counts of the three tables, joined as text, for comparison after a second run.
    const QString before = vrstice("TARGET", "select count(*) from VRBA.PO116NHC") + vrstice("TARGET", "select count(*) from VRBA.KA116PAL")
                           + vrstice("TARGET", "select count(*) from VRBA.KA011NHC");
    // The second refresh inserts nothing: the counts are unchanged, and the summary shows 0 new
    // palettes but still 2 errors.
    ASSERT_EQ(osvezi("PALETE"), 0);
    EXPECT_EQ(vrstice("TARGET", "select count(*) from VRBA.PO116NHC") + vrstice("TARGET", "select count(*) from VRBA.KA116PAL")
                  + vrstice("TARGET", "select count(*) from VRBA.KA011NHC"),
              before);
    EXPECT_TRUE(rezultat("napGrupe.txt").contains(indent + "palete  \t\t5\t0\t0\t2"));
}

TEST_F(PaleteFixture, BlankCodesAreErrorsNeverInserted)
{
    demoText();
    ASSERT_EQ(pripravi("PALETE"), 0);
    // Record 2 of each file loses its code.
    popraviDBF("xp116pal.DBF", 2, "CODE_116", QString());
    popraviDBF("xp011nhc.DBF", 2, "CODE_011", QString());
    // Null-coded rows counted beforehand, to show the refresh adds none.
    const QString before = vrstice("TARGET", "select count(*) from VRBA.KA116PAL where code_116 is null")
                           + vrstice("TARGET", "select count(*) from VRBA.KA011NHC where code_011 is null");
    EXPECT_EQ(osvezi("PALETE"), 2) << ui.messages.join('\n').toStdString();
    const QStringList summary = rezultat("napGrupe.txt");
    // Each blank code names its field, the file in lower case and the record number.
    EXPECT_TRUE(summary.contains("Prazna koda CODE_116 (xp116pal.dbf, vrstica 2)")) << summary.join('\n').toStdString();
    EXPECT_TRUE(summary.contains("Prazna koda CODE_011 (xp011nhc.dbf, vrstica 2)"));
    EXPECT_EQ(vrstice("TARGET", "select count(*) from VRBA.KA116PAL where code_116 is null")
                  + vrstice("TARGET", "select count(*) from VRBA.KA011NHC where code_011 is null"),
              before);
}

TEST_F(PaleteFixture, AFileWithoutAFieldIsRefusedNamingIt)
{
    demoText();
    // An old xp116nhc without CODE_011.
    ASSERT_TRUE(transfer::createDbfFile(prenos + "xp116nhc.DBF", {{"POPRAVI", "C", 1, 0}, {"CODE_116", "C", 20, 0}}).isEmpty());
    // The preparation fails with 2, and its message names the missing field.
    EXPECT_EQ(pripravi("PALETE"), 2);
    EXPECT_TRUE(ui.messages.join('\n').contains("CODE_011")) << ui.messages.join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(prenos + "xp116pal.DBF"));  // nothing was written
}

TEST_F(PaleteFixture, NoToAnInsertErrorStopsThisStageAndTheLaterOnes)
{
    demoText();
    ASSERT_EQ(pripravi("PALETE"), 0) << ui.messages.join('\n').toStdString();
    // The next palette key is one the target already has: the first new palette fails.
    izvedi("TARGET", "update vrba.ka999seq set last_val=40 where table_name='KA116PAL'");
    const QString servicesBefore = vrstice("TARGET", "select count(*) from VRBA.KA011NHC");
    const QString linksBefore = vrstice("TARGET", "select count(*) from VRBA.PO116NHC");
    // The scripted user answers No to the error question.
    ui.answer = false;
    EXPECT_EQ(osvezi("PALETE"), 2);
    // Exactly one warning question, starting with PALETE:, and the summary file opens with the
    // same text.
    ASSERT_EQ(ui.questions.size(), 1) << ui.questions.join('\n').toStdString();
    EXPECT_TRUE(ui.questions.first().startsWith("PALETE:")) << ui.questions.first().toStdString();
    EXPECT_EQ(ui.questionKinds, QList<DialogKind>{DialogKind::Warning});

    // The palettes after the failed one are not read; services and links never start.
    const QStringList summary = rezultat("napGrupe.txt");
    ASSERT_FALSE(summary.isEmpty());
    EXPECT_EQ(summary.first(), ui.questions.first());
    const QString indent(16, ' ');
    // Palettes: 2 read, 1 new, 1 error; links and services show all zeros.
    for (const QString &line : {indent + "palete  \t\t2\t1\t0\t1", indent + "povez.  \t\t0\t0\t0\t0", indent + "storitve\t\t0\t0\t0\t0"})
        EXPECT_TRUE(summary.contains(line)) << line.toStdString() << "\n" << summary.join('\n').toStdString();
    // No palette row from user INF reached the target.
    EXPECT_EQ(vrstice("TARGET", "select count(*) from VRBA.KA116PAL where user_ipl='INF'"), "0");
    EXPECT_EQ(vrstice("TARGET", "select count(*) from VRBA.KA011NHC"), servicesBefore);
    EXPECT_EQ(vrstice("TARGET", "select count(*) from VRBA.PO116NHC"), linksBefore);
    // The log still gets the run's summary.
    const QString logText = log().join('\n');
    EXPECT_TRUE(logText.contains(" REFRESH PALETE : ") && logText.contains("palete  \t\t2\t1\t0\t1")) << logText.toStdString();
}

TEST_F(PaleteFixture, EachInstallationOfAMultiDatabaseGetsItsOwnPalettes)
{
    demoText();
    ASSERT_EQ(pripravi("PALETE"), 0) << ui.messages.join('\n').toStdString();
    // A separate installation ZVTMULTI is installed from the served directory as the multi demo.
    served::InstallOptions o;
    o.servedDir = QStringLiteral(ZVT_SOURCE_DIR "/served");
    o.directory = root + "/databases/ZVTMULTI";
    o.demo = served::Demo::Multi;
    served::install(o);
    // vecInstalacij lists ZVTMULTI=TRUE.
    ASSERT_TRUE(writeTextFile(root + "/vecInstalacij", {"ZVTMULTI=TRUE"}));

    // The command list runs as the program runs it: connect to ZVTMULTI, then refresh the
    // palettes.
    EXPECT_EQ(zazeni({"CONNECT VRBA DEMO ZVTMULTI", "REFRESH PALETE"}), 0) << ui.messages.join('\n').toStdString();
    // Both installations hold the target's rows: each pass inserts the same into its own schema,
    // and the second pass adds nothing to the first one's.
    auto s = seja("ZVTMULTI");
    for (const char *schema : {"VRBA", "VRBA2"}) {
        const QString v = QLatin1String(schema);
        // In each schema, INF's new palettes are exactly 2 and A7.
        EXPECT_EQ(rowsAsText(s.get(), "select code_116 from " + v + ".KA116PAL where user_ipl='INF' order by code_116"), "2;A7") << schema;
        EXPECT_EQ(rowsAsText(s.get(), "select count(*) from " + v + ".KA011NHC where user_ipl='INF'"), "3") << schema;
        EXPECT_EQ(rowsAsText(s.get(), "select count(*) from " + v + ".PO116NHC"), "9") << schema;
    }
    // Each pass logs its own summary with its own new rows.
    for (const char *file : {"/log/ZVT_VRBA.LOG", "/log/ZVT_VRBA2.LOG"}) {
        QStringList l;
        ASSERT_TRUE(readTextLines(root + QLatin1String(file), l)) << file;
        const QString text = l.join('\n');
        EXPECT_TRUE(text.contains(" REFRESH PALETE : ")) << file;
        EXPECT_TRUE(text.contains("palete  \t\t5\t2\t0\t2")) << file << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains("storitve\t\t9\t3\t0\t2")) << file;
    }
}
