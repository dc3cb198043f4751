/*
 * Tests the refresh of analysis definitions in PR908CXR and their XML rows in I_XML_X03 from a
 * SOURCE to a TARGET database, on top of CatalogueFixture. Each fixture test first prepares the
 * analyses through the page at the source, which fills the AnaState preparation fields. It then
 * refreshes at the target and checks the page counters, the result file, the log lines, the
 * journal flag and the target's rows. The free-standing test checks the filter text and the date
 * parser on their own.
 */
#include "CatalogueFixture.h"

#include "transfer/TransferDbf.h"

#include <gtest/gtest.h>

using namespace zvt;
using namespace zvt::test;

namespace {

// Gathers the eight refresh counters in a fixed order, four for the definitions and then four for
// the XML rows, so one list comparison checks them all; an empty string means the counter was
// never set. The fourth and eighth count errors, as the failed-insert and missing-row tests show.
QStringList stevci(const catalogues::AnaRefreshPage &p)
{
    return {p.ed908Vseh, p.ed908Novih, p.ed908Popr, p.ed908Nap, p.edXMLVseh, p.edXMLNovih, p.edXMLPopr, p.edXMLNap};
}

class AnalizeTest : public CatalogueFixture {
protected:
    // After the fixture registers its items, the ANALIZEHC state is cast to AnaState and kept, so
    // tests can set page options and read counters directly.
    void registered() override
    {
        CatalogueFixture::registered();
        ana = std::dynamic_pointer_cast<AnaState>(registry->byItem(QStringLiteral("ANALIZEHC"))->state);
    }
    // The analyses prepared through their page at the source, with or without "tudi update".
    void pripraviStran(bool update = true)
    {
        // Preparation runs at the SOURCE, and the run is reset afterwards so the next login or
        // refresh starts a fresh run at the target.
        ZvtRun &r = prijava("SOURCE");
        // With update off, the unmarked test below sees the found definitions counted as changed
        // but left as they were.
        ana->priprava.cbAHCUpdate = update;
        ASSERT_TRUE(catalogues::pripraviAnalize(r, ana->priprava).clean()) << ui.messages.join('\n').toStdString();
        run.reset();
    }
    std::shared_ptr<AnaState> ana;
};

}  // namespace

TEST(AnalizeFilter, ListGoesInAsTypedAndDatesWithoutDotsParse)
{
    // "%" and an empty text mean no filter; any other text goes into the in-list unchanged,
    // followed by "and" so that more conditions can follow.
    EXPECT_EQ(catalogues::analizeFilter("%"), "");
    EXPECT_EQ(catalogues::analizeFilter(""), "");
    EXPECT_EQ(catalogues::analizeFilter("'POR_01','AND_02'"), "code_908 in ('POR_01','AND_02') and");

    // Dates are DDMMYYYY without dots, optionally followed by a time; an empty value gives an
    // invalid QVariant, and a seven-digit date, day 32, a dotted form, hour 25 or letters throw
    // RowError.
    EXPECT_EQ(catalogues::analysisDate("05032024", "D"), QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))));
    EXPECT_EQ(catalogues::analysisDate("05032024 14:30:00", "D"), QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 30))));
    EXPECT_FALSE(catalogues::analysisDate("", "D").isValid());
    for (const char *bad : {"1032024", "32012024", "05.03.2024", "05032024 25:00:00", "abc"})
        EXPECT_THROW(catalogues::analysisDate(bad, "D"), transfer::RowError) << bad;
}

TEST_F(AnalizeTest, RefreshInsertsNewDefinitionsWithTheirXmlAndOverwritesMarkedOnes)
{
    pripraviStran();
    // Preparation found five definitions and five XML rows at the source.
    EXPECT_EQ(ana->priprava.edAHC908, "5");
    EXPECT_EQ(ana->priprava.edAHCXML, "5");

    // POR_07 of the target has no XML row (SIFRAX03 NULL): its XML update is the run's one error.
    ASSERT_EQ(osvezi("ANALIZEHC"), 2) << ui.messages.join('\n').toStdString();
    // Two new and two changed on each side; the definition error count stays empty, and POR_07
    // gives the single XML error.
    EXPECT_EQ(stevci(ana->osvezitev), QStringList({"5", "2", "2", "", "5", "2", "2", "1"}));
    const QString hc = vrstice("TARGET", "select code_055 from VRBA.KA055HC0 where sifra055=15502");
    // The result file lists the title, each overwritten code as POPR and each new definition as
    // NOVO with the target's code_055 for record 15502.
    EXPECT_EQ(rezultat("OBR.rez"), QStringList({"ANALIZE MED.PODATKOV (PR908CXR,I_XML_X03)", "POPR : POR_01", "POPR : POR_07",
                                                "NOVO : " + hc, "NOVO : " + hc}));
    // New definitions with XML rows of their own, the text whole.
    EXPECT_EQ(vrstice("TARGET", "select d.code_908,d.sifrax03,length(x.xml__003),d.sifra055 from VRBA.PR908CXR d, VRBA.I_XML_X03 x "
                                "where x.sifrax03=d.sifrax03 and d.sifra908>1000 order by d.sifra908"),
              "AND_02|1001|4219|15502;AND_06|1002|4219|15502");
    // The new XML text arrives whole: source row 203 equals target row 1002.
    EXPECT_EQ(vrstice("SOURCE", "select xml__003 from VRBA.I_XML_X03 where sifrax03=203"),
              vrstice("TARGET", "select xml__003 from VRBA.I_XML_X03 where sifrax03=1002"));
    // Overwritten with the source's texts and stamps.
    EXPECT_EQ(vrstice("TARGET", "select desc_908,to_char(datumipl,'DD.MM.YYYY HH24:MI:SS') from VRBA.PR908CXR where code_908='POR_01'"),
              "Poročilo o obiskih po ambulantah|18.03.2025 16:45:12");
    EXPECT_EQ(vrstice("SOURCE", "select xml__003 from VRBA.I_XML_X03 where sifrax03=201"),
              vrstice("TARGET", "select xml__003 from VRBA.I_XML_X03 where sifrax03=601"));
    EXPECT_EQ(vrstice("TARGET", "select count(*) from VRBA.PR908CXR where code_908='BOD_03'"), "0");
    const QStringList l = log();
    ASSERT_EQ(l.size(), 2);
    // There is one log line per table, the second aligned beneath the first with blanks; ERR stays
    // empty without errors and shows 1 for the XML update.
    EXPECT_TRUE(l.at(0).endsWith("  REFRESH: VRBA  VRBA.PR908CXR  INS:2  ERR:")) << l.at(0).toStdString();
    EXPECT_EQ(l.at(1), "                     VRBA  VRBA.I_XML_X03  INS:2  ERR:1");
    // The journal entry is set to D even though the run had an error.
    EXPECT_EQ(journal("MEDANALIZE"), "D");
}

TEST_F(AnalizeTest, UnmarkedAndCheckOnlyRunsCountButTouchNothing)
{
    const QStringList tabele{"select * from VRBA.PR908CXR order by sifra908", "select * from VRBA.I_XML_X03 order by sifrax03"};
    QStringList prej;
    for (const QString &t : tabele)
        prej << vrstice("TARGET", t);

    // Check-only: the counters of a real run, the title line only.
    pripraviStran();
    ZvtRun &r = prijava("TARGET");
    // Marking cbAHCTest on the target's page makes the run check only.
    r.strani.checkBoxes.insert("cbAHCTest", true);
    EXPECT_TRUE(catalogues::osveziAnalize(r, ana->osvezitev).clean());
    // In a check-only run the new-definition and error counts stay empty, while the changed count
    // and all the XML counts are filled.
    EXPECT_EQ(stevci(ana->osvezitev), QStringList({"5", "", "2", "", "5", "2", "2", ""}));
    EXPECT_EQ(rezultat("OBR.rez"), QStringList{"ANALIZE MED.PODATKOV (PR908CXR,I_XML_X03)"});
    ASSERT_EQ(ui.questions.size(), 1);
    // The closing question ends with \r\n.
    EXPECT_EQ(ui.questions.at(0), "Konec preverjanja DEFINICIJ ANALIZ MED.PODATKOV .       PREGLED?\r\n");
    for (qsizetype i = 0; i < tabele.size(); ++i)
        EXPECT_EQ(vrstice("TARGET", tabele.at(i)), prej.at(i)) << tabele.at(i).toStdString();

    // Unmarked: the found ones are counted as changed and left as they are.
    pripraviStran(false);
    // With update off, the run returns 0 and POR_01 keeps the target's old description.
    ASSERT_EQ(osvezi("ANALIZEHC"), 0);
    EXPECT_EQ(stevci(ana->osvezitev), QStringList({"5", "2", "2", "", "5", "2", "2", ""}));
    EXPECT_EQ(vrstice("TARGET", "select desc_908 from VRBA.PR908CXR where code_908='POR_01'"), "Obiski po ambulantah");
}

TEST_F(AnalizeTest, AFailedDefinitionInsertLeavesNoXmlRow)
{
    pripraviStran();
    // AND_02 (record 3): its date does not read, so its definition cannot be inserted.
    popraviDBF("PR908CXR.DBF", 3, "DATE_908", "1032024");
    EXPECT_EQ(osvezi("ANALIZEHC"), 2);
    // Now the definition error count is 1 as well, while the new counts still read 2 on both
    // sides.
    EXPECT_EQ(stevci(ana->osvezitev), QStringList({"5", "2", "2", "1", "5", "2", "2", "1"}));
    // Only AND_06 and its XML row 1002 reach the target, so the failed definition leaves no XML
    // row behind.
    EXPECT_EQ(vrstice("TARGET", "select d.code_908,d.sifrax03 from VRBA.PR908CXR d where d.sifra908>1000"), "AND_06|1002");
    EXPECT_EQ(vrstice("TARGET", "select sifrax03 from VRBA.I_XML_X03 where sifrax03>1000"), "1002");
    const QString hc = vrstice("TARGET", "select code_055 from VRBA.KA055HC0 where sifra055=15502");
    EXPECT_TRUE(rezultat("OBR.rez").contains("NOVO : " + hc + " "));
    EXPECT_EQ(journal("MEDANALIZE"), "D");
    // The failure is also reported to the user as a message.
    EXPECT_TRUE(ui.messages.contains("NAPAKA pri osveževanju ANALIZ MEDICINSKIH ANALIZ!"));
}

TEST_F(AnalizeTest, AnXmlUpdateThatFindsNoRowIsAnError)
{
    pripraviStran();
    // The demo target's POR_07 has SIFRAX03 NULL.
    ASSERT_EQ(vrstice("TARGET", "select count(*) from VRBA.PR908CXR where code_908='POR_07' and sifrax03 is null"), "1");
    EXPECT_EQ(osvezi("ANALIZEHC"), 2);
    EXPECT_EQ(ana->osvezitev.edXMLNap, "1");
    EXPECT_EQ(ana->osvezitev.ed908Nap, "");
    // POR_07 must be among what the run displayed.
    EXPECT_TRUE(prikazano("POR_07")) << ui.messages.join('\n').toStdString();
}
