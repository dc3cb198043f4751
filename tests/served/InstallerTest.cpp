// zvt-install: the demo installations it creates, the embedded equivalents of the served
// system's numbering and stamping triggers, and the installations it refuses or replaces.
#include "ServedFixture.h"

#include "oracle/Installer.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

using namespace zvt::served;
using namespace zvt::served::test;

namespace {

// Builds the options for an installation at dir/name and runs install on them. Errors from install
// propagate to the caller, and errorOf catches them. The directory it returns is dir/name, so
// callers log on with dir.path() as the databases directory and name as the alias.
QString installInto(const QTemporaryDir &dir, const QString &name, Demo demo, const QString &password = QStringLiteral("DEMO"),
                    bool force = false)
{
    InstallOptions o;
    o.directory = QDir(dir.path()).filePath(name);
    o.demo = demo;
    o.password = password;
    o.force = force;
    o.servedDir = servedDir();
    install(o);
    return o.directory;
}

// Returns the message of an InstallError or EOracleError thrown by f, or an empty string when f
// returns normally, so an empty result means success. Exceptions of other types propagate out of
// it.
QString errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const InstallError &e) {
        return e.message();
    } catch (const EOracleError &e) {
        return e.Message();
    }
    return {};
}

// Asks the schema's getSequence for the table's next key through an anonymous PL/SQL block and
// reads the key back from the :naslednji bind, which must be declared as an integer before Open.
// The callers roll back after using it.
qint64 nextKey(TOracleSession *s, const QString &schema, const QString &table)
{
    TOracleDataSet q(s);
    q.SQL() << QStringLiteral("begin :naslednji:=%1.getSequence('%2'); end;").arg(schema, table);
    q.DeclareVariable(QStringLiteral("naslednji"), otInteger);
    q.Open();
    const qint64 v = q.GetVariable(QStringLiteral("naslednji")).toLongLong();
    q.Close();
    return v;
}

// The demo's numbering continues where its KA999SEQ rows say: the next key is LAST_VAL + 1,
// in each application schema separately.
TEST(InstallerTest, NumberingContinuesFromTheDemoSeeds)
{
    // Multi appears twice because it holds two application schemas, VRBA and VRBA2, each with its
    // own KA999SEQ.
    struct Case {
        Demo demo;
        const char *schema;
    };
    DemoInstallations &d = DemoInstallations::instance();
    for (const Case &c : {Case{Demo::Source, "VRBA"}, Case{Demo::Target, "VRBA"}, Case{Demo::Multi, "VRBA"}, Case{Demo::Multi, "VRBA2"}}) {
        SCOPED_TRACE(c.schema);
        auto s = logon(d.databases(), d.alias(c.demo));
        const QString schema = QLatin1String(c.schema);
        for (const QString &table : {QStringLiteral("KG000SS0"), QStringLiteral("KA061GRP"), QStringLiteral("PO023GRP")}) {
            // firstValue returns "" when no seed row exists, and toLongLong turns that into 0, so
            // a missing seed fails at the ASSERT_GT rather than as an off-by-one. With LAST_VAL
            // 120, for example, the next key must be 121.
            const qint64 seeded = firstValue(s.get(), QStringLiteral("select LAST_VAL from %1.KA999SEQ where TABLE_NAME = '%2'")
                                                          .arg(schema, table))
                                      .toLongLong();
            ASSERT_GT(seeded, 0) << qPrintable(table);
            EXPECT_EQ(nextKey(s.get(), schema, table), seeded + 1) << qPrintable(table);
        }
        // Undoes what the key requests changed, so the shared installation still starts from its
        // seeds for the next case and the other tests.
        s->Rollback();
    }
}

// The two demos number their local keys differently, so new rows differ too.
TEST(InstallerTest, SourceAndTargetNumberDifferently)
{
    DemoInstallations &d = DemoInstallations::instance();
    auto src = logon(d.databases(), d.alias(Demo::Source));
    auto tgt = logon(d.databases(), d.alias(Demo::Target));
    // The same code HC-INT has a different key in each demo.
    EXPECT_NE(firstValue(src.get(), QStringLiteral("select sifra055 from vrba.ka055hc0 where code_055 = 'HC-INT'")),
              firstValue(tgt.get(), QStringLiteral("select sifra055 from vrba.ka055hc0 where code_055 = 'HC-INT'")));
    // The next key handed out for KA055HC0 differs between the two demos as well.
    EXPECT_NE(nextKey(src.get(), QStringLiteral("VRBA"), QStringLiteral("KA055HC0")),
              nextKey(tgt.get(), QStringLiteral("VRBA"), QStringLiteral("KA055HC0")));
}

// Loading keeps the demo's own stamps (the triggers come afterwards), and the long XML text
// written in Oracle as TO_CLOB(...) || TO_CLOB(...) arrives whole.
TEST(InstallerTest, DemoRowsKeepTheirStampsAndLongTexts)
{
    DemoInstallations &d = DemoInstallations::instance();
    auto s = logon(d.databases(), d.alias(Demo::Source));
    // Had the stamping trigger fired while the demo loaded, this row would carry the install time
    // and user instead of the demo's own stamp.
    EXPECT_EQ(firstValue(s.get(), QStringLiteral("select datumipl from vrba.ka061grp where code_061 = 'AMB1'")),
              QStringLiteral("10.03.2025 09:12:44"));
    // More than 4000 characters, more than a single Oracle string literal can hold, shows that the
    // TO_CLOB pieces were joined rather than cut down to one piece.
    EXPECT_GT(firstValue(s.get(), QStringLiteral("select max(length(xml__003)) from vrba.i_xml_x03")).toInt(), 4000);
}

// The stamping triggers stamp as the served system does: time and login user on insert and
// update; they can be switched off by name; KA023GRP has none, so its insert leaves DATUMIPL empty.
TEST(InstallerTest, StampingTriggersAsTheServedSystem)
{
    // Uses a private installation rather than the shared one because this test switches a trigger
    // off and on.
    QTemporaryDir dir;
    installInto(dir, QStringLiteral("ZVTTARGET"), Demo::Target);
    auto s = logon(dir.path(), QStringLiteral("ZVTTARGET"));
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    // Runs a statement that returns no rows. An EOracleError thrown here escapes the test body and
    // fails the test.
    auto exec = [&](const QString &sql) {
        TOracleQuery q(s.get());
        q.SQL() << sql;
        q.Execute();
    };
    // Supplies an old date and user 'X' on purpose. The expected "VRBA <today>" shows that the
    // insert trigger overwrote both with the logon user and the current date.
    exec(QStringLiteral("insert into vrba.ka061grp (sifra061, code_061, datumipl, user_ipl) "
                        "values (vrba.getSequence('KA061GRP'), 'NOVA', to_date('01.01.2020','DD.MM.YYYY'), 'X')"));
    EXPECT_EQ(firstValue(s.get(), QStringLiteral("select user_ipl || ' ' || to_char(datumipl,'DD.MM.YYYY') from vrba.ka061grp where code_061 = 'NOVA'")),
              QStringLiteral("VRBA ") + today);
    // Same check for an update. max() reduces the result to one value if several rows carry code
    // AK1.
    exec(QStringLiteral("update vrba.ka060ak0 set user_ipl = 'X', datumipl = to_date('01.01.2020','DD.MM.YYYY') where code_060 = 'AK1'"));
    EXPECT_EQ(firstValue(s.get(), QStringLiteral("select max(user_ipl || ' ' || to_char(datumipl,'DD.MM.YYYY')) from vrba.ka060ak0 where code_060 = 'AK1'")),
              QStringLiteral("VRBA ") + today);
    // switched off, the statement's own stamp stays (the group refresh carries the source's stamps)
    exec(QStringLiteral("ALTER TRIGGER VRBA.BTKA061GRP DISABLE"));
    // With BTKA061GRP disabled, the update's own 'SRC' and 01.01.2020 must survive.
    exec(QStringLiteral("update vrba.ka061grp set user_ipl = 'SRC', datumipl = to_date('01.01.2020','DD.MM.YYYY') where code_061 = 'NOVA'"));
    EXPECT_EQ(firstValue(s.get(), QStringLiteral("select user_ipl || ' ' || to_char(datumipl,'DD.MM.YYYY') from vrba.ka061grp where code_061 = 'NOVA'")),
              QStringLiteral("SRC 01.01.2020"));
    // Switched back on explicitly so the rest of the session stamps as usual.
    exec(QStringLiteral("ALTER TRIGGER VRBA.BTKA061GRP ENABLE"));
    // Fills DATUMCRE and USER_CRE itself but leaves DATUMIPL out. With no trigger on KA023GRP,
    // DATUMIPL stays null.
    exec(QStringLiteral("insert into vrba.ka023grp (SIFRA023, DESC_023, CODE_023, STAT_023, TYPE_023, DATUMCRE, USER_CRE) "
                        "values (vrba.getSequence('KA023GRP'), 'x', 'G77', '1', 'S', sysdate, vrba.pckLogParam.getUser)"));
    // nvl turns the null stamp into 'prazno', so an empty stamp reads differently from a missing
    // row, which firstValue returns as "".
    EXPECT_EQ(firstValue(s.get(), QStringLiteral("select nvl(to_char(datumipl,'DD.MM.YYYY'),'prazno') || ' ' || user_cre from vrba.ka023grp where code_023 = 'G77'")),
              QStringLiteral("prazno VRBA"));
    s->Rollback();
}

// Every trigger the transfers switch exists under its exact name, in each application schema.
TEST(InstallerTest, TriggersExistUnderTheirNames)
{
    DemoInstallations &d = DemoInstallations::instance();
    auto s = logon(d.databases(), d.alias(Demo::Multi));
    for (const char *owner : {"VRBA", "VRBA2"}) {
        // Counts the twelve listed names under one owner. Oracle trigger names are unique per
        // owner, so 12 means every listed name is there.
        const QString names = firstValue(
            s.get(), QStringLiteral("select count(*) from dba_triggers where table_owner = '%1' and trigger_name in "
                                    "('BTKA007PAR','BTPR107PAR','BTPR207EXT','BTKA061GRP','BTKA060AK0','BTPO061SPG',"
                                    "'BTKA055HC0','BTPO065HC0','BT055SHC','BTKA062NHC','BTKA055LAB','BTKA062NHH')")
                         .arg(QLatin1String(owner)));
        EXPECT_EQ(names, QStringLiteral("12")) << owner;
    }
    // Checked across all owners at once: none of these three tables may carry any trigger.
    EXPECT_EQ(firstValue(s.get(), QStringLiteral("select count(*) from dba_triggers where table_name in ('KA023GRP','PO011HC0','PO023GRP')")),
              QStringLiteral("0"));
}

// An installation already in the directory is kept unless replacing it was asked for.
TEST(InstallerTest, RefusesToOverwriteUnlessForced)
{
    QTemporaryDir dir;
    // The first installation creates the files, including VRBA.db, that the refusal must name.
    const QString path = installInto(dir, QStringLiteral("ZVTTARGET"), Demo::Target);
    // A second install into the same directory without force must throw and leave the files in
    // place.
    const QString refused = errorOf([&] { installInto(dir, QStringLiteral("ZVTTARGET"), Demo::None); });
    EXPECT_TRUE(refused.contains(QLatin1String("already holds an installation"))) << qPrintable(refused);
    EXPECT_TRUE(refused.contains(QLatin1String("VRBA.db"))) << qPrintable(refused);
    {
        auto s = logon(dir.path(), QStringLiteral("ZVTTARGET"));
        EXPECT_NE(firstValue(s.get(), QStringLiteral("select count(*) from vrba.ka061grp")), QStringLiteral("0"));
    }
    // force=true replaces the Target demo with an empty installation, so the group table count
    // drops to 0.
    installInto(dir, QStringLiteral("ZVTTARGET"), Demo::None, QStringLiteral("DEMO"), true);
    auto s = logon(dir.path(), QStringLiteral("ZVTTARGET"));
    EXPECT_EQ(firstValue(s.get(), QStringLiteral("select count(*) from vrba.ka061grp")), QStringLiteral("0"));
    EXPECT_FALSE(QFile::exists(QDir(path).filePath(QStringLiteral("VRBA2.db"))));
}

// A replacement that fails leaves the installation it was to replace as it was.
TEST(InstallerTest, FailedReplacementKeepsTheOldInstallation)
{
    // served is a partial copy of the served directory, in which one demo script is deliberately
    // broken.
    QTemporaryDir dir;
    QTemporaryDir served;
    installInto(dir, QStringLiteral("ZVTTARGET"), Demo::Target);
    for (const char *sub : {"schema", "demo"})
        ASSERT_TRUE(QDir(served.path()).mkpath(QLatin1String(sub)));
    // Copies only the schema scripts, so the schemas build and the replacement fails later, in the
    // demo load.
    for (const char *file : {"schema/vrba.sql", "schema/faktur.sql", "schema/luna_util.sql", "schema/vrba_code.embedded.sql"})
        ASSERT_TRUE(QFile::copy(QDir(servedDir()).filePath(QLatin1String(file)), QDir(served.path()).filePath(QLatin1String(file))));
    // The demo script inserts into a table that does not exist.
    QFile bad(QDir(served.path()).filePath(QStringLiteral("demo/source.sql")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("INSERT INTO VRBA.NOSUCH (A) VALUES (1);\n");
    bad.close();
    InstallOptions o;
    o.directory = QDir(dir.path()).filePath(QStringLiteral("ZVTTARGET"));
    o.demo = Demo::Source;
    // force is set, so the failure happens while replacing an existing installation rather than
    // while creating a new one.
    o.force = true;
    o.servedDir = served.path();
    // The error must name the script that failed.
    EXPECT_TRUE(errorOf([&] { install(o); }).contains(QLatin1String("demo/source.sql")));
    auto s = logon(dir.path(), QStringLiteral("ZVTTARGET"));
    // 15502 is the Target demo's key for HC-INT, so the old rows are still the ones read.
    EXPECT_EQ(firstValue(s.get(), QStringLiteral("select sifra055 from vrba.ka055hc0 where code_055 = 'HC-INT'")),
              QStringLiteral("15502"));
    // Nothing but ZVTTARGET may remain in the directory: no leftover directory from the failed
    // attempt beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("ZVTTARGET")});
}

// --password reaches every account and the installations table that the unattended
// per-installation logons read.
TEST(InstallerTest, PasswordForEveryAccount)
{
    QTemporaryDir dir;
    // The mixed-case password is used to check how case is handled, both at logon and in the
    // stored table.
    installInto(dir, QStringLiteral("ZVTMULTI"), Demo::Multi, QStringLiteral("Geslo7"));
    for (const char *user : {"VRBA", "VRBA2", "FAKTUR", "FAKTUR2", "LUNA_UTIL"}) {
        // The upper-case spelling logs on for every account, and the default DEMO password must
        // now be refused.
        EXPECT_NO_THROW(logon(dir.path(), QStringLiteral("ZVTMULTI"), QLatin1String(user), QStringLiteral("GESLO7"))) << user;
        EXPECT_FALSE(errorOf([&] { logon(dir.path(), QStringLiteral("ZVTMULTI"), QLatin1String(user), QStringLiteral("DEMO")); })
                         .isEmpty())
            << user;
    }
    // The spelling exactly as given logs on too.
    auto s = logon(dir.path(), QStringLiteral("ZVTMULTI"), QStringLiteral("VRBA"), QStringLiteral("Geslo7"));
    // The installations table keeps the password exactly as given. The count of 2 is one row per
    // installation of the multi demo.
    EXPECT_EQ(firstValue(s.get(), QStringLiteral("select count(*) from LUNA_UTIL.LUNA_INSTALATIONS where PASS_VRBA = 'Geslo7' and PASS_FAKTUR = 'Geslo7'")),
              QStringLiteral("2"));
}

// Options the installer refuses before it touches anything.
TEST(InstallerTest, RejectsBadOptions)
{
    QTemporaryDir dir;
    struct Case {
        const char *what;
        std::function<void()> run;
        const char *message;
    };
    // Each case must throw a message containing its text. An ASSERT failing inside a lambda only
    // returns from the lambda, so errorOf gets "" and the check below fails.
    const Case table[] = {
        {"unknown demo", [] { demoFromName(QStringLiteral("demo")); }, "Unknown demo"},
        {"empty password", [&] { installInto(dir, QStringLiteral("A"), Demo::None, QString()); }, "must not be empty"},
        {"password with a blank", [&] { installInto(dir, QStringLiteral("A"), Demo::None, QStringLiteral("a b")); }, "blanks"},
        {"directory is a file",
         [&] {
             QFile f(QDir(dir.path()).filePath(QStringLiteral("F")));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.close();
             installInto(dir, QStringLiteral("F"), Demo::None);
         },
         "is not a directory"},
    };
    for (const Case &c : table) {
        const QString e = errorOf(c.run);
        EXPECT_TRUE(e.contains(QLatin1String(c.message))) << c.what << ": " << qPrintable(e);
    }
    // Neither password case may have created the schema files.
    EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("A/VRBA.db"))));
}

// A script that fails names its file and line, and leaves no half-made installation behind.
TEST(InstallerTest, FailedScriptLeavesNothing)
{
    QTemporaryDir served;
    QTemporaryDir dir;
    for (const char *sub : {"schema", "demo"})
        ASSERT_TRUE(QDir(served.path()).mkpath(QLatin1String(sub)));
    for (const char *file : {"schema/vrba.sql", "schema/faktur.sql", "schema/luna_util.sql", "schema/vrba_code.embedded.sql"})
        ASSERT_TRUE(QFile::copy(QDir(servedDir()).filePath(QLatin1String(file)), QDir(served.path()).filePath(QLatin1String(file))));
    QFile bad(QDir(served.path()).filePath(QStringLiteral("demo/target.sql")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("-- rows\nINSERT INTO VRBA.ISEC_USERS (USERNAME, USERDEF1) VALUES ('A', 'INT');\n"
              "INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000) VALUES ('ena', 'X');\n");
    bad.close();
    InstallOptions o;
    o.directory = QDir(dir.path()).filePath(QStringLiteral("Z"));
    o.demo = Demo::Target;
    o.servedDir = served.path();
    const QString e = errorOf([&] { install(o); });
    EXPECT_TRUE(e.contains(QLatin1String("demo/target.sql"))) << qPrintable(e);
    EXPECT_TRUE(e.contains(QLatin1String("line 3"))) << qPrintable(e);
    EXPECT_TRUE(e.contains(QLatin1String("ORA-01722"))) << qPrintable(e);
    // No schema files may remain, even though the schema scripts and the first insert had
    // succeeded.
    EXPECT_TRUE(existingSchemaFiles(o.directory).isEmpty());
}

// A schema file that is damaged, or an SQLite database of something else, fails the logon
// (or the first statement that reaches it) with a message naming the file, instead of crashing
// or being written to.
TEST(InstallerTest, DamagedOrForeignSchemaFileIsReportedByName)
{
    // Writes a genuine SQLite database of another program at path. The inner scope ends db and q
    // before removeDatabase, as Qt needs no connection in use when one is removed.
    auto foreign = [](const QString &path) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
            db.setDatabaseName(path);
            if (!db.open())
                return false;
            QSqlQuery q(db);
            const bool ok = q.exec(QStringLiteral("create table recipes (name text, minutes integer)")) &&
                            q.exec(QStringLiteral("insert into recipes values ('potica', 90)"));
            db.close();
            if (!ok)
                return false;
        }
        QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
        return true;
    };
    struct Case {
        const char *what;
        const char *schema;
        QByteArray content;  // empty with `foreignDb`: an SQLite database of another program
        bool foreignDb;
        const char *message;
    };
    // The VRBA cases break the logon schema, while the FAKTUR cases break a schema reached only by
    // the query.
    const Case table[] = {
        {"damaged login schema", "VRBA", QByteArray("SQLite format 3\0", 16) + QByteArray(2000, '\x5a'), false, "is not a schema file"},
        {"not a database", "VRBA", QByteArray("this is not a database file at all\n").repeated(40), false, "is not a schema file"},
        {"empty file", "VRBA", QByteArray(), false, "is not a schema file"},
        {"foreign database", "VRBA", QByteArray(), true, "is not a schema file"},
        {"damaged other schema", "FAKTUR", QByteArray("this is not a database file at all\n").repeated(40), false, "is not a schema file"},
        {"foreign other schema", "FAKTUR", QByteArray(), true, "is not a schema file"},
    };
    for (const Case &c : table) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        // Each case gets a fresh empty installation whose file it then ruins.
        installInto(dir, QStringLiteral("ZVTX"), Demo::None);
        const QString file = QDir(dir.path()).filePath(QStringLiteral("ZVTX/%1.db").arg(QLatin1String(c.schema)));
        // Also removes the -wal and -shm files, so SQLite cannot pair the replaced file with the
        // old installation's write-ahead log.
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(file + QLatin1String(suffix));
        if (c.foreignDb) {
            ASSERT_TRUE(foreign(file));
        } else {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
            f.close();
        }
        // Snapshot of the bytes before the logon, or empty if the file cannot be read.
        const QByteArray before = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        // Logs on and then queries a FAKTUR table, so a broken FAKTUR file is reached by the first
        // statement even when the logon does not touch it.
        const QString e = errorOf([&] {
            auto s = logon(dir.path(), QStringLiteral("ZVTX"));
            firstValue(s.get(), QStringLiteral("select count(*) from faktur.fa100art"));
        });
        // The error must be Oracle-style, say what is wrong and carry the full path of the file.
        EXPECT_TRUE(e.startsWith(QLatin1String("ORA-"))) << qPrintable(e);
        EXPECT_TRUE(e.contains(QLatin1String(c.message))) << qPrintable(e);
        EXPECT_TRUE(e.contains(file)) << qPrintable(e);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The file must be unchanged byte for byte.
        EXPECT_EQ(f.readAll(), before) << "the file was changed";
    }
}

// The program: usage errors and a created installation, by exit status.
TEST(InstallerProgramTest, ExitStatus)
{
    QTemporaryDir dir;
    struct Case {
        QStringList args;
        int status;
        const char *stderrText;
    };
    const QString target = QDir(dir.path()).filePath(QStringLiteral("P"));
    // The cases run in order and depend on each other. The fifth creates P, the sixth is refused
    // because P now exists, and the seventh forces a replacement with password PW, which the final
    // logon checks.
    const Case table[] = {
        {{}, 1, "no installation directory"},
        {{target, QStringLiteral("--demo")}, 1, "--demo needs a value"},
        {{target, QStringLiteral("--demo"), QStringLiteral("nic")}, 1, "Unknown demo"},
        {{target, QStringLiteral("--bogus")}, 1, "unknown option"},
        {{target, QStringLiteral("--demo"), QStringLiteral("target")}, 0, ""},
        {{target}, 1, "already holds an installation"},
        {{target, QStringLiteral("--force"), QStringLiteral("--password"), QStringLiteral("PW")}, 0, ""},
    };
    for (const Case &c : table) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // ZVT_SERVED points the program at the served scripts, as servedDir does for the
        // in-process tests.
        env.insert(QStringLiteral("ZVT_SERVED"), servedDir());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ZVT_INSTALL_PROGRAM), c.args);
        // Allows up to 120 seconds per run.
        ASSERT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), c.status) << qPrintable(c.args.join(QLatin1Char(' ')));
        // An empty expected text matches any output, which is how the success cases pass this
        // check.
        EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(QLatin1String(c.stderrText)))
            << qPrintable(c.args.join(QLatin1Char(' ')));
    }
    EXPECT_NO_THROW(logon(dir.path(), QStringLiteral("P"), QStringLiteral("VRBA"), QStringLiteral("PW")));
}

}  // namespace
