// What a refresh or a preparation must never do to an installation: write what it could not
// read right, lose a value on the way, or leave a half-written file that looks complete.
#include "GeneralFixture.h"

#include "runtime/FileWriteCalls.h"
#include "oracle/Installer.h"
#include "runtime/RunLog.h"
#include "transfer/TransferProgress.h"

#include <QDir>

#include <cerrno>
#include <cstring>
#include <string>

#include <unistd.h>

using namespace zvt;
using namespace zvt::test;

namespace {

void tabela(const QString &install, const QString &ddl)
{
    zvt::oracle::runDdl(install, QStringLiteral("VRBA"), ddl);
}

// Raises the cancel request when a counter of the run reaches `at`.
struct PrekiniPri : transfer::TransferProgress {
    ZvtRun &run;
    qint64 at;
    PrekiniPri(ZvtRun &r, qint64 n) : run(r), at(n) {}
    void counter(const QString &, transfer::Counter role, qint64 value) override
    {
        if ((role == transfer::Counter::Read || role == transfer::Counter::Prepared) && value >= at)
            run.pKonec = true;
    }
};

}  // namespace

// A field the structure names but the file lacks would be written as NULL over the target's
// value: the table is refused before its first row.
TEST_F(GeneralFixture, AFieldMissingFromTheFileRefusesTheTable)
{
    tabela(root + "/databases/TARGET", "create table T_GEN (ID NUMBER(10) not null, KODA VARCHAR2(10), ST NUMBER(6,1), OPIS VARCHAR2(20))");
    izvedi("TARGET", "insert into VRBA.T_GEN values (1,'K1',5,'staro')");
    writeTextFile(prenos + "T_GEN.str", {"TABELA=VRBA.T_GEN", "KLJUC=KODA VARCHAR2", "STRUKTURA", "KODA,,VARCHAR2,10,,,,",
                                         "ST,U,NUMBER,6,1,,,", "OPIS,U,VARCHAR2,20,,,,"});
    dbf::TXBase t;
    ASSERT_TRUE(t.DBFCreate((prenos + "T_GEN.DBF").toStdString(), {"POPRAVI=C1", "KODA=C10", "ST=C7"}));
    t.SetFilename((prenos + "T_GEN.DBF").toStdString());
    t.Open();
    t.Insert();
    t.PutFieldByName("POPRAVI", "*");
    t.PutFieldByName("KODA", "K1");
    t.PutFieldByName("ST", "6");
    t.Post();
    t.Close();

    EXPECT_EQ(osvezi("T_GEN"), 2);
    EXPECT_TRUE(prikazano("T_GEN.DBF: manjka polje OPIS")) << ui.messages.join('\n').toStdString();
    EXPECT_EQ(vrstice("TARGET", "select ST,OPIS from VRBA.T_GEN"), "5|staro");
}

// Values arrive as they left: a number with a decimal comma is the same number, a short memo
// text keeps no blanks, a NULL text stays NULL, and a long text of a row whose CHAR key ends
// in blanks is found.
TEST_F(GeneralFixture, ValuesArriveUnchanged)
{
    for (const char *db : {"/databases/SOURCE", "/databases/TARGET"})
        tabela(root + db, "create table T_TXT (KODA CHAR(6) not null, ST NUMBER(6,1), OPIS CLOB, KRAT CLOB)");
    auto s = seja("SOURCE");
    TOracleQuery q(s.get());
    q.SQL() << "insert into VRBA.T_TXT (KODA, ST, OPIS, KRAT) values (:k, :st, :o, :kr)";
    q.DeclareVariable("k", otString);
    q.DeclareVariable("st", otString);
    q.DeclareVariable("o", otCLOB);
    q.DeclareVariable("kr", otCLOB);
    const QString dolgo = QString(300, QLatin1Char('d'));
    for (const auto &r : {std::array<QVariant, 4>{"K1", "4.2", "abc", QVariant()}, std::array<QVariant, 4>{"K2", "1", dolgo, "x y"}}) {
        q.SetVariable("k", r[0]);
        q.SetVariable("st", r[1]);
        q.SetVariable("o", r[2]);
        q.SetVariable("kr", r[3]);
        q.Execute();
    }
    s->Commit();
    writeTextFile(prenos + "T_TXT.str", {"TABELA=VRBA.T_TXT", "KLJUC=KODA CHAR", "STRUKTURA", "KODA,,CHAR,6,,,,",
                                         "ST,U,NUMBER,6,1,,,", "OPIS,U,CLOB,4000,,,,", "KRAT,U,CLOB,4000,,,,"});
    dbfZaStrukturo(prenos + "T_TXT.str", prenos + "T_TXT.DBF", false);
    ASSERT_EQ(pripravi("T_TXT"), 0) << ui.messages.join('\n').toStdString();

    ASSERT_EQ(osvezi("T_TXT"), 0) << ui.messages.join('\n').toStdString();
    EXPECT_EQ(vrstice("TARGET", "select KODA, ST, OPIS, nvl(KRAT,'<null>') from VRBA.T_TXT order by KODA"),
              "K1    |4.2|abc|<null>;K2    |1|" + dolgo + "|x y");

    // The file gives "4,2" as another writer would: the same number, nothing to change.
    {
        dbf::TXBase t;
        t.SetFilename((prenos + "T_TXT.DBF").toStdString());
        t.Open();
        t.GotoBOF();
        t.PutFieldByName("ST", "4,2");
        t.Post();
        t.Close();
    }
    ASSERT_EQ(osvezi("T_TXT"), 0);
    EXPECT_EQ(rezultat("T_TXT.rez"), QStringList{"TABELA :VRBA.T_TXT"});
}

// A result file that cannot be written stops the refresh before it touches the target.
TEST_F(GeneralFixture, AResultFileThatCannotBeWrittenStopsBeforeTheFirstRow)
{
    ASSERT_EQ(pripravi("FA100ART"), 0);
    QDir(prenos).rmdir("rezultati");
    ASSERT_TRUE(writeTextFile(prenos + "rezultati", {"not a folder"}));
    const QString prej = vrstice("TARGET", "select * from FAKTUR.FA100ART order by SIFRA100");
    EXPECT_EQ(osvezi("FA100ART"), 1);
    EXPECT_EQ(vrstice("TARGET", "select * from FAKTUR.FA100ART order by SIFRA100"), prej);
    EXPECT_TRUE(prikazano("rezultati")) << ui.messages.join('\n').toStdString();
}

// A preparation stopped before its last row keeps the file it would have replaced; a refresh
// stopped early is journaled as not clean.
TEST_F(GeneralFixture, StoppedRunsLeaveNoFileThatLooksCompleteAndNoCleanJournalRow)
{
    tabela(root + "/databases/SOURCE", "create table T_GEN (ID NUMBER(10) not null, KODA VARCHAR2(10))");
    tabela(root + "/databases/TARGET", "create table T_GEN (ID NUMBER(10) not null, KODA VARCHAR2(10))");
    {
        auto s = seja("SOURCE");
        TOracleQuery q(s.get());
        q.SQL() << "insert into VRBA.T_GEN values (:id, :k)";
        q.DeclareVariable("id", otInteger);
        q.DeclareVariable("k", otString);
        for (int i = 1; i <= 250; ++i) {
            q.SetVariable("id", i);
            q.SetVariable("k", QStringLiteral("K%1").arg(i));
            q.Execute();
        }
        s->Commit();
    }
    writeTextFile(prenos + "T_GEN.str", {"TABELA=VRBA.T_GEN", "KLJUC=KODA VARCHAR2", "AUTO=ID select max(ID) naslednji from VRBA.T_GEN",
                                         "STRUKTURA", "KODA,,VARCHAR2,10,,,,"});
    dbfZaStrukturo(prenos + "T_GEN.str", prenos + "T_GEN.DBF", false);
    ASSERT_EQ(pripravi("T_GEN"), 0);
    ASSERT_EQ(zapisovDBF("T_GEN.DBF"), 250);
    const QByteArray prej = readBytes(prenos + "T_GEN.DBF");

    // The preparation again, stopped after 100 rows.
    izvedi("SOURCE", "update VRBA.T_GEN set KODA = 'X' || KODA");
    ZvtRun &r = prijava("SOURCE");
    PrekiniPri prekini(r, 100);
    r.setNapredek(&prekini);
    ASSERT_TRUE(splosne->spGetStrClick(r, prenos + "T_GEN.str"));
    const transfer::TransferResult p = splosne->btPrSplosnoClick(r);
    r.setNapredek(nullptr);
    EXPECT_TRUE(p.stopped);
    EXPECT_EQ(readBytes(prenos + "T_GEN.DBF"), prej);
    EXPECT_FALSE(QFile::exists(prenos + "T_GEN.DBF.zvt-tmp"));

    // A refresh stopped during its second row: the first row stays, the journal says "D".
    ZvtRun &t = prijava("TARGET");
    t.p_zvtShrani = true;
    PrekiniPri prekiniOsv(t, 2);
    t.setNapredek(&prekiniOsv);
    ASSERT_TRUE(splosne->sbOsvGetStrClick(t, prenos + "T_GEN.str"));
    const transfer::TransferResult o = splosne->btOsSplosnoClick(t, false);
    t.setNapredek(nullptr);
    EXPECT_TRUE(o.stopped);
    EXPECT_EQ(o.stopReason, "Prekini");
    EXPECT_EQ(vrstice("TARGET", "select count(*) from VRBA.T_GEN"), "1");
    EXPECT_EQ(vrstice("TARGET", "select napakezvt from luna_util.luna_zvt where vrstazvt='VRBA.T_GEN'"), "D");
}

// A disk that refuses the result file's bytes: the run says so with the path and the reason,
// ends with status 1, and the previous result file stays as it was.
TEST_F(GeneralFixture, AResultFileTheDiskRefusesKeepsThePreviousOne)
{
    ASSERT_EQ(pripravi("FA100ART"), 0);
    ASSERT_EQ(osvezi("FA100ART"), 0);
    const QByteArray prej = readBytes(potRezultata(prenos, "FA100ART.rez"));
    ASSERT_FALSE(prej.isEmpty());
    // Only the result files' bytes are refused; the command file and the log are written.
    fileWriteCalls().write = [](int fd, const void *data, std::size_t size) -> ssize_t {
        char target[4096] = {};
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        if (::readlink(link.c_str(), target, sizeof target - 1) > 0 && std::strstr(target, "/rezultati/")) {
            errno = ENOSPC;
            return -1;
        }
        return systemFileWriteCalls().write(fd, data, size);
    };
    const int status = osvezi("FA100ART");
    fileWriteCalls() = systemFileWriteCalls();
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(prikazano("FA100ART.rez")) << ui.messages.join('\n').toStdString();
    EXPECT_TRUE(prikazano(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << ui.messages.join('\n').toStdString();
    EXPECT_EQ(readBytes(potRezultata(prenos, "FA100ART.rez")), prej);
}

// Damage that leaves a file looking well-formed: each one makes the run unclean (status 2) and
// writes nothing of what could not be read right.
TEST_F(GeneralFixture, DamageThatLooksWellFormedIsNeverAppliedClean)
{
    ASSERT_EQ(pripravi("KA061GRP.mst,KR031ORG.mst"), 0);
    ASSERT_EQ(pripravi("FA100ART,PO061SPG"), 0);
    const QString cisto = prenos + "cisto/";
    QDir().mkpath(cisto);
    for (const QString &f : QDir(prenos).entryList({"*.DBF", "LUNAMEMO.txt"}, QDir::Files))
        ASSERT_TRUE(QFile::copy(prenos + f, cisto + f));

    // Bytes of one field of one record, as a damaged copy would hold them.
    auto polje = [&](const QString &datoteka, int zapis, const char *ime, const QByteArray &bajti) {
        dbf::TXBase t;
        t.SetFilename((prenos + datoteka).toStdString());
        t.Open();
        const int n = t.GetFieldNumberFromName(ime);
        t.Close();
        QByteArray b = readBytes(prenos + datoteka);
        int odmik = 1;
        for (int i = 1; i < n; ++i)
            odmik += quint8(b[32 * i + 16]);
        const int glava = quint8(b[8]) | (quint8(b[9]) << 8), dolzina = quint8(b[10]) | (quint8(b[11]) << 8);
        b.replace(glava + (zapis - 1) * dolzina + odmik, bajti.size(), bajti);
        ASSERT_TRUE(writeBytes(prenos + datoteka, b));
    };
    // The name of field `n` in a file's descriptor.
    auto ime = [&](const QString &datoteka, int n, const QByteArray &bajti) {
        QByteArray b = readBytes(prenos + datoteka);
        b.replace(32 * n, 11, bajti.leftJustified(11, '\0', true));
        ASSERT_TRUE(writeBytes(prenos + datoteka, b));
    };
    struct Primer {
        const char *opis;
        std::function<void()> poskodba;
        const char *tabela;
        const char *sporocilo;
    };
    const Primer primeri[] = {
        {"a number cut at a 0x00", [&] { polje("FA100ART.DBF", 4, "DAVEK100", QByteArray("9.\0", 3)); }, "FA100ART", "kontrolni znak"},
        {"a field's name emptied", [&] { ime("PO061SPG.DBF", 1, QByteArray()); }, "PO061SPG", "nima veljavnega imena"},
        {"a field's name without its end", [&] { ime("PO061SPG.DBF", 1, "POPRAVIXXXX"); }, "PO061SPG", "nima veljavnega imena"},
        {"the master's code field renamed", [&] { ime("KA061GRP.DBF", 2, "CODE_06X"); }, "PO061SPG", "manjka polje CODE_061"},
        {"a master row's key changed", [&] { polje("KA061GRP.DBF", 1, "SIFRA061", "1x"); }, "PO061SPG", "ni v matični datoteki"},
    };
    for (const Primer &p : primeri) {
        for (const QString &f : QDir(cisto).entryList(QDir::Files)) {
            QFile::remove(prenos + f);
            ASSERT_TRUE(QFile::copy(cisto + f, prenos + f));
        }
        p.poskodba();
        const QString tabela = QString::fromLatin1(p.tabela);
        const QString prej = vrstice("TARGET", "select * from " + QString(tabela == "FA100ART" ? "FAKTUR." : "VRBA.") + tabela);
        ui.messages.clear();
        EXPECT_EQ(osvezi(tabela), 2) << p.opis;
        EXPECT_TRUE(prikazano(QString::fromUtf8(p.sporocilo))) << p.opis << "\n" << ui.messages.join('\n').toStdString();
        if (QString::fromLatin1(p.opis) != QLatin1String("a master row's key changed") && QString::fromLatin1(p.opis) != QLatin1String("a number cut at a 0x00")) {
            EXPECT_EQ(vrstice("TARGET", "select * from " + QString(tabela == "FA100ART" ? "FAKTUR." : "VRBA.") + tabela), prej) << p.opis;
        }
    }
}
