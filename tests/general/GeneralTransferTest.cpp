// Preparation and refresh of general tables end to end, on the demo installations: the
// source prepares the DBF files from its tables, the target is refreshed from them.
#include "GeneralFixture.h"

#include "runtime/RunLog.h"

#include <QRegularExpression>

using namespace zvt;
using namespace zvt::test;

namespace {

const QString kFaktur = QStringLiteral("FA100ART");
const QString kSpg = QStringLiteral("PO061SPG");

QString dolgoBesedilo(int znakov)
{
    QString s;
    const QString kos = QStringLiteral("Dolgo besedilo čšž ČŠŽ, vrstica ");
    for (int i = 0; s.size() < znakov; ++i)
        s += kos + QString::number(i) + QStringLiteral("\r\n");
    return s.left(znakov);
}

}  // namespace

TEST_F(GeneralFixture, PrepareThenRefreshBringsTheSourcesRowsWithTheTargetsKeys)
{
    // A DATE key with a time of day, and a row whose first key it shares with another.
    izvedi("SOURCE", "insert into FAKTUR.FA100ART (SIFRA100,CODE_100,NAZIV100,CENA_100,DAVEK100,DATOD100) "
                     "values (105,'ART004','Po urah',1,22,to_date('01.02.2025 10:30:00','DD.MM.YYYY HH24:MI:SS'))");
    ASSERT_EQ(pripravi("KA061GRP.mst,KR031ORG.mst"), 0);
    ASSERT_EQ(pripravi("FA100ART,PO061SPG,KG000SS0"), 0) << ui.messages.join('\n').toStdString();
    EXPECT_EQ(zapisovDBF("FA100ART.DBF"), 5);
    EXPECT_EQ(zapisovDBF("KA061GRP.DBF"), 6);

    ASSERT_EQ(osvezi("FA100ART,PO061SPG,KG000SS0"), 0) << ui.messages.join('\n').toStdString();

    // New rows take the target's numbers: getSequence for the articles, MAX( for the links.
    EXPECT_EQ(vrstice("TARGET", "select SIFRA100,CENA_100 from FAKTUR.FA100ART where CODE_100='ART003'"), "2001|18.9");
    EXPECT_EQ(vrstice("TARGET", "select CENA_100 from FAKTUR.FA100ART where SIFRA100=1002"), "13.1");
    EXPECT_EQ(vrstice("TARGET", "select to_char(DATOD100,'DD.MM.YYYY HH24:MI:SS') from FAKTUR.FA100ART where CODE_100='ART004'"),
              "01.02.2025 10:30:00");
    // Group INT (63 at the source, 413 here) with unit 0103 (13 there, 313 here) is new; the
    // link of AMB1 with 0101 (411/311) is updated through its translated keys.
    EXPECT_EQ(vrstice("TARGET", "select IDPO_061,ORDR_061 from VRBA.PO061SPG where SIFRA061=413 and SIFRA031=313"), "42005|2");
    EXPECT_EQ(vrstice("TARGET", "select ORDR_061 from VRBA.PO061SPG where IDPO_061=42001"), "1");

    EXPECT_EQ(rezultat("FA100ART.rez"), (QStringList{
                                            "TABELA :FAKTUR.FA100ART",
                                            "POPR:  CODE_100  ART001 DATOD100  01.07.2025",
                                            "             CENA_100  staro:12.9  novo:13.1",
                                            "NOVO:  CODE_100  ART003 DATOD100  01.10.2025",
                                            "NOVO:  CODE_100  ART004 DATOD100  01.02.2025 10:30:00",
                                        }));
    const QStringList l = log();
    ASSERT_GE(l.size(), 2);
    EXPECT_TRUE(QRegularExpression("^\\d\\d\\.\\d\\d\\.\\d{4}  REFRESH: VRBA  FAKTUR.FA100ART  INS:2  UPD:1  ERR:$").match(l.at(0)).hasMatch())
        << l.at(0).toStdString();
    EXPECT_EQ(vrstice("TARGET", "select user_zvt,napakezvt from luna_util.luna_zvt where vrstazvt='FAKTUR.FA100ART' "
                                "and datumzvt > to_date('01.01.2026','DD.MM.YYYY')"),
              "VRBA|N");

    // A second refresh finds nothing new and nothing changed; its counters stay empty.
    ASSERT_EQ(osvezi("FA100ART,PO061SPG,KG000SS0"), 0);
    EXPECT_EQ(rezultat("FA100ART.rez"), QStringList{"TABELA :FAKTUR.FA100ART"});
    // Links to groups the target does not have (KIR, GIN) are named every time, apart from
    // the new and changed rows: they are neither written nor errors.
    EXPECT_EQ(rezultat("PO061SPG.rez"), (QStringList{"TABELA :VRBA.PO061SPG",
                                                     "BREZ ŠIFRE:  SIFRA031  314  SIFRA061 (koda KIR)  (zapis 5)",
                                                     "BREZ ŠIFRE:  SIFRA031  316  SIFRA061 (koda KIR)  (zapis 6)",
                                                     "BREZ ŠIFRE:   SIFRA061 (koda GIN)  (zapis 7)"}));
    // CHAR keys of one or two characters (SPOL M, DRZAVA SI) are found too: no row comes twice.
    EXPECT_EQ(rezultat("KG000SS0.rez"), QStringList{"TABELA :VRBA.KG000SS0"});
    EXPECT_TRUE(log().at(3).endsWith("FAKTUR.FA100ART  INS:  UPD:  ERR:")) << log().at(3).toStdString();
}

TEST_F(GeneralFixture, LongTextsArriveWholeAndRowsSharingAFirstKeyKeepTheirOwn)
{
    const QString sto = dolgoBesedilo(100 * 1024);
    izvedi("SOURCE", "update FAKTUR.FA100ART set OPIS100=:t where CODE_100='ART003'", {{"t", sto}});
    izvedi("SOURCE", "update FAKTUR.FA100ART set OPIS100=:t where SIFRA100=102", {{"t", QStringLiteral("Kratko, a daljše od devet")}});
    izvedi("TARGET", "update FAKTUR.FA100ART set OPIS100='staro' where SIFRA100=1001");
    const QString prvi = vrstice("SOURCE", "select OPIS100 from FAKTUR.FA100ART where SIFRA100=101");
    ASSERT_EQ(pripravi("FA100ART"), 0);
    ASSERT_EQ(osvezi("FA100ART"), 0) << ui.messages.join('\n').toStdString();
    EXPECT_EQ(vrstice("TARGET", "select OPIS100 from FAKTUR.FA100ART where CODE_100='ART003'"), sto);
    // ART001 of 01.01. and of 01.07. share their first key: each keeps its own text.
    EXPECT_EQ(vrstice("TARGET", "select OPIS100 from FAKTUR.FA100ART where SIFRA100=1001"), prvi);
    EXPECT_EQ(vrstice("TARGET", "select OPIS100 from FAKTUR.FA100ART where SIFRA100=1002"), "Kratko, a daljše od devet");
}

TEST_F(GeneralFixture, CheckOnlyCountsAndListsButWritesNothing)
{
    ASSERT_EQ(pripravi("FA100ART"), 0);
    const QString prej = vrstice("TARGET", "select * from FAKTUR.FA100ART order by SIFRA100");
    ZvtRun &r = prijava("TARGET");
    r.strani.checkBoxes.insert("cbSamoPregled", true);
    ASSERT_TRUE(splosne->sbOsvGetStrClick(r, prenos + "FA100ART.str"));
    const transfer::TransferResult rez = splosne->btOsSplosnoClick(r, r.checkBox("cbSamoPregled"));
    EXPECT_TRUE(rez.clean());
    EXPECT_EQ(splosne->stevci.novih, "1");
    EXPECT_EQ(splosne->stevci.razlicnih, "1");
    EXPECT_EQ(splosne->stevci.dodanih, "");
    EXPECT_EQ(splosne->stevci.popravljenih, "");
    EXPECT_EQ(rezultat("FA100ART.rez").size(), 4);
    EXPECT_EQ(vrstice("TARGET", "select * from FAKTUR.FA100ART order by SIFRA100"), prej);
    EXPECT_TRUE(splosne->strani.btOsSplosnoEnabled);
}

TEST_F(GeneralFixture, RowsWithoutPopraviAreReportedNotWritten)
{
    // A master structure prepares its DBF without POPRAVI, as "Detail tabela" does.
    QFile::copy(prenos + "FA100ART.str", prenos + "FA100ART.mst");
    dbfZaStrukturo(prenos + "FA100ART.mst", prenos + "FA100ART.DBF", true);
    ASSERT_EQ(pripravi("FA100ART.mst"), 0);
    const QString prej = vrstice("TARGET", "select * from FAKTUR.FA100ART order by SIFRA100");
    ASSERT_EQ(osvezi("FA100ART"), 0);
    EXPECT_EQ(rezultat("FA100ART.rez").size(), 4);
    EXPECT_EQ(vrstice("TARGET", "select * from FAKTUR.FA100ART order by SIFRA100"), prej);
}

TEST_F(GeneralFixture, UpdateFieldListIsFilledUnattendedAndKeepsTheUsersTicks)
{
    ASSERT_EQ(pripravi("FA100ART"), 0);
    ASSERT_EQ(osvezi("FA100ART"), 0);
    QStringList neizbrana;
    for (const PoljeZaPopravek &p : splosne->strani.cbUpdateFields)
        if (!p.izbrano)
            neizbrana << p.ime;
    EXPECT_EQ(neizbrana, (QStringList{"DATUMIPL", "USER_IPL"}));
    EXPECT_EQ(splosne->strani.cbUpdateFields.size(), 8);

    // The user unticks CENA_100: a refresh of the same structure keeps that, so the price
    // difference is neither listed nor written.
    izvedi("TARGET", "update FAKTUR.FA100ART set CENA_100=1 where SIFRA100=1003");
    for (PoljeZaPopravek &p : splosne->strani.cbUpdateFields)
        if (p.ime == "CENA_100")
            p.izbrano = false;
    ASSERT_EQ(osvezi("FA100ART"), 0);
    EXPECT_FALSE(splosne->strani.IsFieldCheckedForUpdate("cena_100"));
    EXPECT_EQ(rezultat("FA100ART.rez"), QStringList{"TABELA :FAKTUR.FA100ART"});
    EXPECT_EQ(vrstice("TARGET", "select CENA_100 from FAKTUR.FA100ART where SIFRA100=1003"), "1");
}

namespace {

void tabelaTGen(const QString &install, int stevk)
{
    zvt::oracle::runDdl(install, QStringLiteral("VRBA"),
                        QStringLiteral("create table T_GEN (ID NUMBER(10) not null, KODA VARCHAR2(10), ST NUMBER(%1))").arg(stevk));
}

}  // namespace

// A number of the numbering function goes with the insert that failed: the next row takes a
// new one, since the failed number may be the very key that made the insert fail.
TEST_F(GeneralFixture, AFailedInsertCountsAnErrorAndItsNumberIsNotUsedAgain)
{
    tabelaTGen(root + "/databases/SOURCE", 6);
    tabelaTGen(root + "/databases/TARGET", 3);
    izvedi("SOURCE", "insert into VRBA.T_GEN values (1,'K1',5000)");
    izvedi("SOURCE", "insert into VRBA.T_GEN values (2,'K2',1)");
    izvedi("SOURCE", "insert into VRBA.T_GEN values (3,'K3',2)");
    writeTextFile(prenos + "T_GEN.str", {"TABELA=VRBA.T_GEN", "KLJUC=KODA VARCHAR2",
                                         "AUTO=ID begin:naslednji:=vrba.getSequence('T_GEN');end;", "STRUKTURA",
                                         "KODA,,VARCHAR2,10,,,,", "ST,U,NUMBER,6,0,,,"});
    dbfZaStrukturo(prenos + "T_GEN.str", prenos + "T_GEN.DBF", false);
    ASSERT_EQ(pripravi("T_GEN"), 0);

    // Unattended: the error is counted and shown, the run goes on, the status says so.
    EXPECT_EQ(osvezi("T_GEN"), 2);
    EXPECT_EQ(vrstice("TARGET", "select ID,KODA from VRBA.T_GEN order by ID"), "2|K2;3|K3");
    EXPECT_TRUE(prikazano("ORA-01438")) << ui.messages.join('\n').toStdString();
    EXPECT_TRUE(log().last().endsWith("VRBA.T_GEN  INS:2  UPD:  ERR:1")) << log().last().toStdString();
    EXPECT_EQ(vrstice("TARGET", "select napakezvt from luna_util.luna_zvt where vrstazvt='VRBA.T_GEN'"), "D");
}

TEST_F(GeneralFixture, AnUpdateThatChangesNoRowIsAnError)
{
    tabelaTGen(root + "/databases/SOURCE", 6);
    tabelaTGen(root + "/databases/TARGET", 6);
    izvedi("SOURCE", "insert into VRBA.T_GEN values (1,'K1',5)");
    izvedi("TARGET", "insert into VRBA.T_GEN values (7,'K1',4)");
    // The served system may keep a row from being changed; the refresh must not count it done.
    zvt::oracle::createTrigger(root + "/databases/TARGET", "VRBA", "BT_T_GEN", "T_GEN", "BEFORE UPDATE", "SELECT RAISE(IGNORE);");
    writeTextFile(prenos + "T_GEN.str", {"TABELA=VRBA.T_GEN", "KLJUC=KODA VARCHAR2", "STRUKTURA", "KODA,,VARCHAR2,10,,,,", "ST,U,NUMBER,6,0,,,"});
    dbfZaStrukturo(prenos + "T_GEN.str", prenos + "T_GEN.DBF", false);
    ASSERT_EQ(pripravi("T_GEN"), 0);
    EXPECT_EQ(osvezi("T_GEN"), 2);
    EXPECT_TRUE(log().last().endsWith("VRBA.T_GEN  INS:  UPD:  ERR:1")) << log().last().toStdString();
    EXPECT_EQ(vrstice("TARGET", "select ST from VRBA.T_GEN"), "4");
}

TEST_F(GeneralFixture, NoToNadaljevanjeStopsAfterTheRowAndTheRunEndsInOrder)
{
    tabelaTGen(root + "/databases/SOURCE", 6);
    tabelaTGen(root + "/databases/TARGET", 3);
    izvedi("SOURCE", "insert into VRBA.T_GEN values (1,'K1',5000)");
    izvedi("SOURCE", "insert into VRBA.T_GEN values (2,'K2',1)");
    writeTextFile(prenos + "T_GEN.str",
                  {"TABELA=VRBA.T_GEN", "KLJUC=KODA VARCHAR2", "AUTO=ID select max(ID) naslednji from VRBA.T_GEN", "STRUKTURA",
                   "KODA,,VARCHAR2,10,,,,", "ST,U,NUMBER,6,0,,,"});
    dbfZaStrukturo(prenos + "T_GEN.str", prenos + "T_GEN.DBF", false);
    ASSERT_EQ(pripravi("T_GEN"), 0);

    ui.answer = false;
    ZvtRun &r = prijava("TARGET");
    r.pAutomatika = false;
    ASSERT_TRUE(splosne->sbOsvGetStrClick(r, prenos + "T_GEN.str"));
    const transfer::TransferResult rez = splosne->btOsSplosnoClick(r, r.checkBox("cbSamoPregled"));
    EXPECT_TRUE(rez.stopped);
    EXPECT_EQ(rez.errors, 1);
    ASSERT_EQ(ui.questions.size(), 2);
    EXPECT_TRUE(ui.questions.at(0).startsWith("NAPAKA \r\nKODA (K1) \r\n\r\nORA-01438")) << ui.questions.at(0).toStdString();
    EXPECT_TRUE(ui.questions.at(0).endsWith("\r\n\r\nNADALJEVANJE?"));
    EXPECT_EQ(ui.questions.at(1), "Konec osveževanja tabele VRBA.T_GEN.       PREGLED?\r\n");
    EXPECT_TRUE(ui.results.isEmpty());  // answered No
    EXPECT_EQ(vrstice("TARGET", "select count(*) from VRBA.T_GEN"), "0");
    EXPECT_EQ(splosne->stevci.vseh, "1");
    EXPECT_TRUE(splosne->strani.btOsSplosnoEnabled);
}

// Written rows committed ten at a time: a row that fails half-way loses only its own writes
// (the trigger's log row with it), the rows around it stay, and the end of the table and
// "Prekini" commit what was done while the run's session is still open.
TEST_F(GeneralFixture, BatchedCommitsKeepTheOtherRowsAndCommitWhatIsDone)
{
    qputenv("ZVT_COMMIT_EVERY", "10");
    struct Unset {
        ~Unset() { qunsetenv("ZVT_COMMIT_EVERY"); }
    } unset;
    tabelaTGen(root + "/databases/SOURCE", 6);
    tabelaTGen(root + "/databases/TARGET", 6);
    zvt::oracle::runDdl(root + "/databases/TARGET", "VRBA", "create table T_GEN_LOG (KODA VARCHAR2(10))");
    for (int i = 1; i <= 5; ++i)
        izvedi("SOURCE", QStringLiteral("insert into VRBA.T_GEN values (%1,'K%1',%1)").arg(i));
    izvedi("TARGET", "insert into VRBA.T_GEN values (100,'K3',4)");
    // The update of K3 writes a log row and then changes nothing: the row fails after a write.
    zvt::oracle::createTrigger(root + "/databases/TARGET", "VRBA", "BT_T_GEN", "T_GEN", "BEFORE UPDATE",
                               "INSERT INTO T_GEN_LOG VALUES (OLD.KODA); SELECT RAISE(IGNORE);");
    writeTextFile(prenos + "T_GEN.str", {"TABELA=VRBA.T_GEN", "KLJUC=KODA VARCHAR2",
                                         "AUTO=ID begin:naslednji:=vrba.getSequence('T_GEN');end;", "STRUKTURA",
                                         "KODA,,VARCHAR2,10,,,,", "ST,U,NUMBER,6,0,,,"});
    dbfZaStrukturo(prenos + "T_GEN.str", prenos + "T_GEN.DBF", false);
    ASSERT_EQ(pripravi("T_GEN"), 0);

    {
        ZvtRun &r = prijava("TARGET");
        EXPECT_EQ(r.commitEvery(), 10);
        ASSERT_TRUE(splosne->sbOsvGetStrClick(r, prenos + "T_GEN.str"));
        const transfer::TransferResult rez = splosne->btOsSplosnoClick(r, false);
        EXPECT_FALSE(rez.stopped);
        EXPECT_EQ(rez.errors, 1);
        EXPECT_EQ(rez.newRows, 4);
        // Seen from another session while the run's own is still open: committed.
        EXPECT_EQ(vrstice("TARGET", "select KODA,ST from VRBA.T_GEN order by KODA"), "K1|1;K2|2;K3|4;K4|4;K5|5");
        EXPECT_EQ(vrstice("TARGET", "select count(*) from VRBA.T_GEN_LOG"), "0");
    }

    for (int i = 6; i <= 9; ++i)
        izvedi("SOURCE", QStringLiteral("insert into VRBA.T_GEN values (%1,'K%1',%1)").arg(i));
    ASSERT_EQ(pripravi("T_GEN"), 0);
    struct PrekiniAfterTwo : transfer::TransferProgress {
        ZvtRun *run = nullptr;
        void counter(const QString &, transfer::Counter role, qint64 value) override
        {
            if (role == transfer::Counter::Inserted && value == 2)
                run->pKonec = true;  // the page's "Prekini" during the run
        }
    } prekini;
    ZvtRun &r = prijava("TARGET");
    prekini.run = &r;
    r.setNapredek(&prekini);
    ASSERT_TRUE(splosne->sbOsvGetStrClick(r, prenos + "T_GEN.str"));
    const transfer::TransferResult rez = splosne->btOsSplosnoClick(r, false);
    r.setNapredek(nullptr);
    EXPECT_TRUE(rez.stopped);
    EXPECT_EQ(vrstice("TARGET", "select KODA from VRBA.T_GEN where ST>5 order by KODA"), "K6;K7");
}

TEST_F(GeneralFixture, ReplicationPreparesOnlyRowsStampedSinceTheLastCleanRun)
{
    ZvtRun &r = prijava("SOURCE");
    r.p_replikacija = true;
    r.naloziZadnjeOsvezitve();
    ASSERT_TRUE(splosne->spGetStrClick(r, prenos + "FA100ART.str"));
    // The condition goes before the ORDER BY clause, and every run adds it once.
    splosne->strani.edFilter = "order by CODE_100 desc";
    for (int i = 0; i < 2; ++i) {
        const transfer::TransferResult rez = splosne->btPrSplosnoClick(r);
        ASSERT_TRUE(rez.clean()) << rez.message.toStdString();
        EXPECT_EQ(zapisovDBF("FA100ART.DBF"), 2);
        EXPECT_EQ(splosne->strani.edFilter, "order by CODE_100 desc");
    }
    splosne->strani.edFilter = "where CODE_100='ART003' order by CODE_100";
    ASSERT_TRUE(splosne->btPrSplosnoClick(r).clean());
    EXPECT_EQ(zapisovDBF("FA100ART.DBF"), 1);
}

TEST_F(GeneralFixture, PreparationRefusesWhatCannotTravelWhole)
{
    // A column name longer than a DBF field name: refused before the file is emptied.
    ASSERT_EQ(pripravi("KA061GRP.mst"), 0);
    writeTextFile(prenos + "KA061GRP.mst", {"TABELA=VRBA.KA061GRP", "STRUKTURA", "CODE_061,,VARCHAR2,10,,,,",
                                            "DESC_061_DOLGO,,VARCHAR2,10,,,,"});
    ZvtRun &r = prijava("SOURCE");
    splosne->strani.cbDetail = true;
    splosne->spGetStrClick(r, prenos + "KA061GRP.mst");
    transfer::TransferResult rez = splosne->btPrSplosnoClick(r);
    EXPECT_FALSE(rez.ran);
    EXPECT_TRUE(rez.message.contains("DESC_061_DOLGO")) << rez.message.toStdString();
    EXPECT_EQ(zapisovDBF("KA061GRP.DBF"), 6);

    // A value longer than its field: that row is reported and left out, the others travel.
    writeTextFile(prenos + "KA061GRP.mst", {"TABELA=VRBA.KA061GRP", "STRUKTURA", "CODE_061,,VARCHAR2,10,,,,", "DESC_061,,VARCHAR2,20,,,,"});
    dbfZaStrukturo(prenos + "KA061GRP.mst", prenos + "KA061GRP.DBF", true);
    ui.messages.clear();
    ASSERT_TRUE(splosne->spGetStrClick(r, prenos + "KA061GRP.mst"));
    rez = splosne->btPrSplosnoClick(r);
    EXPECT_EQ(rez.errors, 2);  // "Internistična ambulanta" and "Ginekološka ambulanta"
    EXPECT_EQ(zapisovDBF("KA061GRP.DBF"), 4);
    EXPECT_TRUE(prikazano("DESC_061")) << ui.messages.join('\n').toStdString();

    // A table wider than a DBF record, or a column name longer than a field name, is not created.
    QList<transfer::tipDBFStruktura> siroka;
    for (int i = 0; i < 30; ++i)
        siroka << transfer::tipDBFStruktura{QStringLiteral("C%1").arg(i), QStringLiteral("C"), 200, 0};
    ui.messages.clear();
    EXPECT_FALSE(transfer::CreateDBFFromStructure(r.ui(), prenos + "SIROKA.DBF", siroka));
    EXPECT_FALSE(transfer::CreateDBFFromStructure(r.ui(), prenos + "DOLGA.DBF", {{QStringLiteral("PREDOLGO_IME"), QStringLiteral("C"), 5, 0}}));
    EXPECT_TRUE(prikazano("Neuspešno kreiranje tabele:" + prenos + "SIROKA.DBF"));
    EXPECT_TRUE(prikazano("PREDOLGO_IME"));
    EXPECT_FALSE(QFile::exists(prenos + "SIROKA.DBF"));
}

TEST_F(GeneralFixture, TriggersSwitchedOffForAReplicationRefreshComeBackOn)
{
    ASSERT_EQ(pripravi("KA061GRP.mst,KR031ORG.mst"), 0);
    ASSERT_EQ(pripravi("PO061SPG"), 0);
    ZvtRun &r = prijava("TARGET");
    r.p_replikacija = true;
    ASSERT_TRUE(splosne->sbOsvGetStrClick(r, prenos + "PO061SPG.str"));
    ASSERT_TRUE(splosne->btOsSplosnoClick(r, r.checkBox("cbSamoPregled")).clean());
    // With the trigger off the source's stamp arrives; afterwards it stamps again.
    EXPECT_EQ(vrstice("TARGET", "select to_char(DATUMIPL,'DD.MM.YYYY') from VRBA.PO061SPG where IDPO_061=42005"), "01.02.2025");
    izvedi("TARGET", "update VRBA.PO061SPG set ORDR_061=7 where IDPO_061=42005");
    EXPECT_NE(vrstice("TARGET", "select to_char(DATUMIPL,'DD.MM.YYYY') from VRBA.PO061SPG where IDPO_061=42005"), "01.02.2025");
}

TEST_F(GeneralFixture, MissingStructureOrMasterFileIsReported)
{
    ZvtRun &r = prijava("TARGET");
    EXPECT_FALSE(splosne->btOsSplosnoClick(r, r.checkBox("cbSamoPregled")).ran);
    EXPECT_TRUE(prikazano("Izberi strukturno datoteko"));
    // PO061SPG needs the master files, which were not prepared.
    QFile::remove(prenos + "KA061GRP.DBF");
    ASSERT_TRUE(splosne->sbOsvGetStrClick(r, prenos + "PO061SPG.str"));
    EXPECT_FALSE(splosne->btOsSplosnoClick(r, r.checkBox("cbSamoPregled")).ran);
    EXPECT_TRUE(prikazano("NE MOREM ODPRETI tabele: KA061GRP"));
    EXPECT_FALSE(QFile::exists(potRezultata(prenos, "PO061SPG.rez")));
    // A master file without the translated column cannot be searched.
    writeTextFile(prenos + "KA061GRP.mst", {"TABELA=VRBA.KA061GRP", "STRUKTURA", "CODE_061,,VARCHAR2,10,,,,"});
    dbfZaStrukturo(prenos + "KA061GRP.mst", prenos + "KA061GRP.DBF", true);
    EXPECT_FALSE(splosne->btOsSplosnoClick(r, r.checkBox("cbSamoPregled")).ran);
    EXPECT_TRUE(prikazano("NE MOREM KREIRATI indeksa: KA061GRP (SIFRA061)")) << ui.messages.join('\n').toStdString();
}
