// Whole runs: several installations of one database, a cancel request in the middle of a
// list, the long-text store of preparations, and the program build/zvt itself.
#include "CoreFixture.h"
#include "transfer/TriggerGuards.h"

#include <QFileInfo>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include "dbf/XBase.h"

#include <signal.h>

#include <csignal>
#include <cstdio>

using namespace zvt;
using namespace zvt::test;

namespace {

// The demo multi-installation database: the served system's schemas for VRBA/FAKTUR and
// VRBA2/FAKTUR2 and its installations table, as served/demo/multi.sql fills them.
class MultiInstallTest : public CoreFixture {
protected:
    // Creates the five schemas with password DEMO in ZVTMULTI. It loads the LUNA_UTIL schema
    // first, the VRBA script into both VRBA schemas and the FAKTUR script into both FAKTUR
    // schemas. multi.sql runs last, once the schemas it fills exist.
    void SetUp() override
    {
        CoreFixture::SetUp();
        const QString multi = databases + QStringLiteral("/ZVTMULTI");
        using namespace zvt::oracle;
        for (const char *user : {"VRBA", "VRBA2", "FAKTUR", "FAKTUR2", "LUNA_UTIL"})
            createSchema(multi, QLatin1String(user), QStringLiteral("DEMO"));
        runDdlScript(multi, QStringLiteral("LUNA_UTIL"), readSource(QStringLiteral("served/schema/luna_util.sql")));
        for (const char *user : {"VRBA", "VRBA2"})
            runDdlScript(multi, QLatin1String(user), readSource(QStringLiteral("served/schema/vrba.sql")));
        for (const char *user : {"FAKTUR", "FAKTUR2"})
            runDdlScript(multi, QLatin1String(user), readSource(QStringLiteral("served/schema/faktur.sql")));
        runDdlScript(multi, QStringLiteral("LUNA_UTIL"), readSource(QStringLiteral("served/demo/multi.sql")));
        // The file holds one NAME=flag line per database: zvtmulti is written as true and TESTDB
        // as FALSE.
        ASSERT_TRUE(writeTextFile(root + QStringLiteral("/vecInstalacij"), {QStringLiteral("TESTDB=FALSE"), QStringLiteral("zvtmulti=true")}));
    }

    // Each call opens a fresh session as VRBA/DEMO on ZVTMULTI, so it only sees committed rows. It
    // takes the first column of every result row and joins them with ';': no rows gives an empty
    // string, and two rows give "A;B".
    QString demoRows(const QString &sql)
    {
        auto s = session(QStringLiteral("VRBA"), QStringLiteral("DEMO"), QStringLiteral("ZVTMULTI"));
        TOracleDataSet d(s.get());
        d.SQL() << sql;
        d.Open();
        QStringList out;
        while (!d.Eof()) {
            out << d.FieldAsString(d.FieldName(0));
            d.Next();
        }
        return out.join(QLatin1Char(';'));
    }
};

TEST_F(MultiInstallTest, ListRunsOncePerInstallationIntoItsSchemasAndLog)
{
    // The handler writes one marker row into vrba.ka000hed and one into faktur.fa100art, with :who
    // bound to currUserAsVrba. Each schema therefore names the installation that wrote it.
    give(Direction::Refresh, QString(), [](TransferContext &ctx, const TransferRequest &req) {
        ZvtRun &r = asRun(ctx);
        r.uraStart();
        for (const QString &sql : {QStringLiteral("insert into vrba.ka000hed (sifra000, desc_000) values ('ZVTTEST', :who)"),
                                   QStringLiteral("insert into faktur.fa100art (sifra100, code_100, naziv100) values (999999, 'ZVTTEST', :who)")}) {
            TOracleQuery q(&r.osOracle);
            // zamenjave rewrites the vrba/faktur schema names to those of the installation being
            // run, e.g. vrba.ka000hed becomes VRBA2.ka000hed for the second one.
            q.SQL() << r.zamenjave(sql);
            q.DeclareVariable(QStringLiteral("who"), otString);
            q.SetVariable(QStringLiteral("who"), r.currUserAsVrba);
            q.Execute();
        }
        // Committed before the journal and log steps, because demoRows reads through another
        // session and would not see uncommitted rows.
        r.osOracle.Commit();
        r.appendLogLines({QStringLiteral("REFRESH: ") + req.table + QLatin1Char(' ') + r.currUser});
        // Writes this installation's journal row with status N into luna_util.luna_zvt, which is
        // checked below with one row per user.
        r.shranivLUNAZVT(req.table, QStringLiteral("N"));
        return TransferResult{};
    });
    // "@MU_" is part of the file's name.
    commandFile({QStringLiteral("CONNECT VRBA DEMO ZVTMULTI"), QStringLiteral("REFRESH KA000HED")}, QStringLiteral("MU_list.txt"));
    // runAll returns the list's exit status, where 0 means every command succeeded. On failure the
    // collected UI messages are printed to show why.
    EXPECT_EQ(runAll({QStringLiteral("@MU_list.txt")}), 0) << ui.messages.join(QLatin1Char('\n')).toStdString();
    // Two installations were run, matching the two user rows VRBA and VRBA2 expected in the
    // journal below.
    EXPECT_EQ(run->p_iMUStevecVseh, 2);
    EXPECT_TRUE(run->caption.endsWith(QStringLiteral("  (MULTIUSER) ")));
    // Each installation got its own rows, in USERINDEX order.
    EXPECT_EQ(demoRows(QStringLiteral("select desc_000 from vrba.ka000hed where sifra000 = 'ZVTTEST'")), QStringLiteral("VRBA"));
    EXPECT_EQ(demoRows(QStringLiteral("select desc_000 from vrba2.ka000hed where sifra000 = 'ZVTTEST'")), QStringLiteral("VRBA2"));
    EXPECT_EQ(demoRows(QStringLiteral("select naziv100 from faktur.fa100art where code_100 = 'ZVTTEST'")), QStringLiteral("VRBA"));
    EXPECT_EQ(demoRows(QStringLiteral("select naziv100 from faktur2.fa100art where code_100 = 'ZVTTEST'")), QStringLiteral("VRBA2"));
    // One log per installation, and the journal names the user each installation logged in as.
    QStringList log1, log2;
    // Log files are named after the installation's user, ZVT_<user>.LOG.
    ASSERT_TRUE(readTextLines(root + QStringLiteral("/log/ZVT_VRBA.LOG"), log1));
    ASSERT_TRUE(readTextLines(root + QStringLiteral("/log/ZVT_VRBA2.LOG"), log2));
    EXPECT_EQ(log1.first(), QStringLiteral("REFRESH: KA000HED VRBA"));
    EXPECT_EQ(log2.first(), QStringLiteral("REFRESH: KA000HED VRBA2"));
    // With per-installation logs written, nothing goes to the general LUNA_SYS.LOG.
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/log/LUNA_SYS.LOG")));
    EXPECT_EQ(demoRows(QStringLiteral("select user_zvt from luna_util.luna_zvt where vrstazvt = 'KA000HED' order by user_zvt")),
              QStringLiteral("VRBA;VRBA2"));
    // The login values of the start are back.
    EXPECT_EQ(run->currUser, QStringLiteral("VRBA"));
}

// Connects interactively as VRBA2, then derives the installation fields from that user name.
TEST_F(MultiInstallTest, InteractiveSessionFindsItsInstallationByUserName)
{
    ZvtRun r(okolje(), ui, login, registry);
    r.FormCreate({});
    ASSERT_TRUE(r.btConnectClick({QStringLiteral("VRBA2"), QStringLiteral("DEMO"), QStringLiteral("ZVTMULTI"), false}));
    // Set by hand from the multi-installation check on the connected server, before NapolniMUuser
    // reads it.
    r.currMoreInstall = r.aliJeVecInstacijNaTrenutniInstanci(r.currServer);
    ASSERT_TRUE(r.currMoreInstall);
    r.NapolniMUuser();
    EXPECT_EQ(r.currInstanceAs, QStringLiteral("ZVTMULTI"));
    EXPECT_EQ(r.currUserAsVrba, QStringLiteral("VRBA2"));
    EXPECT_EQ(r.currUserAsFaktur, QStringLiteral("FAKTUR2"));
    // Only the schema prefixes change, to the upper-case names of this installation, while the
    // table names keep their case.
    EXPECT_EQ(r.zamenjave(QStringLiteral("select * from vrba.ka000hed, faktur.fa100art")),
              QStringLiteral("select * from VRBA2.ka000hed, FAKTUR2.fa100art"));
}

// namestiPrekinitevSignalov installs SIGINT/SIGTERM handlers in the test process. TearDown puts
// both back to the default so later tests do not inherit them.
class CancelTest : public CoreFixture {
protected:
    void TearDown() override
    {
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        CoreFixture::TearDown();
    }
};

// A SIGTERM in the middle of the first transfer must stop the whole list, and the run must still
// put everything back: triggers, LARGE RB and the long-text store.
TEST_F(CancelTest, SignalStopsTheListAndPutsEverythingRight)
{
    // Installed before the run, so that the SIGTERM raised by the handler is caught by the program
    // instead of ending the test process.
    namestiPrekinitevSignalov();
    // Replication mode is needed for TableTriggerGuard to actually switch T1's triggers (see
    // SessionTest). It also makes currSaveDir the repl directory checked at the end.
    settings({QStringLiteral("[ZVT]"), QStringLiteral("CURR_REPLIKACIJA=D")});
    int rowsDone = 0;
    give(Direction::Refresh, QStringLiteral("SKS"), [&](TransferContext &ctx, const TransferRequest &) {
        ZvtRun &r = asRun(ctx);
        // The guard switches T1's triggers off for the transfer and back on when it leaves scope,
        // including the stopped path.
        TableTriggerGuard off(r, r.currUser, QStringLiteral("T1"));
        // A 300-character text under key K1 goes into the store. The end of the test checks it was
        // written out despite the cancel.
        EXPECT_TRUE(r.FFileStringList().ShraniLongText(QStringLiteral("K1"), QString(300, QLatin1Char('m')),
                                                       LongTextField::Character).ok);
        TransferResult res;
        // The stop flag is checked before each row. SIGTERM is raised at row 3 after that check,
        // so row 3 still counts and the check at row 4 stops the loop: rows 0–3 give rowsDone 4.
        for (int row = 0; row < 10; ++row) {
            if (r.prekinjeno()) {
                res.stopped = true;
                break;
            }
            if (row == 3)
                std::raise(SIGTERM);
            ++rowsDone;
        }
        return res;
    });
    // Only OBR is recorded, so started tells whether the second transfer of the list ever began.
    record(Direction::Refresh, QStringLiteral("OBR"));
    // The list after the cancel must be skipped: OBR never starts and the SQL insert never runs,
    // so t1 stays empty. LARGE RB, switched on by LARGERB, must be switched off again.
    const QString file = commandFile({QStringLiteral("CONNECT VRBA GESLO1 TESTDB"), QStringLiteral("LARGERB"),
                                      QStringLiteral("REFRESH SKS,OBR"), QStringLiteral("SQL 'insert into t1 (id) values (1)'")});
    start({QLatin1Char('@') + file});
    // Runs the whole command list in this call.
    run->tiAutoStartTimer();
    EXPECT_EQ(rowsDone, 4);
    EXPECT_TRUE(started.empty());  // OBR never started
    EXPECT_EQ(largeRbState(*run), QStringLiteral("LARGERB OFFLINE"));
    run->FormClose();
    run->FormDestroy();
    // Status 2 is the exit status of a list that was stopped.
    EXPECT_EQ(int(run->izhodniStatus()), 2);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from t1")), QStringLiteral("0"));
    // The trigger is on again and the long text reached the transfer directory.
    exec(QStringLiteral("insert into t1 (id) values (5)"));
    EXPECT_EQ(rows(QStringLiteral("select what from audit_log")), QStringLiteral("ins 5"));
    EXPECT_TRUE(readBytes(root + QStringLiteral("/repl/LUNAMEMO.txt")).startsWith("K1="));
}

// Unlike a signal, the page's stop request ends only the current transfer: SKS stops, and OBR
// still starts and finishes.
TEST_F(CancelTest, PrekiniStopsOneTransferAndTheListGoesOn)
{
    struct Recorder : TransferProgress {
        QStringList events;
        void started(const QString &stran) override { events << QStringLiteral("start ") + stran; }
        void finished() override { events << QStringLiteral("end"); }
    } progress;
    give(Direction::Refresh, QStringLiteral("SKS"), [](TransferContext &ctx, const TransferRequest &) {
        ZvtRun &r = asRun(ctx);
        r.pKonec = true;  // the page's "Prekini" during the run
        TransferResult res;
        // prekinjeno reports the pKonec set just above, so SKS returns as stopped.
        res.stopped = r.prekinjeno();
        return res;
    });
    record(Direction::Refresh, QStringLiteral("OBR"));
    const QString file = commandFile({QStringLiteral("CONNECT VRBA GESLO1 TESTDB"), QStringLiteral("REFRESH SKS,OBR")});
    start({QLatin1Char('@') + file});
    // Set after start and before the timer, so the progress object sees every transfer of the
    // list.
    run->setNapredek(&progress);
    run->tiAutoStartTimer();
    // Status 2 because one transfer stopped, even though the list went on.
    EXPECT_EQ(int(run->izhodniStatus()), 2);
    ASSERT_EQ(started.size(), 1u);
    // Each transfer gets a start followed by an end, in list order, including the stopped SKS.
    EXPECT_EQ(progress.events, QStringList({QStringLiteral("start SKS"), QStringLiteral("end"), QStringLiteral("start OBR"),
                                            QStringLiteral("end")}));
}

// Each /P_PREPARE line writes into its own directory. The long-text store must be saved into that
// directory when its preparation ends, not at the end of the run.
TEST_F(CancelTest, PreparationSavesTheLongTextStoreWhereItWrote)
{
    QDir().mkpath(root + QStringLiteral("/a"));
    QDir().mkpath(root + QStringLiteral("/b"));
    QStringList seenOnDisk;
    // At the start of each preparation the handler reads what directory a holds, so seenOnDisk[i]
    // is a's store as it was before preparation i.
    give(Direction::Prepare, QString(), [&](TransferContext &ctx, const TransferRequest &req) {
        ZvtRun &r = asRun(ctx);
        seenOnDisk << QString::fromLatin1(readBytes(root + QStringLiteral("/a/LUNAMEMO.txt")));
        // T4 stores no text, which checks that an empty store leaves no file.
        if (req.table != QLatin1String("T4")) {
            EXPECT_TRUE(r.FFileStringList().ShraniLongText(req.table, QString(20, QLatin1Char('x')), LongTextField::Memo).ok);
        }
        TransferResult res;
        // The result names currSaveDir as the folder the preparation wrote to.
        res.folder = r.currSaveDir;
        return res;
    });
    const QString file = commandFile({QStringLiteral("CONNECT VRBA GESLO1 TESTDB"),
                                      QStringLiteral("/P_PREPARE T2 ") + root + QStringLiteral("/a"),
                                      QStringLiteral("/P_PREPARE T3 ") + root + QStringLiteral("/b"),
                                      QStringLiteral("/P_PREPARE T4 ") + root + QStringLiteral("/c")});
    // Directory c is created only after the command file is written, but still before the run
    // starts.
    QDir().mkpath(root + QStringLiteral("/c"));
    start({QLatin1Char('@') + file, QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("P")});
    run->tiAutoStartTimer();
    EXPECT_EQ(int(run->izhodniStatus()), 0);
    // One entry per preparation: T2, T3 and T4.
    ASSERT_EQ(seenOnDisk.size(), 3);
    // A preparation that stored no text leaves no store beside its files.
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/c/LUNAMEMO.txt")));
    // Before the second preparation the first one's text was already on disk in its directory.
    EXPECT_TRUE(seenOnDisk[1].startsWith(QStringLiteral("T2=")));
    // T3's text went to b, the directory of its own preparation.
    EXPECT_TRUE(readBytes(root + QStringLiteral("/b/LUNAMEMO.txt")).contains("T3="));
}

// build/zvt as a user starts it, without a display.
class ProgramTest : public CoreFixture {
protected:
    // Starts the built program the way a user would, without a display. Config, databases, data
    // and HOME all point into the test's root, so it reads the fixture's settings and not the
    // machine user's, and TNS_ADMIN is removed.
    int zvt(const QStringList &arguments, QString *err = nullptr)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZVT_BATCH"), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ZVT_CONFIG_DIR"), root + QStringLiteral("/cfg"));
        env.insert(QStringLiteral("ZVT_DATABASES"), databases);
        env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/data"));
        env.insert(QStringLiteral("HOME"), root);
        env.remove(QStringLiteral("TNS_ADMIN"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(root);
        p.start(QStringLiteral(ZVT_PROGRAM), arguments);
        // Waits up to 120 seconds for the program to end.
        EXPECT_TRUE(p.waitForFinished(120000));
        if (err)
            *err = QString::fromUtf8(p.readAllStandardError());
        // A crash or kill returns -1, so it cannot be mistaken for any exit code the program
        // chose.
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
};

TEST_F(ProgramTest, ExitStatuses)
{
    struct Case {
        QStringList lines;
        int status;
        const char *stderrPart;
    } cases[] = {
        {{QStringLiteral("CONNECT VRBA GESLO1 TESTDB"), QStringLiteral("SQL 'insert into t1 (id) values (1)'")}, 0, ""},
        // A refresh that cannot run (its files are not there) names the file and fails.
        {{QStringLiteral("CONNECT VRBA GESLO1 TESTDB"), QStringLiteral("REFRESH PALETE")}, 2, "xp116pal"},
        {{QStringLiteral("CONNECT VRBA NAPACNO TESTDB"), QStringLiteral("REFRESH SKS")}, 1, "NEDOVOLJEN DOSTOP"},
    };
    // An empty stderrPart is contained in any output, so the success case only checks the status.
    for (const Case &c : cases) {
        QString err;
        EXPECT_EQ(zvt({QLatin1Char('@') + commandFile(c.lines)}, &err), c.status) << err.toStdString();
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.stderrPart))) << err.toStdString();
    }
    // Only the first case's insert is in t1: the failed refresh and the refused login added
    // nothing.
    EXPECT_EQ(rows(QStringLiteral("select id from t1")), QStringLiteral("1"));

    QString err;
    // A missing command file is a failure with status 1, and the message names the file.
    EXPECT_EQ(zvt({QStringLiteral("@") + root + QStringLiteral("/missing.txt")}, &err), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("missing.txt")));
    // With no arguments there is no list to run, and in batch mode there is no desktop for an
    // interactive start, so the program exits with 1.
    EXPECT_EQ(zvt({}, &err), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("desktop is not available")));
}

}  // namespace

namespace {

// A run killed while the triggers of its table are off: the next login switches them on
// again and says so; a trigger that was off before the run stays off.
TEST_F(ProgramTest, TriggersLeftOffByAKilledRunGoOnAtTheNextLogin)
{
    // Replication mode makes the refresh switch T1's triggers off.
    settings({QStringLiteral("[ZVT]"), QStringLiteral("CURR_REPLIKACIJA=D")});
    // The replication directory of a program started with HOME in the test's folder.
    const QString dir = root + QStringLiteral("/.local/share/zvt/repl/");
    QDir().mkpath(dir);
    ASSERT_TRUE(writeTextFile(dir + QStringLiteral("T1.str"),
                              {QStringLiteral("TABELA=VRBA.T1"), QStringLiteral("KLJUC=ID NUMBER"), QStringLiteral("STRUKTURA"),
                               QStringLiteral("ID,,NUMBER,10,0,,,")}));
    {
        dbf::TXBase t;
        // 200,000 rows keep the refresh running long enough to be killed while the triggers are
        // off.
        ASSERT_TRUE(t.DBFCreate((dir + QStringLiteral("T1.DBF")).toStdString(), {"POPRAVI=C1", "ID=C10"}));
        t.SetFilename((dir + QStringLiteral("T1.DBF")).toStdString());
        t.Open();
        for (int i = 1; i <= 200000; ++i) {
            t.Insert();
            t.PutFieldByName("POPRAVI", "*");
            t.PutFieldByName("ID", std::to_string(i));
            t.Post();
        }
        t.Close();
    }
    // A second trigger of T1, off before the run.
    oracle::createTrigger(install, QStringLiteral("VRBA"), QStringLiteral("BT_T1_OFF"), QStringLiteral("T1"), QStringLiteral("BEFORE INSERT"),
                          QStringLiteral("INSERT INTO audit_log VALUES('off');"));
    // BT_T1_OFF is disabled before the run. The next login must leave it off, because the run did
    // not switch it.
    exec(QStringLiteral("alter trigger BT_T1_OFF disable"));

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZVT_BATCH"), QStringLiteral("1"));
    env.insert(QStringLiteral("ZVT_CONFIG_DIR"), root + QStringLiteral("/cfg"));
    env.insert(QStringLiteral("ZVT_DATABASES"), databases);
    env.insert(QStringLiteral("HOME"), root);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(root);
    p.start(QStringLiteral(ZVT_PROGRAM),
            {QLatin1Char('@') + commandFile({QStringLiteral("CONNECT VRBA GESLO1 TESTDB"), QStringLiteral("REFRESH T1")})});
    ASSERT_TRUE(p.waitForStarted());
    // While the triggers are off, the run keeps a .lst record in this directory. The loop polls
    // every 20 ms until one appears, 60 seconds pass, or the program ends.
    const QDir record(root + QStringLiteral("/cfg/zvt-prozilci"));
    QElapsedTimer timer;
    timer.start();
    while (record.entryList({QStringLiteral("*.lst")}, QDir::Files).isEmpty() && timer.elapsed() < 60000
           && !p.waitForFinished(20)) {
    }
    ASSERT_EQ(record.entryList({QStringLiteral("*.lst")}, QDir::Files).size(), 1) << p.readAllStandardError().toStdString();
    // After a short pause the process must still be running, so the kill lands while the triggers
    // are off.
    QThread::msleep(200);
    ASSERT_EQ(p.state(), QProcess::Running) << "the refresh ended before it could be killed";
    ::kill(pid_t(p.processId()), SIGKILL);
    p.waitForFinished();
    // SIGKILL allows no cleanup, so both triggers are still disabled after the process ends.
    EXPECT_EQ(rows(QStringLiteral("select trigger_name, status from dba_triggers where table_name='T1' order by 1")),
              QStringLiteral("BT_T1|DISABLED;BT_T1_OFF|DISABLED"));

    QString err;
    // A login alone, without a transfer, must find the record and switch back on only the trigger
    // listed in it.
    EXPECT_EQ(zvt({QLatin1Char('@') + commandFile({QStringLiteral("CONNECT VRBA GESLO1 TESTDB")}, QStringLiteral("login.txt"))}, &err), 0)
        << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("spet vklopljeni: VRBA.BT_T1"))) << err.toStdString();
    EXPECT_EQ(rows(QStringLiteral("select trigger_name, status from dba_triggers where table_name='T1' order by 1")),
              QStringLiteral("BT_T1|ENABLED;BT_T1_OFF|DISABLED"));
    // The record is removed once its triggers are on again.
    EXPECT_TRUE(record.entryList({QStringLiteral("*.lst")}, QDir::Files).isEmpty());
    QStringList log;
    // The log is searched under the whole root, because where LUNA_SYS.LOG lands depends on the
    // program's settings.
    QDirIterator logs(root, {QStringLiteral("LUNA_SYS.LOG")}, QDir::Files, QDirIterator::Subdirectories);
    while (logs.hasNext()) {
        QStringList l;
        readTextLines(logs.next(), l);
        log << l;
    }
    EXPECT_TRUE(log.join(QLatin1Char('\n')).contains(QStringLiteral("PROŽILCI: VRBA  spet vklopljeni VRBA.BT_T1")))
        << log.join(QLatin1Char('\n')).toStdString();
}

}  // namespace

namespace {

// A preparation killed part-way leaves the transfer file it would have replaced as it was: the
// rows go into a temporary beside it, which a kill leaves behind and the next preparation clears.
TEST_F(ProgramTest, APreparationKilledPartWayKeepsTheOldFile)
{
    {
        // 60,000 rows make the preparation long enough to be killed part-way through.
        auto s = session();
        TOracleQuery q(s.get());
        q.SQL() << QStringLiteral("insert into t1 (id) values (:id)");
        q.DeclareVariable(QStringLiteral("id"), otInteger);
        for (int i = 1; i <= 60000; ++i) {
            q.SetVariable(QStringLiteral("id"), i);
            q.Execute();
        }
        s->Commit();
    }
    // The old T1.DBF holds a single record (ID 7). Its bytes are kept to prove that the kill
    // leaves it untouched.
    const QString dir = root + QStringLiteral("/prenos/");
    QDir().mkpath(dir);
    ASSERT_TRUE(writeTextFile(dir + QStringLiteral("T1.str"),
                              {QStringLiteral("TABELA=VRBA.T1"), QStringLiteral("KLJUC=ID NUMBER"), QStringLiteral("STRUKTURA"),
                               QStringLiteral("ID,,NUMBER,10,0,,,")}));
    {
        dbf::TXBase t;
        ASSERT_TRUE(t.DBFCreate((dir + QStringLiteral("T1.DBF")).toStdString(), {"POPRAVI=C1", "ID=C10"}));
        t.SetFilename((dir + QStringLiteral("T1.DBF")).toStdString());
        t.Open();
        t.Insert();
        t.PutFieldByName("POPRAVI", "*");
        t.PutFieldByName("ID", "7");
        t.Post();
        t.Close();
    }
    const QByteArray before = readBytes(dir + QStringLiteral("T1.DBF"));

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZVT_BATCH"), QStringLiteral("1"));
    env.insert(QStringLiteral("ZVT_CONFIG_DIR"), root + QStringLiteral("/cfg"));
    env.insert(QStringLiteral("ZVT_DATABASES"), databases);
    env.insert(QStringLiteral("HOME"), root);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(root);
    // The fifth parameter sets the save directory and the sixth the log directory, as SessionTest
    // checks. ALL is passed through as the third run value.
    p.start(QStringLiteral(ZVT_PROGRAM),
            {QLatin1Char('@') + commandFile({QStringLiteral("CONNECT VRBA GESLO1 TESTDB"), QStringLiteral("PREPARE T1")}),
             QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("ALL"), dir, root + QStringLiteral("/log/")});
    ASSERT_TRUE(p.waitForStarted());
    // Killed once the temporary holds at least 5,000 records (header 97 bytes, 12 bytes a record).
    const QString temporary = dir + QStringLiteral("T1.DBF.zvt-tmp");
    QElapsedTimer timer;
    timer.start();
    // The loop polls every 5 ms until the temporary reaches 97 + 5000 × 12 = 60,097 bytes, 60
    // seconds pass, or the program ends.
    while (QFileInfo(temporary).size() < 97 + 5000 * 12 && timer.elapsed() < 60000 && !p.waitForFinished(5)) {
    }
    ASSERT_EQ(p.state(), QProcess::Running) << "the preparation ended before it could be killed";
    // The record count comes back from the file size, e.g. 60,097 bytes give (60,097 − 97) / 12 =
    // 5,000.
    const qint64 records = (QFileInfo(temporary).size() - 97) / 12;
    ::kill(pid_t(p.processId()), SIGKILL);
    p.waitForFinished();
    std::printf("killed at about %lld records of 60000\n", static_cast<long long>(records));
    EXPECT_GE(records, 5000);
    EXPECT_LT(records, 60000);
    // Rows were written only to the temporary, so the old file is byte for byte as it was.
    EXPECT_EQ(readBytes(dir + QStringLiteral("T1.DBF")), before);

    // The next preparation runs to its end and replaces the file whole.
    QString err;
    // A second preparation with a new command file runs to its end with the same directories.
    EXPECT_EQ(zvt({QLatin1Char('@') + commandFile({QStringLiteral("CONNECT VRBA GESLO1 TESTDB"), QStringLiteral("PREPARE T1")},
                                                  QStringLiteral("again.txt")),
                   QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("ALL"), dir, root + QStringLiteral("/log/")},
                  &err),
              0)
        << err.toStdString();
    dbf::TXBase t;
    t.SetFilename((dir + QStringLiteral("T1.DBF")).toStdString());
    t.Open();
    // The file now holds all 60,000 rows, and the leftover temporary from the kill is gone.
    EXPECT_EQ(t.RecordCount(), 60000);
    EXPECT_FALSE(QFileInfo::exists(temporary));
}

}  // namespace
