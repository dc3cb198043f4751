/*
 * Tests the forms family OBR: KA900REP with its child rows in KA901RAT and KA902RPR. It covers
 * obrazciFilter, and preparation followed by refresh into TARGET, either through command files or
 * by calling osveziObrazce directly. Each test prepares with pripravi first, may edit the transfer
 * DBFs with popraviDBF, then refreshes. It compares the refresh page's counters, the OBR.rez
 * result lines, the log lines and the journal entry with the expected outcome.
 */
#include "CatalogueFixture.h"

#include <gtest/gtest.h>

using namespace zvt;
using namespace zvt::test;

namespace {

// Result lines of the first refresh of the demo: a header, then POPR lines for changed rows and
// NOVO lines for new ones, with each form's children following it.
const QStringList PrvaOsvezitev{
    "OBRAZCI (KA900REP,KA901RAT,KA902RPR)",
    "POPR(901): 7  4002",
    "POPR(902): 7  302",
    "POPR(900): 8",
    "NOVO(901): 8  3",
    "NOVO(902): 8  Glava",
    "NOVO(900): Delovni nalog",
    "NOVO(901): 42  1",
    "NOVO(901): 42  2",
    "NOVO(902): 42  Glava",
    "NOVO(902): 42  Telo",
    "NOVO(900): Izvid specialista",
    "NOVO(901): 43  1",
};

// The twelve counters in page order: total, inserted, updated and errors for 900, then 901, then
// 902; a counter with nothing counted stays an empty string.
QStringList stevci(const catalogues::ObrRefreshPage &p)
{
    return {p.edSt900, p.edIns900, p.edUp900, p.edErr900, p.edSt901, p.edIns901, p.edUp901, p.edErr901,
            p.edSt902, p.edIns902, p.edUp902, p.edErr902};
}

}  // namespace

TEST(ObrazciFilter, ListGoesInAsTypedAndPercentSelectsAll)
{
    // Both '%' and an empty filter give no condition at all.
    EXPECT_EQ(catalogues::obrazciFilter("%"), "");
    EXPECT_EQ(catalogues::obrazciFilter(""), "");
    // A list is pasted unchanged into an in (...) clause that ends in 'and ', ready to be followed
    // by further conditions.
    EXPECT_EQ(catalogues::obrazciFilter("40,41"), "sifra900 in (40,41) and ");
}

TEST_F(CatalogueFixture, ObrPrepareAndRefreshFromCommandFiles)
{
    ASSERT_EQ(pripravi("OBR"), 0) << ui.messages.join('\n').toStdString();
    // Prepared at the source: 6 forms, 11 rows of 901 and 7 of 902.
    EXPECT_EQ(QStringList({obr->priprava.ed900PrObr, obr->priprava.ed901PrObr, obr->priprava.ed902PrObr}), QStringList({"6", "11", "7"}));

    ASSERT_EQ(osvezi("OBR"), 0) << ui.messages.join('\n').toStdString();
    // Forms: 6 read, 2 new, 1 changed; 901: 11 read, 4 new, 1 changed; 902: 7 read, 3 new, 1
    // changed; no errors.
    EXPECT_EQ(stevci(obr->osvezitev), QStringList({"6", "2", "1", "", "11", "4", "1", "", "7", "3", "1", ""}));
    EXPECT_EQ(rezultat("OBR.rez"), PrvaOsvezitev);
    // New forms take the highest key plus one, consecutively; their children come with them.
    EXPECT_EQ(vrstice("TARGET", "select sifra900,desc_900 from VRBA.KA900REP where sifra900>12 order by sifra900"),
              "13|Delovni nalog;14|Izvid specialista");
    // The new 902 rows take keys 131 to 133, point at form 8 and the new form 13, and carry
    // user_ipl INF.
    EXPECT_EQ(vrstice("TARGET", "select sifra902,sifra900,desc_902,user_ipl from VRBA.KA902RPR where sifra902>130 order by sifra902"),
              "131|8|Glava|INF;132|13|Glava|INF;133|13|Telo|INF");
    // Key 10001 goes to form 8's new row and the next three go to forms 13 and 14, in the order of
    // the result lines.
    EXPECT_EQ(vrstice("TARGET", "select sifra901,sifra900,ordin901 from VRBA.KA901RAT where sifra901>10000 order by sifra901"),
              "10001|8|3;10002|13|1;10003|13|2;10004|14|1");
    EXPECT_EQ(vrstice("TARGET", "select left_900,param900 from VRBA.KA900REP where sifra900=8"), "10|kopij=2");
    EXPECT_EQ(vrstice("TARGET", "select font_901 from VRBA.KA901RAT where sifra901=9002"), "Arial,9");
    // One log line per table: the first carries the REFRESH prefix, and the other two are aligned
    // beneath it.
    const QStringList l = log();
    ASSERT_EQ(l.size(), 3);
    EXPECT_TRUE(l.at(0).endsWith("  REFRESH: VRBA  VRBA.PR900REP  INS:2  UPD:1  ERR:")) << l.at(0).toStdString();
    EXPECT_EQ(l.at(1), "                     VRBA  VRBA.PR901RAT  INS:4  UPD:1  ERR:");
    EXPECT_EQ(l.at(2), "                     VRBA  VRBA.PR902RPR  INS:3  UPD:1  ERR:");
    // journal returns the napakezvt column of this run's OBR entry: N here after a clean run, D in
    // the tests with errors.
    EXPECT_EQ(journal("OBR"), "N");

    // A second refresh finds nothing to do: only the header in the result and empty counts in the
    // log.
    ASSERT_EQ(osvezi("OBR"), 0);
    EXPECT_EQ(rezultat("OBR.rez"), QStringList{"OBRAZCI (KA900REP,KA901RAT,KA902RPR)"});
    EXPECT_TRUE(log().at(3).endsWith("VRBA.PR900REP  INS:  UPD:  ERR:")) << log().at(3).toStdString();
}

TEST_F(CatalogueFixture, ObrCheckOnlyListsWhatARealRunWouldDo)
{
    ASSERT_EQ(pripravi("OBR"), 0);
    // Snapshot of the three form tables and the sequence table, compared after the check-only run
    // to prove nothing was stored.
    const QStringList tabele{"select * from VRBA.KA900REP order by sifra900", "select * from VRBA.KA901RAT order by sifra901",
                             "select * from VRBA.KA902RPR order by sifra902", "select * from VRBA.KA999SEQ order by table_name"};
    QStringList prej;
    for (const QString &t : tabele)
        prej << vrstice("TARGET", t);
    ZvtRun &r = prijava("TARGET");
    // Check-only is chosen through the run's check box rather than a command.
    r.strani.checkBoxes.insert("cbOBRsamoPreverjanje", true);
    EXPECT_TRUE(catalogues::osveziObrazce(r, obr->osvezitev).clean());
    EXPECT_EQ(stevci(obr->osvezitev), QStringList({"6", "2", "1", "", "11", "4", "1", "", "7", "3", "1", ""}));
    EXPECT_EQ(rezultat("OBR.rez"), PrvaOsvezitev);
    for (qsizetype i = 0; i < tabele.size(); ++i)
        EXPECT_EQ(vrstice("TARGET", tabele.at(i)), prej.at(i)) << tabele.at(i).toStdString();
    // The closing prompt is the only question asked.
    ASSERT_EQ(ui.questions.size(), 1);
    EXPECT_EQ(ui.questions.at(0), "Konec preverjanja OBRAZCEV .       PREGLED?\r\n");
}

TEST_F(CatalogueFixture, ObrFailedFormKeepsItsChildrenOutAndItsKeyFree)
{
    ASSERT_EQ(pripravi("OBR"), 0);
    // Delovni nalog (record 4) cannot be inserted: its number does not read.
    popraviDBF("KA900REP.DBF", 4, "LEFT_900", "abc");
    // Exit code 2 marks a refresh that ended with errors.
    EXPECT_EQ(osvezi("OBR"), 2);
    // The failed form counts one error, and its two 901 and two 902 children are not inserted: 901
    // drops from 4 to 2 inserts and 902 from 3 to 1.
    EXPECT_EQ(stevci(obr->osvezitev), QStringList({"6", "2", "1", "1", "11", "2", "1", "", "7", "1", "1", ""}));
    // Key 13 stays free, so Izvid specialista takes it.
    EXPECT_EQ(vrstice("TARGET", "select sifra900,desc_900 from VRBA.KA900REP where sifra900>12"), "13|Izvid specialista");
    EXPECT_EQ(vrstice("TARGET", "select count(*) from VRBA.KA902RPR where sifra900=13"), "0");
    EXPECT_EQ(journal("OBR"), "D");
    // Reported without a user as well.
    EXPECT_TRUE(ui.messages.contains("NAPAKA pri osveževanju OBRAZCEV!"));
    // The failed form still gets its NOVO line in the result file.
    EXPECT_TRUE(rezultat("OBR.rez").contains("NOVO(900): Delovni nalog"));
}

TEST_F(CatalogueFixture, ObrChildrenAreFoundWhateverTheOrderOfTheFiles)
{
    ASSERT_EQ(pripravi("OBR"), 0);
    // The regions file turned round: the groups are no longer in key order.
    dbf::TXBase t;
    t.SetFilename((prenos + "KA902RPR.DBF").toStdString());
    t.Open();
    // Every record is read first and then written back in reverse, so record i receives the fields
    // of record n-i+1.
    const qint64 n = t.RecordCount();
    std::vector<std::vector<std::string>> zapisi;
    for (qint64 i = 1; i <= n; ++i) {
        t.GotoRecord(i);
        std::vector<std::string> z;
        for (int f = 1; f <= t.FieldCount(); ++f)
            z.push_back(t.GetFieldByNumber(f));
        zapisi.push_back(z);
    }
    for (qint64 i = 1; i <= n; ++i) {
        t.GotoRecord(i);
        for (int f = 1; f <= t.FieldCount(); ++f)
            t.PutFieldByNumber(f, zapisi.at(size_t(n - i)).at(size_t(f - 1)));
        t.Post();
    }
    t.Close();
    ASSERT_EQ(osvezi("OBR"), 0);
    // The same counters as with the file in its original order.
    EXPECT_EQ(stevci(obr->osvezitev), QStringList({"6", "2", "1", "", "11", "4", "1", "", "7", "3", "1", ""}));
}

TEST_F(CatalogueFixture, ObrPrekiniStopsBeforeTheNextFormAndTheRunEndsInOrder)
{
    ASSERT_EQ(pripravi("OBR"), 0);
    popraviDBF("KA900REP.DBF", 4, "LEFT_900", "abc");
    ZvtRun &r = prijava("TARGET");
    // "Prekini" pressed while the error of the fourth form is shown; the answer is Yes.
    ui.onQuestion = [&r] { r.pKonec = true; };
    // Called directly, so the stop shows in the returned TransferResult.
    const transfer::TransferResult rez = catalogues::osveziObrazce(r, obr->osvezitev);
    EXPECT_TRUE(rez.stopped);
    EXPECT_EQ(rez.stopReason, "Prekini");
    // Only four forms were read before the stop.
    EXPECT_EQ(obr->osvezitev.edSt900, "4");
    EXPECT_EQ(obr->osvezitev.edErr900, "1");
    EXPECT_EQ(ui.questionKinds.at(0), DialogKind::Warning);
    EXPECT_TRUE(ui.questions.at(0).startsWith("NAPAKA \r\nORA-01722")) << ui.questions.at(0).toStdString();
    EXPECT_EQ(journal("OBR"), "D");
    // The log line is still written, with the counts reached so far.
    EXPECT_TRUE(log().at(0).endsWith("VRBA.PR900REP  INS:1  UPD:1  ERR:1")) << log().at(0).toStdString();
    // The refresh button is enabled again after the stop.
    EXPECT_TRUE(obr->osvezitev.btOsveziOBREnabled);
}
