// Logon, accounts, the alias list and the databases directory.
#include "OracleFixture.h"
#include "oracle/EmbeddedShared.h"

#include <QFile>

using namespace zvt::oracle;

namespace {

using SessionTest = OracleFixture;

TEST_F(SessionTest, PasswordsCompareWithoutCaseAndWrongOnesFail)
{
    // The fixture's VRBA password is given here in other cases for both user and password, and the
    // logon still succeeds.
    EXPECT_TRUE(connect(QStringLiteral("vrba"), QStringLiteral("GESLO1"))->Connected());
    // The four bad pairs are a wrong password, an empty password, an unknown user and an empty
    // user. Each must be refused with ORA-01017.
    const std::vector<std::pair<QString, QString>> bad = {
        {QStringLiteral("VRBA"), QStringLiteral("wrong")},
        {QStringLiteral("VRBA"), QString()},
        {QStringLiteral("NOBODY"), QStringLiteral("Geslo1")},
        {QString(), QStringLiteral("Geslo1")},
    };
    for (const auto &[user, pw] : bad) {
        try {
            connect(user, pw);
            // This line is reached only if connect did not throw.
            ADD_FAILURE() << "logon accepted for " << user.toStdString();
        } catch (const EOracleError &e) {
            EXPECT_TRUE(e.Message().startsWith(QLatin1String("ORA-01017"))) << e.Message().toStdString();
        }
    }
    // After the change, the old password "fak" is refused and the new one is accepted even in
    // upper case.
    setPassword(install, QStringLiteral("FAKTUR"), QStringLiteral("novo"));
    EXPECT_THROW(connect(QStringLiteral("FAKTUR"), QStringLiteral("fak")), EOracleError);
    EXPECT_TRUE(connect(QStringLiteral("FAKTUR"), QStringLiteral("NOVO"))->Connected());
}

TEST_F(SessionTest, AccountHashStaysTheOneExistingInstallationsHold)
{
    // Installations keep the salt and hash written when their password was set; the
    // derivation must give the same text for ever, or their accounts stop logging on.
    struct Case {
        const char *salt, *password, *hash;
    };
    // The first two rows share a salt, and "demo" and "DEMO" give the same hash, so letter case
    // does not change the result. The last row checks that non-ASCII letters, read through
    // QString::fromUtf8, still hash to a fixed text.
    const Case cases[] = {
        {"00112233445566778899aabbccddeeff", "demo", "69afed22ac1a01ca0cdde491d8b907887d8d495ebcb3c9d12312a147f7fd10e0"},
        {"00112233445566778899aabbccddeeff", "DEMO", "69afed22ac1a01ca0cdde491d8b907887d8d495ebcb3c9d12312a147f7fd10e0"},
        {"00112233445566778899aabbccddeeff", "Geslo1", "d6b34c2b03c25b1710b3c587f695941d2a6b593c9b2d10ecd6792a742666bba6"},
        {"f0e1d2c3b4a5968778695a4b3c2d1e0f", "šumnik Č", "2cc4388580b4201764892034e10363877f3813c71af702db36fc86d94f59f8d3"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(embedded::passwordHash(QString::fromUtf8(c.salt), QString::fromUtf8(c.password)), QLatin1String(c.hash))
            << c.password;
}

TEST_F(SessionTest, PasswordProvenOnceNeitherOutlivesAChangeNorLetsAnotherIn)
{
    // Logons in one process reuse what an earlier logon derived; a wrong password, or the
    // old one after a change, must still fail.
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(connect(QStringLiteral("FAKTUR"), QStringLiteral("fak"))->Connected());
    EXPECT_THROW(connect(QStringLiteral("FAKTUR"), QStringLiteral("fak2")), EOracleError);
    setPassword(install, QStringLiteral("FAKTUR"), QStringLiteral("novo"));
    // Both attempts with the old password fail, including the second one, which would reuse any
    // result already derived in the process.
    for (int i = 0; i < 2; ++i)
        EXPECT_THROW(connect(QStringLiteral("FAKTUR"), QStringLiteral("fak")), EOracleError);
    EXPECT_TRUE(connect(QStringLiteral("FAKTUR"), QStringLiteral("novo"))->Connected());
    // The same password set again gets a new salt: proven afresh, and still accepted.
    setPassword(install, QStringLiteral("FAKTUR"), QStringLiteral("novo"));
    // "Novo" differs from the stored "novo" only in case, and is accepted after the new salt.
    EXPECT_TRUE(connect(QStringLiteral("FAKTUR"), QStringLiteral("Novo"))->Connected());
}

TEST_F(SessionTest, UnknownAliasFailsWithoutOracleClient)
{
    // This session keeps its default back end and names an alias that has no installation in the
    // databases directory. The logon must throw and leave the session disconnected.
    TOracleSession s;
    s.SetDatabasesDirectory(databases);
    s.SetLogonUsername(QStringLiteral("VRBA"));
    s.SetLogonPassword(QStringLiteral("x"));
    s.SetLogonDatabase(QStringLiteral("NOSUCH"));
    EXPECT_THROW(s.SetConnected(true), EOracleError);
    EXPECT_FALSE(s.Connected());
}

TEST_F(SessionTest, OracleBackEndIsSelectableAndFailsCleanlyWithoutServer)
{
    // No Oracle client here: the Qt SQL back end must report, not crash.
    qputenv("ODBCINI", tmp.filePath(QStringLiteral("none.ini")).toLocal8Bit());
    qputenv("ODBCSYSINI", tmp.filePath(QStringLiteral("none")).toLocal8Bit());
    TOracleSession s;
    s.SetDatabasesDirectory(databases);
    s.SetBackend(QStringLiteral("oracle"));
    s.SetLogonUsername(QStringLiteral("VRBA"));
    s.SetLogonPassword(QStringLiteral("Geslo1"));
    s.SetLogonDatabase(QStringLiteral("TEST"));
    EXPECT_THROW(s.SetConnected(true), EOracleError);
    EXPECT_FALSE(s.Connected());
    qunsetenv("ODBCINI");
    qunsetenv("ODBCSYSINI");
}

TEST_F(SessionTest, AliasListJoinsClientAndEmbeddedAliases)
{
    // A second installation, a folder without VRBA.db, and a tnsnames.ora.
    createSchema(databases + QStringLiteral("/Prod"), QStringLiteral("VRBA"), QStringLiteral("p"));
    createSchema(databases + QStringLiteral("/noinstall"), QStringLiteral("FAKTUR"), QStringLiteral("p"));
    const QString tns = tmp.filePath(QStringLiteral("tns"));
    QDir().mkpath(tns);
    QFile f(tns + QStringLiteral("/tnsnames.ora"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file has a comment line, the entry ORCL, and one entry carrying two names, "ALFA" and
    // "test". "test" must merge with the embedded TEST into a single upper-case entry.
    f.write("# comment\nORCL =\n  (DESCRIPTION = (ADDRESS = (PROTOCOL = TCP)(HOST = h)(PORT = 1521))\n"
            "    (CONNECT_DATA = (SERVICE_NAME = orcl)))\nALFA, test = (DESCRIPTION = (ADDRESS = (HOST = x)))\n");
    f.close();
    // The client's environment is set only around the AliasList call and removed right after, so
    // the other tests do not read it.
    qputenv("TNS_ADMIN", tns.toLocal8Bit());
    qputenv("ODBCINI", tmp.filePath(QStringLiteral("none.ini")).toLocal8Bit());
    qputenv("ODBCSYSINI", tmp.filePath(QStringLiteral("none")).toLocal8Bit());
    const QStringList aliases = session->AliasList();
    qunsetenv("TNS_ADMIN");
    qunsetenv("ODBCINI");
    qunsetenv("ODBCSYSINI");
    // sorted, "test" and "TEST" once
    EXPECT_EQ(aliases, (QStringList{QStringLiteral("ALFA"), QStringLiteral("ORCL"), QStringLiteral("PROD"),
                                    QStringLiteral("TEST")}));
}

TEST(DatabasesDirectory, EnvironmentElseBesideTheSettingsFile)
{
    // With ZVT_DATABASES unset, the directory is "databases" beside the settings file. When the
    // variable is set, its value is used exactly as given.
    qunsetenv("ZVT_DATABASES");
    EXPECT_EQ(TOracleSession::DefaultDatabasesDirectory(QStringLiteral("/etc/zvt/MONITOR.INI")),
              QStringLiteral("/etc/zvt/databases"));
    qputenv("ZVT_DATABASES", "/srv/zvt-db");
    EXPECT_EQ(TOracleSession::DefaultDatabasesDirectory(QStringLiteral("/etc/zvt/MONITOR.INI")), QStringLiteral("/srv/zvt-db"));
    qunsetenv("ZVT_DATABASES");
}

TEST_F(SessionTest, LogoffCommitsAndDestructionRollsBack)
{
    // Logging off commits 'A'. The second session inserts 'B' and is destroyed while still
    // connected, so 'B' is rolled back. A new logon then finds only "A".
    exec(QStringLiteral("insert into ka000hed (sifra000) values ('A')"));
    session->SetConnected(false);
    {
        auto other = connect(QStringLiteral("VRBA"), QStringLiteral("Geslo1"));
        exec(QStringLiteral("insert into ka000hed (sifra000) values ('B')"), other.get());
        // destroyed while connected: nothing committed
    }
    session = connect(QStringLiteral("VRBA"), QStringLiteral("Geslo1"));
    EXPECT_EQ(rows(QStringLiteral("select sifra000 from ka000hed order by sifra000")), QStringLiteral("A"));
}

// A savepoint used again moves; undoing to it keeps what came before and the transaction open;
// a commit ends it.
TEST_F(SessionTest, SavepointsUndoOnlyWhatFollowsThem)
{
    exec(QStringLiteral("insert into ka000hed (sifra000) values ('A')"));
    // Trace: A, savepoint, B, savepoint again under the same name in other case (it moves to after
    // B), C, undo (C goes), D, undo again (D goes, so the savepoint is still there). The commit
    // therefore leaves "A;B".
    session->Savepoint(QStringLiteral("zvt_row"));
    exec(QStringLiteral("insert into ka000hed (sifra000) values ('B')"));
    session->Savepoint(QStringLiteral("ZVT_ROW"));
    exec(QStringLiteral("insert into ka000hed (sifra000) values ('C')"));
    session->RollbackToSavepoint(QStringLiteral("ZVT_ROW"));
    exec(QStringLiteral("insert into ka000hed (sifra000) values ('D')"));
    session->RollbackToSavepoint(QStringLiteral("ZVT_ROW"));
    session->Commit();
    auto other = connect(QStringLiteral("VRBA"), QStringLiteral("Geslo1"));
    EXPECT_EQ(rows(QStringLiteral("select sifra000 from ka000hed order by sifra000"), other.get()), QStringLiteral("A;B"));
    try {
        // Once the commit has ended the transaction, the savepoint no longer exists and undoing to
        // it must give ORA-01086.
        session->RollbackToSavepoint(QStringLiteral("ZVT_ROW"));
        ADD_FAILURE() << "a savepoint survived the commit";
    } catch (const EOracleError &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("ORA-01086"))) << e.Message().toStdString();
    }
}

TEST_F(SessionTest, StatementsOfAClosedSessionFailCleanly)
{
    TOracleDataSet d(session.get());
    d.SQL() << QStringLiteral("select * from ka000hed");
    d.Open();
    // Logging off while d is open makes d read as Eof, and reopening it while disconnected throws.
    session->SetConnected(false);
    EXPECT_TRUE(d.Eof());
    EXPECT_THROW(d.Open(), EOracleError);
    session->SetConnected(true);
    // The table is empty in this fixture, so the reopened row source is at Eof at once.
    d.Open();  // a new logon serves the same row source
    EXPECT_TRUE(d.Eof());
    // the session goes away before its statements
    TOracleQuery q(session.get());
    q.SQL() << QStringLiteral("select 1 from dual");
    // Dropping the session leaves d and q pointing at a session that is gone. They must report Eof
    // or throw EOracleError rather than touch it.
    session.reset();
    EXPECT_TRUE(d.Eof());
    EXPECT_THROW(q.Execute(), EOracleError);
    EXPECT_THROW(d.Open(), EOracleError);
}

}  // namespace
