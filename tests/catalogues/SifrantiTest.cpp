/*
 * Tests the shared codebook transfer. It covers sifrantiFilter, which turns a comma-separated
 * pattern text into a LIKE condition with bound patterns, and the SKS prepare-and-refresh cycle
 * that inserts and updates headers in KA000HED and values in KG000SS0 from the prepared DBF files.
 * Fixture tests run pripravi("SKS") first. They then either call osvezi or call osveziSifrante
 * directly on a session from prijava, and compare the counters in sks->osvezitev, the SKS.rez
 * listing, the log lines and the journal. The cases are a repeated refresh, check-only mode, a
 * failing header insert with and without dialogs, a missing input file, and a multi-installation
 * database.
 */
#include "CatalogueFixture.h"

#include <gtest/gtest.h>

using namespace zvt;
using namespace zvt::test;
using zvt::catalogues::sifrantiFilter;

namespace {

// Expected SKS.rez after the first refresh. Header lines come first, then value lines carrying
// their key. Each updated value is followed by an indented line per changed field giving the old
// and the new text, and an old value that was empty shows as "staro:" with nothing after it.
const QStringList PrvaOsvezitev{
    "Skupni Šifranti",
    "POPR: DRZAVA",
    "NOVO: NAC_PLAC",
    "POPR: OBCINA",
    "NOVO: ZAKON_ST",
    "POPR: ZAVAROV",
    "POPR: DEJAVNOST  DEJ-302008-SPL-AMB01",
    "       OPIS1000 staro:OZD  novo:Osnovna zdravstvena dejavnost",
    "NOVO: DRZAVA  AT",
    "POPR: DRZAVA  BA",
    "       OPIS_000 staro:BiH  novo:Bosna in Hercegovina",
    "POPR: DRZAVA  HR",
    "       OPIS1000 staro:Hrvatska  novo:Republika Hrvaška",
    "NOVO: NAC_PLAC  K",
    "POPR: NAC_PLAC  O",
    "       OPIS_000 staro:OZZ  novo:Obvezno zavarovanje",
    "       OPIS1000 staro:  novo:Račun zavarovalnici",
    "POPR: OBCINA  050",
    "       OPIS_000 staro:Koper  novo:Koper - Capodistria",
    "NOVO: OBCINA  052",
    "NOVO: ZAKON_ST  P",
    "NOVO: ZAKON_ST  R",
    "NOVO: ZAKON_ST  S",
    "NOVO: ZAKON_ST  V",
    "NOVO: ZAVAROV  SAM",
};

}  // namespace

// Patterns are trimmed and empty pieces are dropped, so " Z% , P1%," gives two patterns. An empty
// text still gives one empty pattern. Each pattern becomes its own :fN placeholder joined with
// "or", so a quote stays in the bound value, and a 121-character pattern comes back uncut.
TEST(SifrantiFilter, PatternsAreTrimmedBoundAndNeverCut)
{
    struct Case {
        QString text, condition;
        QStringList patterns;
    };
    // 120 'A' characters plus '%' make 121 characters, long enough to show that nothing is cut.
    const QString dolg = QString(120, 'A') + "%";
    const QList<Case> cases{
        {"Z%,P1%,G34", "(sifra000 like :f0 or sifra000 like :f1 or sifra000 like :f2)", {"Z%", "P1%", "G34"}},
        {" Z% , P1%,", "(sifra000 like :f0 or sifra000 like :f1)", {"Z%", "P1%"}},
        {"", "(sifra000 like :f0)", {""}},
        {"X'Y%", "(sifra000 like :f0)", {"X'Y%"}},
        {"B%," + dolg, "(sifra000 like :f0 or sifra000 like :f1)", {"B%", dolg}},
    };
    for (const Case &c : cases) {
        const auto f = sifrantiFilter(c.text);
        EXPECT_EQ(f.condition, c.condition) << c.text.toStdString();
        EXPECT_EQ(f.patterns, c.patterns) << c.text.toStdString();
    }
}

// Prepare writes 7 headers and 28 values. The refresh then inserts 2 headers and updates 3, and
// inserts 8 values and updates 5, with no errors.
TEST_F(CatalogueFixture, SksPrepareAndRefreshFromCommandFiles)
{
    ASSERT_EQ(pripravi("SKS"), 0) << ui.messages.join('\n').toStdString();
    EXPECT_EQ(zapisovDBF("KA000HED.DBF"), 7);
    EXPECT_EQ(zapisovDBF("KG000SS0.DBF"), 28);
    EXPECT_EQ(sks->priprava.edGlav, "7");
    EXPECT_EQ(sks->priprava.edVred, "28");

    ASSERT_EQ(osvezi("SKS"), 0) << ui.messages.join('\n').toStdString();
    const auto &p = sks->osvezitev;
    EXPECT_EQ(QStringList({p.edStGlSKS, p.edInsGlSKS, p.edUpdGlSKS, p.edErrGlSKS}), QStringList({"7", "2", "3", ""}));
    EXPECT_EQ(QStringList({p.edStVrSKS, p.edInsVrSKS, p.edUpdVrSKS, p.edErrVrSKS}), QStringList({"28", "8", "5", ""}));
    EXPECT_EQ(rezultat("SKS.rez"), PrvaOsvezitev);

    const QStringList l = log();
    ASSERT_EQ(l.size(), 2);
    // Only the first log line starts with a dd.mm.yyyy date, so it is matched by a pattern. The
    // second line is indented by the width of that prefix.
    EXPECT_TRUE(QRegularExpression("^\\d\\d\\.\\d\\d\\.\\d{4}  REFRESH: VRBA  VRBA.KA000HED  INS:2  UPD:3  ERR:$").match(l.at(0)).hasMatch())
        << l.at(0).toStdString();
    EXPECT_EQ(l.at(1), "                     VRBA  VRBA.KG000SS0  INS:8  UPD:5  ERR:");
    EXPECT_EQ(journal("SKS"), "N");

    // The padded CHAR key is updated through the compared row; the active HU row was compared
    // and left alone, the row without status too.
    EXPECT_EQ(vrstice("TARGET", "select opis1000 from VRBA.KG000SS0 where id___000=50006"), "Republika Hrvaška");
    // Of the two HU rows, 50009 has no status and 50010 is active. Both keep their texts.
    EXPECT_EQ(vrstice("TARGET", "select id___000,opis_000,stat_000 from VRBA.KG000SS0 where sifra000='DRZAVA' and rtrim(kljuc000)='HU' "
                                "order by id___000"),
              "50009|Ogrska|;50010|Madžarska|1");
    // New values are numbered by getSequence, new headers typed 'S' and stamped by getUser.
    EXPECT_EQ(vrstice("TARGET", "select min(id___000),max(id___000),count(*) from VRBA.KG000SS0 where id___000>51000"), "51001|51008|8");
    EXPECT_EQ(vrstice("TARGET", "select type_000,user_ipl from VRBA.KA000HED where sifra000='NAC_PLAC' and stat_000='1'"), "S|VRBA");

    // A second refresh of the same files finds nothing.
    ASSERT_EQ(osvezi("SKS"), 0);
    EXPECT_EQ(rezultat("SKS.rez"), QStringList{"Skupni Šifranti"});
    EXPECT_TRUE(log().at(2).endsWith("VRBA.KA000HED  INS:  UPD:  ERR:")) << log().at(2).toStdString();
    EXPECT_TRUE(log().at(3).endsWith("VRBA.KG000SS0  INS:  UPD:  ERR:")) << log().at(3).toStdString();
}

// With cbSKSsamoPreverjanje set, the counts and the listing match a real refresh. The value table,
// the header table and KA999SEQ are all compared before and after, so neither rows nor sequence
// numbers are used up.
TEST_F(CatalogueFixture, SksCheckOnlyCountsAndListsButWritesNothing)
{
    ASSERT_EQ(pripravi("SKS"), 0);
    const QString sql = "select * from VRBA.KG000SS0 order by id___000";
    const QString prej = vrstice("TARGET", sql), glave = vrstice("TARGET", "select * from VRBA.KA000HED order by sifra000,stat_000");
    const QString seq = vrstice("TARGET", "select * from VRBA.KA999SEQ order by table_name");

    ZvtRun &r = prijava("TARGET");
    r.strani.checkBoxes.insert("cbSKSsamoPreverjanje", true);
    const transfer::TransferResult rez = catalogues::osveziSifrante(r, sks->osvezitev);
    EXPECT_TRUE(rez.clean());
    const auto &p = sks->osvezitev;
    EXPECT_EQ(QStringList({p.edStGlSKS, p.edInsGlSKS, p.edUpdGlSKS, p.edStVrSKS, p.edInsVrSKS, p.edUpdVrSKS}),
              QStringList({"7", "2", "3", "28", "8", "5"}));
    EXPECT_EQ(rezultat("SKS.rez"), PrvaOsvezitev);
    EXPECT_EQ(vrstice("TARGET", sql), prej);
    EXPECT_EQ(vrstice("TARGET", "select * from VRBA.KA000HED order by sifra000,stat_000"), glave);
    EXPECT_EQ(vrstice("TARGET", "select * from VRBA.KA999SEQ order by table_name"), seq);
    // The single question is the closing question of the check, and the refresh button is left
    // enabled afterwards.
    ASSERT_EQ(ui.questions.size(), 1);
    EXPECT_EQ(ui.questions.at(0), "Konec preverjanja SKUPNIH ŠIFRANTOV .       PREGLED?\r\n");
    EXPECT_EQ(ui.results.size(), 1);
    EXPECT_TRUE(p.btOsveziSKSEnabled);
}

// Header 6 (ZAKON_ST) gets a non-numeric DOL__000, so its insert fails. The run still returns 2,
// counts 1 header error and goes on to insert all 8 values, and it marks the journal "D".
TEST_F(CatalogueFixture, SksFailingInsertIsCountedListedAndJournaled)
{
    ASSERT_EQ(pripravi("SKS"), 0);
    // ZAKON_ST, the sixth header, is new at the target: its insert fails on the number.
    popraviDBF("KA000HED.DBF", 6, "DOL__000", "abc");
    EXPECT_EQ(osvezi("SKS"), 2);
    EXPECT_EQ(sks->osvezitev.edErrGlSKS, "1");
    EXPECT_EQ(sks->osvezitev.edInsVrSKS, "8");  // unattended: the run goes on
    EXPECT_TRUE(rezultat("SKS.rez").contains("NAPAKA: dodajanje glaveZAKON_ST"));
    EXPECT_EQ(journal("SKS"), "D");
    EXPECT_TRUE(log().at(0).endsWith("VRBA.KA000HED  INS:2  UPD:3  ERR:1")) << log().at(0).toStdString();
    // Without a user the closing error message is not shown for the codebooks.
    EXPECT_FALSE(ui.messages.contains("NAPAKA pri osveževanju SKUPNIH ŠIFRANTOV!"));
}

// The same broken header is refreshed twice, with ui.answer set to false for both runs. The first
// run has cbBrez set, so no error dialog appears. The error is counted and listed, the run is not
// stopped and all 28 values are read, leaving only the closing question and the closing message.
TEST_F(CatalogueFixture, SksBrezSporocilKeepsTheDialogOnlyAndNoStopsTheRun)
{
    ASSERT_EQ(pripravi("SKS"), 0);
    popraviDBF("KA000HED.DBF", 6, "DOL__000", "abc");

    // "brez sporočil": no dialog, the error still counted and listed, the run goes on.
    {
        ZvtRun &r = prijava("TARGET");
        ui.answer = false;
        sks->osvezitev.cbBrez = true;
        const transfer::TransferResult rez = catalogues::osveziSifrante(r, sks->osvezitev);
        EXPECT_EQ(rez.errors, 1);
        EXPECT_FALSE(rez.stopped);
        EXPECT_EQ(sks->osvezitev.edStVrSKS, "28");
        EXPECT_TRUE(rezultat("SKS.rez").contains("NAPAKA: dodajanje glaveZAKON_ST"));
        ASSERT_EQ(ui.questions.size(), 1);  // only the closing question
        EXPECT_TRUE(ui.questions.at(0).startsWith("Konec osveževanja SKUPNIH ŠIFRANTOV "));
        EXPECT_TRUE(ui.messages.contains("NAPAKA pri osveževanju SKUPNIH ŠIFRANTOV!"));
    }
    // The same error with the dialog, answered No: the header loop stops after it, the values
    // are not started, the journal and the log still follow.
    ui.questions.clear();
    ui.questionKinds.clear();
    ZvtRun &r = prijava("TARGET");
    sks->osvezitev.cbBrez = false;
    const transfer::TransferResult rez = catalogues::osveziSifrante(r, sks->osvezitev);
    EXPECT_TRUE(rez.stopped);
    ASSERT_GE(ui.questions.size(), 1);
    EXPECT_TRUE(ui.questions.at(0).startsWith("NAPAKA \r\nORA-01722")) << ui.questions.at(0).toStdString();
    EXPECT_EQ(ui.questionKinds.at(0), DialogKind::Information);  // a header insert
    // The header loop stopped at the sixth header, and the value counter stays empty. The journal
    // holds one "D" for each of the two failed runs.
    EXPECT_EQ(sks->osvezitev.edStGlSKS, "6");
    EXPECT_EQ(sks->osvezitev.edStVrSKS, "");
    EXPECT_EQ(journal("SKS"), "D;D");
    EXPECT_TRUE(log().last().endsWith("VRBA.KG000SS0  INS:  UPD:  ERR:")) << log().last().toStdString();
}

// After a successful refresh the value DBF is deleted. The next refresh returns 2 with a message
// that names the file with a lower-case extension. SKS.rez keeps the earlier listing, and no log
// lines are added.
TEST_F(CatalogueFixture, SksMissingFileLeavesThePreviousResult)
{
    ASSERT_EQ(pripravi("SKS"), 0);
    ASSERT_EQ(osvezi("SKS"), 0);
    const QStringList prej = rezultat("SKS.rez");
    QFile::remove(prenos + "KG000SS0.DBF");
    EXPECT_EQ(osvezi("SKS"), 2);
    EXPECT_TRUE(ui.messages.contains("Datoteka " + prenos + "KG000SS0.dbf ne obstaja"));
    EXPECT_EQ(rezultat("SKS.rez"), prej);
    EXPECT_EQ(log().size(), 2);  // no log lines of the run that did not start
}

// Both installations get 2 header inserts, but VRBA2 gets 4 header updates against VRBA's 3. Both
// end up with the SPOL description, and VRBA2 gets the ZAKON_ST header.
TEST_F(CatalogueFixture, SksRefreshesEveryInstallationOfAMultiDatabase)
{
    ASSERT_EQ(pripravi("SKS"), 0);
    served::InstallOptions o;
    o.servedDir = QStringLiteral(ZVT_SOURCE_DIR "/served");
    o.directory = root + "/databases/ZVTMULTI";
    o.demo = served::Demo::Multi;
    served::install(o);
    ASSERT_TRUE(writeTextFile(root + "/vecInstalacij", {"ZVTMULTI=TRUE"}));

    EXPECT_EQ(zazeni({"CONNECT VRBA DEMO ZVTMULTI", "REFRESH SKS"}), 0) << ui.messages.join('\n').toStdString();
    QStringList l1, l2;
    ASSERT_TRUE(readTextLines(root + "/log/ZVT_VRBA.LOG", l1));
    ASSERT_TRUE(readTextLines(root + "/log/ZVT_VRBA2.LOG", l2));
    // Returns the first log line that has the table name directly followed by "  INS:". If no such
    // line exists it returns an empty string, so the endsWith checks below fail.
    auto vrstica = [](const QStringList &l, const QString &tabela) {
        for (const QString &v : l)
            if (v.contains(tabela + "  INS:"))
                return v;
        return QString();
    };
    EXPECT_TRUE(vrstica(l1, "VRBA.KA000HED").endsWith("INS:2  UPD:3  ERR:")) << l1.join('\n').toStdString();
    EXPECT_TRUE(vrstica(l2, "VRBA.KA000HED").endsWith("INS:2  UPD:4  ERR:")) << l2.join('\n').toStdString();
    auto s = seja("ZVTMULTI");
    EXPECT_EQ(rowsAsText(s.get(), "select desc_000 from VRBA.KA000HED where sifra000='SPOL'"), "Spol osebe");
    EXPECT_EQ(rowsAsText(s.get(), "select desc_000 from VRBA2.KA000HED where sifra000='SPOL'"), "Spol osebe");
    EXPECT_EQ(rowsAsText(s.get(), "select count(*) from VRBA2.KA000HED where sifra000='ZAKON_ST'"), "1");
}
