/*
 * Tests the parameter catalogue transfer. It covers the filter builder that turns a parameter
 * filter and a value filter into SQL, and the prepare-then-refresh cycle that copies new
 * parameters (007), their values (107) and the values' extensions (207) into the target. Each
 * fixture test first runs pripravi("PARAM") to write the DBF files. It then refreshes or checks
 * from those files and reads back the target rows, the OBR.rez listing, the log lines, the journal
 * flag and the trigger states. The counters the tests compare live in the ParState that
 * registered() fetches from the registry, so every run through the registry or a direct call fills
 * the same object.
 */
#include "CatalogueFixture.h"

#include <gtest/gtest.h>

using namespace zvt;
using namespace zvt::test;

namespace {

// Expected OBR.rez after the first refresh. It starts with a title line naming the three tables,
// and each new parameter's 007 line is followed by the 107 lines of its new values: three for
// MAX_CAKALNA, none for LOGO, one for each of the others.
const QStringList PrvaOsvezitev{
    "PARAMETRI (KA007PAR,PR107PAR,PR207EXT)",
    "NOVO(007): MAX_CAKALNA  NAROCANJE",
    "NOVO(107): MAX_CAKALNA  90",
    "NOVO(107): MAX_CAKALNA  60",
    "NOVO(107): MAX_CAKALNA  30",
    "NOVO(007): LOGO  IZPIS",
    "NOVO(007): ENOTA_REZ  LAB",
    "NOVO(107): ENOTA_REZ  mmol/L",
    "NOVO(007): VERZIJA  SISTEM",
    "NOVO(107): VERZIJA  2025.2",
    "NOVO(007): OBVESTILO_SMS  NAROCANJE",
    "NOVO(107): OBVESTILO_SMS  D",
};

// Puts the nine counter fields in a fixed order: parameters, values, extensions, each as read,
// inserted and errors. In these expectations a counter with nothing to report reads as an empty
// string, not "0".
QStringList stevci(const catalogues::ParRefreshPage &p)
{
    return {p.edSt007, p.edIns007, p.edErr007, p.edSt107, p.edIns107, p.edErr107, p.edSt207, p.edIns207, p.edErr207};
}

class ParametriTest : public CatalogueFixture {
protected:
    // The base class fills registry first, so the cast has something to look up.
    // dynamic_pointer_cast gives a null pointer if the PARAM item holds some other state type, and
    // every fixture test dereferences par.
    void registered() override
    {
        CatalogueFixture::registered();
        par = std::dynamic_pointer_cast<ParState>(registry->byItem(QStringLiteral("PARAM"))->state);
    }
    // Every trigger of the parameters enabled in the target.
    QString prozilci()
    {
        return vrstice("TARGET", "select trigger_name||'='||status from dba_triggers where trigger_name in "
                                 "('BTKA007PAR','BTPR107PAR','BTPR207EXT') order by trigger_name");
    }
    // Shares ownership with the registry item, so the counters a run writes into it can be read
    // here after the run.
    std::shared_ptr<ParState> par;
};

}  // namespace

// Each row gives the parameter filter, the value filter, the expected parameter clause and the
// expected value condition. The active-status test stat_007='1' is always in the clause, either
// alone or joined with "and" to a user's where clause. A value filter other than '%' adds a
// subquery on pr107par and also comes back unchanged as the value condition.
TEST(ParametriFilter, ClausesOfBothFilters)
{
    struct Case {
        const char *par, *vrednosti, *klavzula, *pogoj;
    } cases[] = {
        {"%", "%", " where stat_007='1' ", ""},
        // An empty value filter selects every value: otherwise both queries would be invalid.
        {"", "", " where stat_007='1' ", ""},
        {"where class007='LAB'", "%", " where class007='LAB' and stat_007='1' ", ""},
        {"%", "depen107='0102'", " where stat_007='1'  and sifra007 in (select sifra007 from pr107par where depen107='0102')",
         " and depen107='0102' "},
    };
    for (const Case &c : cases) {
        // The filter texts are printed with each failure, so a broken row can be told apart in the
        // loop.
        const catalogues::ParameterFilters f = catalogues::parametriFilter(c.par, c.vrednosti);
        EXPECT_EQ(f.parameterClause, c.klavzula) << c.par << " / " << c.vrednosti;
        EXPECT_EQ(f.valueCondition, c.pogoj) << c.par << " / " << c.vrednosti;
    }
}

// Prepare reports 7 parameters, 8 values and 4 extensions, and the parameter DBF has 7 records.
// The first refresh reads 7 parameters and inserts 5, reads and inserts 6 values, and reads and
// inserts 3 extensions, with no errors.
TEST_F(ParametriTest, PrepareAndRefreshAddOnlyMissingParametersWithTheirValues)
{
    ASSERT_EQ(pripravi("PARAM"), 0) << ui.messages.join('\n').toStdString();
    EXPECT_EQ(QStringList({par->priprava.ed007PrPar, par->priprava.ed107PrPar, par->priprava.ed207PrPar}), QStringList({"7", "8", "4"}));
    EXPECT_EQ(zapisovDBF("KA007PAR.DBF"), 7);

    ASSERT_EQ(osvezi("PARAM"), 0) << ui.messages.join('\n').toStdString();
    EXPECT_EQ(stevci(par->osvezitev), QStringList({"7", "5", "", "6", "6", "", "3", "3", ""}));
    EXPECT_EQ(rezultat("OBR.rez"), PrvaOsvezitev);
    // vrstice joins columns with '|' and rows with ';'. Keys above 1000 are the rows this run
    // added, each one stamped 'INF' in user_ipl.
    EXPECT_EQ(vrstice("TARGET", "select class007,attr_007,user_ipl from VRBA.KA007PAR where sifra007>1000 order by sifra007"),
              "NAROCANJE|MAX_CAKALNA|INF;IZPIS|LOGO|INF;LAB|ENOTA_REZ|INF;SISTEM|VERZIJA|INF;NAROCANJE|OBVESTILO_SMS|INF");
    // Values under the new keys of their parameters, SIFRAX31 and USERDEF1 as the source has them.
    EXPECT_EQ(vrstice("TARGET", "select p.attr_007,v.val1_107,v.sifrax31,v.userdef1,v.user_ipl from VRBA.PR107PAR v, VRBA.KA007PAR p "
                                "where p.sifra007=v.sifra007 and v.sifra107>1000 order by v.sifra107"),
              "MAX_CAKALNA|90||INT|INF;MAX_CAKALNA|60||INT|INF;MAX_CAKALNA|30||UKC|INF;ENOTA_REZ|mmol/L|5|INT|INF;"
              "VERZIJA|2025.2||INT|INF;OBVESTILO_SMS|D||UKC|INF");
    // Long texts whole; only the first extension of a value.
    EXPECT_EQ(vrstice("TARGET", "select length(descl007) from VRBA.KA007PAR where attr_007='ENOTA_REZ'"), "392");
    // Three extension rows are joined to their values. The length of 499 shows a long value text
    // arrives whole, and the 'Druga%' count of 0 below shows that a value's later extensions are
    // not copied.
    EXPECT_EQ(vrstice("TARGET", "select v.val1_107,length(e.val1_207) from VRBA.PR207EXT e, VRBA.PR107PAR v "
                                "where v.sifra107=e.sifra107 and e.sifra207>1000 order by e.sifra207"),
              "90|499;30|38;D|41");
    EXPECT_EQ(vrstice("TARGET", "select count(*) from VRBA.PR207EXT where val1_207 like 'Druga%'"), "0");
    // There are three log lines, one per table. Only the first carries a date prefix, so it is
    // checked with endsWith, and the next two are indented to line up under it. The log names the
    // PR007REP, PR107RAT and PR207RPR tables, not the target tables.
    const QStringList l = log();
    ASSERT_EQ(l.size(), 3);
    EXPECT_TRUE(l.at(0).endsWith("  REFRESH: VRBA  VRBA.PR007REP  INS:5  ERR:")) << l.at(0).toStdString();
    EXPECT_EQ(l.at(1), "                     VRBA  VRBA.PR107RAT  INS:6  ERR:");
    EXPECT_EQ(l.at(2), "                     VRBA  VRBA.PR207RPR  INS:3  ERR:");
    // "N" records a run without errors, in contrast with "D" in the failure test.
    EXPECT_EQ(journal("PARAMETRI"), "N");
    // The triggers must be enabled again once the run has finished.
    EXPECT_EQ(prozilci(), "BTKA007PAR=ENABLED;BTPR107PAR=ENABLED;BTPR207EXT=ENABLED");

    // A second run finds every parameter.
    ASSERT_EQ(osvezi("PARAM"), 0);
    // Only the title line is left and 7 parameters are read. Nothing counts as inserted, and the
    // value and extension counters stay empty.
    EXPECT_EQ(rezultat("OBR.rez"), QStringList{"PARAMETRI (KA007PAR,PR107PAR,PR207EXT)"});
    EXPECT_EQ(stevci(par->osvezitev), QStringList({"7", "", "", "", "", "", "", "", ""}));
}

// Snapshots the three parameter tables and KA999SEQ before the check, so the run can be shown to
// have neither written rows nor used up key numbers. The check box is set on the page before
// osveziParametre is called directly.
TEST_F(ParametriTest, CheckOnlyListsNewParametersWithoutValuesAndChangesNothing)
{
    ASSERT_EQ(pripravi("PARAM"), 0);
    const QStringList tabele{"select * from VRBA.KA007PAR order by sifra007", "select * from VRBA.PR107PAR order by sifra107",
                             "select * from VRBA.PR207EXT order by sifra207", "select * from VRBA.KA999SEQ order by table_name"};
    QStringList prej;
    for (const QString &t : tabele)
        prej << vrstice("TARGET", t);
    ZvtRun &r = prijava("TARGET");
    r.strani.checkBoxes.insert("cbOsveziParametri", true);
    EXPECT_TRUE(catalogues::osveziParametre(r, par->osvezitev).clean());
    // The check still counts 7 parameters read and 6 found new. Only 007 lines are listed, and
    // ENOTA_REZ appears twice in the listing.
    EXPECT_EQ(stevci(par->osvezitev), QStringList({"7", "6", "", "", "", "", "", "", ""}));
    EXPECT_EQ(rezultat("OBR.rez"),
              QStringList({"PARAMETRI (KA007PAR,PR107PAR,PR207EXT)", "NOVO(007): MAX_CAKALNA  NAROCANJE", "NOVO(007): LOGO  IZPIS",
                           "NOVO(007): ENOTA_REZ  LAB", "NOVO(007): ENOTA_REZ  LAB", "NOVO(007): VERZIJA  SISTEM",
                           "NOVO(007): OBVESTILO_SMS  NAROCANJE"}));
    for (qsizetype i = 0; i < tabele.size(); ++i)
        EXPECT_EQ(vrstice("TARGET", tabele.at(i)), prej.at(i)) << tabele.at(i).toStdString();
    // The only dialog is the closing question of the check.
    ASSERT_EQ(ui.questions.size(), 1);
    EXPECT_EQ(ui.questions.at(0), "Konec preverjanja PARAMETROV .       PREGLED?\r\n");
}

// A failing value makes its whole parameter roll back while the other new parameters stay. The
// refresh returns 2. The value counters show 6 read, 6 inserted and 1 error, and the extension
// counters still show 3 inserted.
TEST_F(ParametriTest, AFailedValueTakesItsWholeParameterBackAndTheOthersStay)
{
    ASSERT_EQ(pripravi("PARAM"), 0);
    // The second value of MAX_CAKALNA (2003, record 3) cannot be bound.
    popraviDBF("PR107PAR.DBF", 3, "SIFRAX31", "abc");
    EXPECT_EQ(osvezi("PARAM"), 2);
    EXPECT_EQ(stevci(par->osvezitev), QStringList({"7", "5", "", "6", "6", "1", "3", "3", ""}));
    // No trace of MAX_CAKALNA: neither the parameter nor its values nor their extensions.
    EXPECT_EQ(vrstice("TARGET", "select count(*) from VRBA.KA007PAR where attr_007='MAX_CAKALNA'"), "0");
    EXPECT_EQ(vrstice("TARGET", "select count(*) from VRBA.PR107PAR where attr_007='MAX_CAKALNA'"), "0");
    EXPECT_EQ(vrstice("TARGET", "select count(*) from VRBA.PR207EXT where sifra107 not in (select sifra107 from VRBA.PR107PAR)"), "0");
    // Of the 5 new parameters, 4 remain. Of the 6 new values, 3 remain, because MAX_CAKALNA's
    // three values left with it.
    EXPECT_EQ(vrstice("TARGET", "select count(*) from VRBA.KA007PAR where sifra007>1000"), "4");
    EXPECT_EQ(vrstice("TARGET", "select count(*) from VRBA.PR107PAR where sifra107>1000"), "3");
    EXPECT_TRUE(log().at(1).endsWith("PR107RAT  INS:6  ERR:1")) << log().at(1).toStdString();
    EXPECT_EQ(journal("PARAMETRI"), "D");
    EXPECT_TRUE(ui.messages.contains("NAPAKA pri osveževanju PARAMETROV!"));
    // The triggers are switched back on after a failed run as well.
    EXPECT_EQ(prozilci(), "BTKA007PAR=ENABLED;BTPR107PAR=ENABLED;BTPR207EXT=ENABLED");
}

// Record 3 of the parameter DBF gets a blank ATTR_007. It is counted as 1 error, leaving 4 inserts
// out of the usual 5, and no row with a null attribute is written.
TEST_F(ParametriTest, ABlankClassOrAttributeIsAnErrorNotAnInsert)
{
    ASSERT_EQ(pripravi("PARAM"), 0);
    popraviDBF("KA007PAR.DBF", 3, "ATTR_007", "");
    EXPECT_EQ(osvezi("PARAM"), 2);
    EXPECT_EQ(par->osvezitev.edIns007, "4");
    EXPECT_EQ(par->osvezitev.edErr007, "1");
    EXPECT_EQ(vrstice("TARGET", "select count(*) from VRBA.KA007PAR where attr_007 is null"), "0");
}

// Installs the Multi demo into ZVTMULTI and lists it in the vecInstalacij file. A single CONNECT
// plus REFRESH PARAM through zazeni then has to refresh both the VRBA and the VRBA2 installations.
TEST_F(ParametriTest, EachInstallationOfAMultiDatabaseGetsItsOwnParameters)
{
    ASSERT_EQ(pripravi("PARAM"), 0) << ui.messages.join('\n').toStdString();
    served::InstallOptions o;
    o.servedDir = QStringLiteral(ZVT_SOURCE_DIR "/served");
    o.directory = root + "/databases/ZVTMULTI";
    o.demo = served::Demo::Multi;
    served::install(o);
    ASSERT_TRUE(writeTextFile(root + "/vecInstalacij", {"ZVTMULTI=TRUE"}));

    EXPECT_EQ(zazeni({"CONNECT VRBA DEMO ZVTMULTI", "REFRESH PARAM"}), 0) << ui.messages.join('\n').toStdString();
    // The second pass writes VRBA2's tables under VRBA2's own keys, stamped 'INF', and leaves
    // VRBA with what its own pass wrote.
    const QString nove = "select attr_007||'|'||user_ipl from %1.KA007PAR where attr_007='MAX_CAKALNA'";
    EXPECT_EQ(vrstice("ZVTMULTI", nove.arg("VRBA")), "MAX_CAKALNA|INF");
    EXPECT_EQ(vrstice("ZVTMULTI", nove.arg("VRBA2")), "MAX_CAKALNA|INF");
    // VRBA2 holds all three values of MAX_CAKALNA under its own parameter key.
    EXPECT_EQ(vrstice("ZVTMULTI", "select count(*) from VRBA2.PR107PAR v, VRBA2.KA007PAR p "
                                  "where p.sifra007=v.sifra007 and p.attr_007='MAX_CAKALNA'"),
              "3");
    // Each pass switched its own installation's triggers, and on again.
    EXPECT_EQ(vrstice("ZVTMULTI", "select table_owner||'.'||trigger_name||'='||status from dba_triggers where trigger_name in "
                                  "('BTKA007PAR','BTPR107PAR','BTPR207EXT') order by 1"),
              "VRBA.BTKA007PAR=ENABLED;VRBA.BTPR107PAR=ENABLED;VRBA.BTPR207EXT=ENABLED;"
              "VRBA2.BTKA007PAR=ENABLED;VRBA2.BTPR107PAR=ENABLED;VRBA2.BTPR207EXT=ENABLED");
    // Each installation writes its own log file, named after its schema.
    QStringList l1, l2;
    ASSERT_TRUE(readTextLines(root + "/log/ZVT_VRBA.LOG", l1));
    ASSERT_TRUE(readTextLines(root + "/log/ZVT_VRBA2.LOG", l2));
    // The log lines keep the served system's table names.
    EXPECT_TRUE(l1.join('\n').contains("VRBA.PR107RAT  INS:6  ERR:")) << l1.join('\n').toStdString();
    EXPECT_TRUE(l2.join('\n').contains("VRBA.PR107RAT  INS:6  ERR:")) << l2.join('\n').toStdString();
}
