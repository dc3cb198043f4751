// Login steps, journal, log parameters and the maintenance actions of a session.
#include "CoreFixture.h"
#include "transfer/TriggerGuards.h"

#include <QFileInfo>

using namespace zvt;
using namespace zvt::test;

namespace {

class SessionTest : public CoreFixture {
protected:
    // A run logged in by a command file whose list has not run yet.
    ZvtRun &loggedIn(const QStringList &more = {})
    {
        // CONNECT is always the first line, followed by any extra commands. start logs in but does
        // not run the list.
        const QString file = commandFile(QStringList{QStringLiteral("CONNECT VRBA GESLO1 TESTDB")} + more);
        ZvtRun &r = start({QLatin1Char('@') + file});
        EXPECT_TRUE(r.osOracle.Connected()) << ui.messages.join(QLatin1Char('\n')).toStdString();
        return r;
    }

    static zvt::oracle::EmbeddedBackend *backend(ZvtRun &r)
    {
        // Returns nullptr when the session runs on a back end other than the embedded one, so
        // callers assert before using the result.
        return dynamic_cast<zvt::oracle::EmbeddedBackend *>(r.osOracle.backend());
    }
};

// Four parameters take both directories from the settings. A fifth sets both, with a trailing
// slash added: "/p5" gives "/p5/". A sixth sets the log directory alone, turning backslashes into
// slashes: "\\p6" gives "/p6/".
TEST_F(SessionTest, CreationTakesParametersAndTheirDirectoryOverrides)
{
    struct Case {
        QStringList parameters;
        QString saveDir, logDir;
    } cases[] = {
        {{QStringLiteral("@x"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, root + QStringLiteral("/prenos/"),
         root + QStringLiteral("/log/")},
        {{QStringLiteral("@x"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("/p5")},
         QStringLiteral("/p5/"), QStringLiteral("/p5/")},
        {{QStringLiteral("@x"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("/p5/"),
          QStringLiteral("\\p6")},
         QStringLiteral("/p5/"), QStringLiteral("/p6/")},
    };
    for (const Case &c : cases) {
        ZvtRun r(okolje(), ui, login, registry);
        r.FormCreate(c.parameters);
        EXPECT_TRUE(r.declRunParam);
        EXPECT_EQ(r.runParamType, QStringLiteral("@x"));
        // runParamvalue3 is the fourth parameter, "C".
        EXPECT_EQ(r.runParamvalue3, QStringLiteral("C"));
        EXPECT_EQ(r.currSaveDir, c.saveDir);
        EXPECT_EQ(r.currDirLog, c.logDir);
        // The pages keep the directory of the settings.
        EXPECT_EQ(r.strani.pathFields.value("edPotSKS"), root + QStringLiteral("/prenos/"));
        // INT is the init parameter when no isec_users row applies.
        EXPECT_EQ(r.currInitParam, QStringLiteral("INT"));
        EXPECT_EQ(r.pOrgMainCaption, QStringLiteral("ZVT     Ver.1.2.3.4 () "));
    }
    // The parameters are not written back.
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/cfg/MONITOR.INI")));
}

// A batch size that cannot be used is said at start-up, and the run commits every row.
TEST_F(SessionTest, AnUnusableCommitEveryIsReportedAndEveryRowCommitted)
{
    // "tisoc" is not a number. The Unset object clears the variable when the test leaves, even on
    // an early return.
    qputenv("ZVT_COMMIT_EVERY", "tisoc");
    struct Unset {
        ~Unset() { qunsetenv("ZVT_COMMIT_EVERY"); }
    } unset;
    ZvtRun &r = loggedIn();
    // The unusable value falls back to committing each row, and start-up reports it in exactly one
    // message.
    EXPECT_EQ(r.commitEvery(), 1);
    EXPECT_EQ(ui.messages.filter(QLatin1String("ZVT_COMMIT_EVERY ima vrednost \"tisoc\"")).size(), 1)
        << ui.messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(SessionTest, LoginTakesUserdef1AndInitialisesTheLogParameters)
{
    // The row uses the lower-case name 'vrba', yet the login as VRBA takes it, so the user match
    // ignores case.
    exec(QStringLiteral("insert into isec_users (username, userdef1) values ('vrba', 'BOL')"));
    ZvtRun &r = loggedIn();
    EXPECT_EQ(r.currInitParam, QStringLiteral("BOL"));
    ASSERT_NE(backend(r), nullptr);
    ASSERT_NE(backend(r)->schema(QStringLiteral("VRBA")), nullptr);
    EXPECT_EQ(backend(r)->schema(QStringLiteral("VRBA"))->initParam, QStringLiteral("BOL"));
    // The journal table is reachable, so journal writing is switched on.
    EXPECT_TRUE(r.p_zvtShrani);
    EXPECT_TRUE(r.menijiOmogoceni);
    EXPECT_TRUE(r.tiAutoStart);
}

TEST_F(SessionTest, UserdefOfAnotherUserIsNotTaken)
{
    // The user name is a bind value: a quote in it changes nothing in the statement.
    exec(QStringLiteral("insert into isec_users (username, userdef1) values ('FAKTUR', 'X')"));
    ZvtRun &r = loggedIn();
    // Only the logged-in user's row counts, so VRBA keeps the default INT.
    EXPECT_EQ(r.currInitParam, QStringLiteral("INT"));
}

TEST_F(SessionTest, JournalRowHasTheMinuteTheUserKindStatusAndSeconds)
{
    ZvtRun &r = loggedIn();
    // The journal row is written right after uraStart. The row stores the minute with zero
    // seconds, and its duration column holds 0 elapsed seconds.
    r.uraStart();
    r.shranivLUNAZVT(QStringLiteral("SKS"), QStringLiteral("N"));
    const QString row = rows(QStringLiteral("select to_char(datumzvt,'SS'), user_zvt, vrstazvt, napakezvt, izvajazvt from luna_util.luna_zvt"));
    EXPECT_EQ(row, QStringLiteral("00|VRBA|SKS|N|0"));
}

TEST_F(SessionTest, UnreachableJournalWritesNothingAndFindsNoRuns)
{
    // Dropping the journal table as LUNA_UTIL makes it unreachable for the session that logs in
    // next.
    exec(QStringLiteral("drop table luna_zvt"), QStringLiteral("LUNA_UTIL"), QStringLiteral("LUNA"));
    ZvtRun &r = loggedIn();
    EXPECT_FALSE(r.p_zvtShrani);
    EXPECT_NO_THROW(r.shranivLUNAZVT(QStringLiteral("SKS"), QStringLiteral("N")));
    r.naloziZadnjeOsvezitve();
    // With no journal, every lookup gives the fallback date 1.1.1900.
    EXPECT_EQ(r.najdizadnjiRefresh(QStringLiteral("SKS")), QStringLiteral("1.1.1900"));
}

TEST_F(SessionTest, LastRunsAreTheLatestWithoutErrorsAndReloadReplacesThem)
{
    // The 03.03 SKS row failed (D), so SKS's latest successful run is 02.03 09:30. OBR has only a
    // failed run, so it gets the fallback date.
    const char *journal[][3] = {
        {"01.03.2024 08:00", "SKS", "N"},
        {"02.03.2024 09:30", "SKS", "N"},
        {"03.03.2024 10:00", "SKS", "D"},  // failed: not a successful run
        {"04.03.2024 11:45", "OBR", "D"},
    };
    for (const auto &j : journal)
        exec(QStringLiteral("insert into luna_util.luna_zvt (datumzvt, user_zvt, vrstazvt, napakezvt, izvajazvt) values "
                            "(to_date('%1','DD.MM.YYYY HH24:MI'), 'VRBA', '%2', '%3', 1)")
                 .arg(QLatin1String(j[0]), QLatin1String(j[1]), QLatin1String(j[2])));
    ZvtRun &r = loggedIn();
    r.naloziZadnjeOsvezitve();
    EXPECT_EQ(r.najdizadnjiRefresh(QStringLiteral("SKS")), QStringLiteral("02.03.2024 09:30"));
    EXPECT_EQ(r.najdizadnjiRefresh(QStringLiteral("OBR")), QStringLiteral("1.1.1900"));
    // The lookup matches the kind exactly, so lower-case "sks" finds nothing.
    EXPECT_EQ(r.najdizadnjiRefresh(QStringLiteral("sks")), QStringLiteral("1.1.1900"));
    exec(QStringLiteral("insert into luna_util.luna_zvt (datumzvt, user_zvt, vrstazvt, napakezvt, izvajazvt) values "
                        "(to_date('05.03.2024 12:00','DD.MM.YYYY HH24:MI'), 'VRBA', 'SKS', 'N', 1)"));
    r.osOracle.Commit();  // the embedded back end reads a snapshot per transaction
    // The reload replaces the earlier values, so the new 05.03 row becomes SKS's latest run.
    r.naloziZadnjeOsvezitve();
    EXPECT_EQ(r.najdizadnjiRefresh(QStringLiteral("SKS")), QStringLiteral("05.03.2024 12:00"));
    EXPECT_EQ(r.zadnjeOsvezitve().p_refrZadnji(), 1);
}

TEST_F(SessionTest, TriggersSwitchOnlyInReplicationModeAndComeBackOnAfterAnError)
{
    ZvtRun &r = loggedIn();
    auto insertAndCount = [&](int id) {
        TOracleQuery q(&r.osOracle);
        q.SQL() << QStringLiteral("insert into t1 (id) values (%1)").arg(id);
        q.Execute();
        r.osOracle.Commit();
        return rows(QStringLiteral("select count(*) from audit_log"));
    };
    // Without replication mode nothing is switched.
    {
        // Outside replication mode the guard still reports ok but switches nothing, so the trigger
        // writes an audit row.
        TableTriggerGuard off(r, r.currUser, QStringLiteral("T1"));
        EXPECT_TRUE(off.ok());
        EXPECT_EQ(insertAndCount(1), QStringLiteral("1"));
    }
    r.p_replikacija = true;
    try {
        // Lower-case and schema-qualified names still switch T1 off. The exception thrown inside
        // the scope shows that the guard's destructor switches the trigger back on.
        TableTriggerGuard off(r, QStringLiteral("vrba"), QStringLiteral("vrba.t1"));
        EXPECT_EQ(insertAndCount(2), QStringLiteral("1"));  // switched off
        throw EOracleError(QStringLiteral("ORA-01400"));
    } catch (const EOracleError &) {
    }
    EXPECT_EQ(insertAndCount(3), QStringLiteral("2"));  // on again
    // A table without triggers: nothing to do.
    EXPECT_TRUE(r.preklopiTrigerje(r.currUser, QStringLiteral("AUDIT_LOG"), QStringLiteral("DISABLE")));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(SessionTest, FailedTriggerQueryShowsItsStatement)
{
    ZvtRun &r = loggedIn();
    r.p_replikacija = true;
    // A disconnected session makes the trigger lookup fail. The failure shown must include the
    // statement that was attempted.
    r.osOracle.SetConnected(false);
    EXPECT_FALSE(r.preklopiTrigerje(QStringLiteral("VRBA"), QStringLiteral("T1"), QStringLiteral("DISABLE")));
    EXPECT_TRUE(shown(QStringLiteral("select trigger_name from dba_triggers")));
}

TEST_F(SessionTest, NamedTriggersSwitchAndMissingOnesAreIgnored)
{
    ZvtRun &r = loggedIn();
    {
        // The guard takes trigger names without their tables. Names that do not exist produce no
        // message (checked at the end).
        NamedTriggerGuard off(r, {QStringLiteral("BTKA007PAR"), QStringLiteral("BTPR107PAR"), QStringLiteral("BTPR207EXT")});
        TOracleQuery q(&r.osOracle);
        q.SQL() << QStringLiteral("insert into ka007par (id) values (1)");
        q.Execute();
        r.osOracle.Commit();
        // BTKA007PAR was off inside the scope, so the insert wrote no audit row.
        EXPECT_EQ(rows(QStringLiteral("select count(*) from audit_log")), QStringLiteral("0"));
    }
    TOracleQuery q(&r.osOracle);
    q.SQL() << QStringLiteral("insert into ka007par (id) values (2)");
    q.Execute();
    r.osOracle.Commit();
    // Once the guard is gone the trigger fires again and logs the second insert.
    EXPECT_EQ(rows(QStringLiteral("select what from audit_log")), QStringLiteral("par 2"));
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(SessionTest, LargeRbMenuAlternatesAndReportsFailures)
{
    // Started without parameters the success is shown; the run here has parameters, so
    // the menu's behaviour is taken with declRunParam cleared.
    ZvtRun &r = loggedIn();
    r.declRunParam = false;
    // Each click flips the state, ONLINE then OFFLINE, and reports each change with a message.
    EXPECT_TRUE(r.mmActivateLargeRBClick());
    EXPECT_EQ(backend(r)->lastLargeRbState, QStringLiteral("LARGERB ONLINE"));
    EXPECT_TRUE(r.mmActivateLargeRBClick());
    EXPECT_EQ(backend(r)->lastLargeRbState, QStringLiteral("LARGERB OFFLINE"));
    EXPECT_EQ(ui.messages, QStringList({QStringLiteral("LARGE RB is ONLINE"), QStringLiteral("LARGE RB is OFFLINE")}));
    r.osOracle.SetConnected(false);
    // When disconnected, the click fails and reports the error.
    EXPECT_FALSE(r.mmActivateLargeRBClick());
    EXPECT_FALSE(r.strani.mmActivateLargeRB);  // the mark stays
    EXPECT_TRUE(ui.messages.last().startsWith(QStringLiteral("ERROR ON PUTING LARGE RB ONLINE\r\n\r\n")));
}

TEST_F(SessionTest, ConnectPasswordCodes)
{
    // The built-in password table maps code 3 to GESLO1.
    settings({QStringLiteral("[VGRAJENA_GESLA]"), QStringLiteral("3=GESLO1")});
    struct Case {
        const char *word;
        int status;
        bool autoLogin;
    } cases[] = {{"3", 0, true}, {"9", 1, false}, {"GESLO1", 0, true}};
    for (const Case &c : cases) {
        ui.messages.clear();
        const QString file = commandFile({QStringLiteral("CONNECT VRBA ") + QLatin1String(c.word) + QStringLiteral(" TESTDB")});
        EXPECT_EQ(runAll({QLatin1Char('@') + file}), c.status) << c.word;
        EXPECT_EQ(run->p_autoConnect, c.autoLogin) << c.word;
    }
}

TEST_F(SessionTest, LoginDialogSavesSettingsButNeverThePassword)
{
    ZvtRun &r = loggedIn();
    // dialogBaza returns the upper-case name of a known database, so "testdb" gives "TESTDB". An
    // unknown name gives an empty string.
    LoginFields f{QStringLiteral("VRBA"), QStringLiteral("GESLO1"), r.dialogBaza(QStringLiteral("testdb")), true};
    EXPECT_EQ(f.database, QStringLiteral("TESTDB"));
    ASSERT_TRUE(r.btConnectClick(f));
    const QByteArray ini = readBytes(root + QStringLiteral("/cfg/MONITOR.INI"));
    // The saved file keeps a masked password and never the real one. It must not be readable by
    // group or others.
    EXPECT_TRUE(ini.contains("CURR_PASSWORD=xxxxx"));
    EXPECT_TRUE(ini.contains("CURR_SERVER=TESTDB"));
    EXPECT_FALSE(ini.contains("GESLO1"));
    EXPECT_EQ(QFileInfo(root + QStringLiteral("/cfg/MONITOR.INI")).permissions() & (QFile::ReadOther | QFile::ReadGroup),
              QFile::Permissions());
    EXPECT_EQ(r.dialogBaza(QStringLiteral("ELSEWHERE")), QString());
}

TEST_F(SessionTest, UnreadableSettingsFileIsNeverOverwritten)
{
    const QString path = root + QStringLiteral("/cfg/MONITOR.INI");
    // A settings file the program cannot read must be reported at start-up and left exactly as it
    // is.
    const QByteArray damaged("[ZVT]\r\nCURR_OWNER=X\x98Y\r\n[BAZA_TESTDB]\r\nVRBA=\"...\"\r\n");
    ASSERT_TRUE(writeBytes(path, damaged));
    ZvtRun r(okolje(), ui, login, registry);
    r.FormCreate({});
    EXPECT_TRUE(shown(QStringLiteral("MONITOR.INI")));
    // Login still works with the damaged settings.
    EXPECT_TRUE(r.btConnectClick({QStringLiteral("VRBA"), QStringLiteral("GESLO1"), QStringLiteral("TESTDB"), true}));
    r.napolniStranNastavitev();
    // Saving the settings page is refused, so the file stays byte for byte as written.
    EXPECT_FALSE(r.btNShraniClick());
    EXPECT_EQ(readBytes(path), damaged);
    EXPECT_TRUE(shown(QStringLiteral("nastavitve niso shranjene")));
}

TEST_F(SessionTest, SettingsPageSavesWithoutReplacingTheOrdinaryDirectories)
{
    settings({QStringLiteral("[ZVT]"), QStringLiteral("CURR_SAVE_DIR=") + root + QStringLiteral("/normal"),
              QStringLiteral("CURR_DIR_LOG=") + root + QStringLiteral("/normallog/"), QStringLiteral("CURR_REPLIKACIJA=D"),
              QStringLiteral("; kept")});
    ZvtRun r(okolje(), ui, login, registry);
    r.FormCreate({});
    // In replication mode the run's save directory is the repl directory. The page still shows the
    // ordinary one, with a trailing slash added.
    EXPECT_EQ(r.currSaveDir, root + QStringLiteral("/repl/"));
    r.napolniStranNastavitev();
    EXPECT_EQ(r.strani.edNPot, root + QStringLiteral("/normal/"));
    EXPECT_EQ(r.strani.edNReplPot, root + QStringLiteral("/repl/"));
    r.strani.edOwner = QStringLiteral("VRBA");
    // Saving writes the ordinary directories back, not the replication one, and keeps unrelated
    // lines such as the "; kept" comment.
    ASSERT_TRUE(r.btNShraniClick());
    IniFile ini(root + QStringLiteral("/cfg/MONITOR.INI"));
    ASSERT_TRUE(ini.load());
    EXPECT_EQ(ini.readString(QStringLiteral("ZVT"), QStringLiteral("CURR_SAVE_DIR")), root + QStringLiteral("/normal/"));
    EXPECT_EQ(ini.readString(QStringLiteral("ZVT"), QStringLiteral("CURR_DIR_LOG")), root + QStringLiteral("/normallog/"));
    EXPECT_EQ(ini.readString(QStringLiteral("ZVT"), QStringLiteral("CURR_OWNER")), QStringLiteral("VRBA"));
    EXPECT_TRUE(ini.lines().contains(QStringLiteral("; kept")));
    // Read again at once: replication is still on.
    EXPECT_EQ(r.currSaveDir, root + QStringLiteral("/repl/"));

    // A log directory the user does not create saves nothing.
    const QByteArray before = readBytes(root + QStringLiteral("/cfg/MONITOR.INI"));
    // The user declines to create the missing log directory, so nothing is saved and the file
    // keeps its earlier bytes.
    ui.answer = false;
    r.strani.edNPotLog = root + QStringLiteral("/nowhere");
    r.strani.edOwner = QStringLiteral("OTHER");
    EXPECT_FALSE(r.btNShraniClick());
    EXPECT_EQ(readBytes(root + QStringLiteral("/cfg/MONITOR.INI")), before);
}

TEST_F(SessionTest, InteractiveStartLogsInOnceAndLaterActivationsOnlyFillTheSettingsPage)
{
    // The dialog counts how often it is shown, fills in the password and connects with the given
    // fields.
    struct CountingDialog : LoginDialog {
        int shown = 0;
        void exec(LoginFields &f, bool, const std::function<bool(const LoginFields &)> &connect) override
        {
            ++shown;
            f.password = QStringLiteral("geslo1");
            connect(f);
        }
    } dialog;
    // The server name in the settings is lower case, and the run turns it into the upper-case
    // TESTDB.
    settings({QStringLiteral("[ZVT]"), QStringLiteral("CURR_USER=VRBA"), QStringLiteral("CURR_SERVER=testdb")});
    ZvtRun r(okolje(), ui, dialog, registry);
    r.FormCreate({});
    r.FormActivate();
    ASSERT_TRUE(r.osOracle.Connected());
    // An interactive start is not automatic, so neither the auto-start timer nor automatic mode is
    // on.
    EXPECT_FALSE(r.tiAutoStart);
    EXPECT_FALSE(r.pAutomatika);
    EXPECT_EQ(r.currInstanceAs, QStringLiteral("TESTDB"));
    r.currSaveDir = root + QStringLiteral("/elsewhere/");
    // A later activation does not show the login again. It only refills the settings page from the
    // current save directory.
    r.FormActivate();  // back from a modal window
    EXPECT_EQ(dialog.shown, 1);
    EXPECT_EQ(r.strani.edNPot, root + QStringLiteral("/elsewhere/"));
}

TEST_F(SessionTest, PasswordsNeverReachMessages)
{
    const QString file = commandFile({QStringLiteral("CONNECT VRBA SECRETPW TESTDB")});
    // The wrong password fails the login with status 1, and no message contains the password.
    EXPECT_EQ(runAll({QLatin1Char('@') + file}), 1);
    EXPECT_FALSE(ui.messages.join(QLatin1Char('\n')).contains(QStringLiteral("SECRETPW")));
}

}  // namespace
