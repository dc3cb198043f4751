// The command interpreter run from command files against an embedded installation.
#include "CoreFixture.h"

#include <QDir>

using namespace zvt;
using namespace zvt::test;

namespace {

// Most command files start with this line: it logs in as VRBA to TESTDB with the password that
// CoreFixture::SetUp gave the schema, so later lines have a session to work in.
const QString kConnect = QStringLiteral("CONNECT VRBA GESLO1 TESTDB");

// Each test gets a fresh temporary directory, installation and registry from CoreFixture::SetUp,
// so rows and files never carry over between tests.
class InterpreterTest : public CoreFixture {};

TEST_F(InterpreterTest, ConnectLineLogsInWithoutDialogAndSqlChangesTheDatabase)
{
    // The second line checks that the keyword is matched whatever its case and that blanks between
    // and after the words are ignored. Blanks before the keyword are not ignored: see
    // CommentsBlankLinesLeadingBlanksAndUnknownWordsDoNothing.
    const QString file = commandFile({kConnect,
                                      QStringLiteral("SQL 'insert into t1 (id, txt) values (1, 'a b')'"),
                                      QStringLiteral("sql   'insert into t1 (id, txt) values (2, 'Mixed')'  ")});
    // A leading '@' makes parameter one the path of a command file. The shown messages are
    // streamed into the failure text so that a failed login or statement can be read from the test
    // output.
    EXPECT_EQ(runAll({QLatin1Char('@') + file}), 0) << ui.messages.join(QLatin1Char('\n')).toStdString();
    // After runAll, zaprto() is expected true for a command-file run, and the caption ends in
    // user@database.
    EXPECT_TRUE(run->zaprto());
    EXPECT_EQ(run->currUser, QStringLiteral("VRBA"));
    EXPECT_TRUE(run->caption.endsWith(QStringLiteral("VRBA@TESTDB")));
    // The quotes around the statement are gone, the statement's own case is kept, and the
    // rows survive the end of the program.
    EXPECT_EQ(rows(QStringLiteral("select id, txt from t1 order by id")), QStringLiteral("1|a b;2|Mixed"));
}

// A line "/AB_REFRESH" runs only when parameter four is a comma list holding the tag AB exactly.
// Parameters two and three are "NULL" here only to fill their places. The cases show that a plain
// match runs, a match inside a list runs, and a different case, "ALL", another tag or no
// parameters at all skip the line.
TEST_F(InterpreterTest, TaggedLinesRunOnlyWhenTheIncludeListHoldsTheirTag)
{
    // Without a registered transfer the SKS refresh would be reported as unbuilt. Registering it
    // lets `started` count how often the line ran.
    record(Direction::Refresh, QStringLiteral("SKS"));
    const QString file = commandFile({kConnect, QStringLiteral("/AB_REFRESH SKS")});
    struct Case {
        QStringList extra;  // parameters 2 to 4
        bool runs;
    } cases[] = {
        {{QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("AB")}, true},
        {{QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("XX,AB,YY")}, true},
        {{QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("ab")}, false},  // case-sensitive
        {{QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("ALL")}, false},
        {{QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("CD")}, false},
        {{}, false},
    };
    // Each case makes a new ZvtRun through runAll, but the recording lambda appends to the same
    // fixture vector, so it is cleared first.
    for (const Case &c : cases) {
        started.clear();
        EXPECT_EQ(runAll(QStringList{QLatin1Char('@') + file} + c.extra), 0);
        // The failure text shows which parameter list was in force when the count was wrong.
        EXPECT_EQ(started.size(), c.runs ? 1u : 0u) << c.extra.join(QLatin1Char(' ')).toStdString();
    }
}

// All three items are recorded. SKS and OBR get their family transfers, and the empty item gives
// the general tables a refresh for ka000hed, which is not a family item.
TEST_F(InterpreterTest, TaggedRefreshTakesItsDirectoryFromWordThree)
{
    record(Direction::Refresh, QStringLiteral("SKS"));
    record(Direction::Refresh, QStringLiteral("OBR"));
    record(Direction::Refresh, QString());
    QDir().mkpath(root + QStringLiteral("/Sks"));
    // The list is written in mixed case. Upper-casing turns "sks" into the family SKS and
    // "ka000hed" into the general table KA000HED. The word after the list is the directory.
    const QString file = commandFile({kConnect, QStringLiteral("/T_REFRESH sks,OBR,ka000hed ") + root + QStringLiteral("/Sks")});
    EXPECT_EQ(runAll({QLatin1Char('@') + file, QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("T")}), 0);
    ASSERT_EQ(started.size(), 3u);
    // The list of a tagged line is upper-cased; the directory is found whatever its case.
    EXPECT_EQ(started[0].request.item, QStringLiteral("SKS"));
    // The directory is stored with a trailing slash in each family's path field, named edPot
    // followed by the item: edPotSKS, edPotOBR.
    EXPECT_EQ(started[0].strani.pathFields.value("edPotSKS"), root + QStringLiteral("/Sks/"));
    EXPECT_EQ(started[1].strani.pathFields.value("edPotOBR"), root + QStringLiteral("/Sks/"));
    EXPECT_TRUE(started[2].request.general);
    // For a general table the structure file is the directory, the upper-cased table name and
    // ".str", giving root/Sks/KA000HED.str.
    EXPECT_EQ(started[2].request.structureFile, root + QStringLiteral("/Sks/KA000HED.str"));
}

TEST_F(InterpreterTest, RefreshListRunsFamiliesAndGeneralTablesInOrder)
{
    // This setting turns check-only on for every family page before the command runs. The test
    // then shows that the command clears it only on the page it runs.
    settings({QStringLiteral("[ZVT]"), QStringLiteral("CURR_SAMO_PREVERJANJE=D")});
    record(Direction::Refresh, QStringLiteral("SKS"));
    record(Direction::Refresh, QString());
    // The blank after the comma is tolerated. "T" matches no family, so it goes to the general
    // refresh as table T.
    const QString file = commandFile({kConnect, QStringLiteral("REFRESH SKS, T")});
    ASSERT_EQ(runAll({QLatin1Char('@') + file}), 0);
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0].request.item, QStringLiteral("SKS"));
    EXPECT_FALSE(started[0].request.general);
    EXPECT_FALSE(started[0].strani.checkBoxes.value("cbSKSsamoPreverjanje"));  // check-only cleared for the command
    EXPECT_TRUE(started[0].strani.checkBoxes.value("cbOBRsamoPreverjanje"));   // other pages keep the setting
    EXPECT_TRUE(started[1].request.general);
    EXPECT_EQ(started[1].request.table, QStringLiteral("T"));
    EXPECT_EQ(started[1].currTabela, QStringLiteral("T"));
    EXPECT_FALSE(started[1].strani.checkBoxes.value("cbSamoPregled"));
    // With no directory in the command, the structure file comes from the first default directory
    // set in okolje(), root/prenos/.
    EXPECT_EQ(started[1].request.structureFile, root + QStringLiteral("/prenos/T.str"));
}

TEST_F(InterpreterTest, SameItemMeansDifferentTransfersInTheTwoDirections)
{
    // Only the refresh direction of GRUPE023 and the general transfers are recorded. Which
    // transfer each line reaches therefore shows in request.general.
    record(Direction::Refresh, QStringLiteral("GRUPE023"));
    record(Direction::Refresh, QString());
    record(Direction::Prepare, QString());
    const QString file = commandFile(
        {kConnect, QStringLiteral("REFRESH GRUPE023"), QStringLiteral("PREPARE GRUPE023"), QStringLiteral("REFRESH grupe023")});
    ASSERT_EQ(runAll({QLatin1Char('@') + file}), 0);
    ASSERT_EQ(started.size(), 3u);
    EXPECT_FALSE(started[0].request.general);
    EXPECT_TRUE(started[1].request.general);  // prepared as a general table
    EXPECT_EQ(started[1].request.table, QStringLiteral("GRUPE023"));
    // After a PREPARE line has run, p_autoPrepare is expected to be set on the run.
    EXPECT_TRUE(run->p_autoPrepare);
    // Items compare case-sensitively: in lower case it is a general table.
    EXPECT_TRUE(started[2].request.general);
    EXPECT_EQ(started[2].request.table, QStringLiteral("grupe023"));
}

TEST_F(InterpreterTest, PrepareWithQuotedFilterIsOneItemAndMovesTheTransferDirectory)
{
    record(Direction::Prepare, QString());
    QDir().mkpath(root + QStringLiteral("/str"));
    // The double-quoted filter contains a comma but stays one item. Its quotes are removed and the
    // single quotes inside are kept. The /P_PREPARE line names a directory, and the plain PREPARE
    // after it has none.
    const QString file = commandFile({kConnect, QStringLiteral("PREPARE KA000HED \"sifra000 in ('A','B'), x\""),
                                      QStringLiteral("/P_PREPARE T2 ") + root + QStringLiteral("/str"),
                                      QStringLiteral("PREPARE T3")});
    // Parameter four "P" is what lets the /P_PREPARE line run.
    ASSERT_EQ(runAll({QLatin1Char('@') + file, QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("P")}), 0);
    ASSERT_EQ(started.size(), 3u);
    EXPECT_EQ(started[0].request.table, QStringLiteral("KA000HED"));
    EXPECT_EQ(started[0].request.filter, QStringLiteral("sifra000 in ('A','B'), x"));
    EXPECT_EQ(started[1].request.structureFile, root + QStringLiteral("/str/T2.str"));
    // The rest of the list works in the structure file's directory.
    EXPECT_EQ(started[1].currSaveDir, root + QStringLiteral("/str/"));
    // T3 names no directory yet lands in root/str, because the tagged line before it moved the
    // working directory for the rest of the list.
    EXPECT_EQ(started[2].request.structureFile, root + QStringLiteral("/str/T3.str"));
}

TEST_F(InterpreterTest, CommentsBlankLinesLeadingBlanksAndUnknownWordsDoNothing)
{
    record(Direction::Refresh, QStringLiteral("SKS"));
    // Each line after the CONNECT must be ignored: a '#' comment, an empty line, a line with a
    // leading blank, the unknown word OSVEZI, "SQ" (which is not SQL), and a tag that is absent
    // from the include list.
    const QString file = commandFile({kConnect, QStringLiteral("# REFRESH SKS"), QString(), QStringLiteral(" REFRESH SKS"),
                                      QStringLiteral("OSVEZI SKS"), QStringLiteral("SQ 'insert into t1 (id) values (9)'"),
                                      QStringLiteral("/AB_REFRESH SKS")});
    // "ALL" is passed as the include list to show that it does not act as a wildcard for /AB_
    // lines.
    EXPECT_EQ(runAll({QLatin1Char('@') + file, QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("ALL")}), 0);
    EXPECT_TRUE(started.empty());
    // No line produced a message, so ignored lines are skipped silently rather than reported.
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows(QStringLiteral("select count(*) from t1")), QStringLiteral("0"));
}

TEST_F(InterpreterTest, ItemWithoutTransferIsReportedAndTheListGoesOn)
{
    record(Direction::Refresh, QStringLiteral("SKS"));
    // A registered family whose refresh this build lacks.
    FamilyDescriptor unbuilt = *registry.byItem(QStringLiteral("PALETE"));
    unbuilt.refresh = {};
    registry.add(unbuilt);
    const QString file = commandFile({kConnect, QStringLiteral("REFRESH PALETE,SKS"), QStringLiteral("PREPARE X")});
    // Status 2 shows that an item without a transfer counts as a reported problem. The list still
    // goes on to SKS, which is the one entry in `started`.
    EXPECT_EQ(runAll({QLatin1Char('@') + file}), 2);
    EXPECT_EQ(started.size(), 1u);
    EXPECT_TRUE(shown(QStringLiteral("REFRESH PALETE: ta prenos v tej izdaji ZVT še ni izdelan")));
    // PREPARE X falls to the general prepare transfer, and none was registered, so it gets the
    // same kind of report.
    EXPECT_TRUE(shown(QStringLiteral("PREPARE X: ta prenos")));
}

TEST_F(InterpreterTest, ExitStatusFollowsWhatTheTransfersCounted)
{
    // Three outcomes are built, each expected to give status 2: a transfer that counted an error,
    // one that stopped, and one that did not run and carries a message.
    TransferResult withErrors;
    withErrors.errors = 1;
    TransferResult stopped;
    stopped.stopped = true;
    TransferResult notRun;
    notRun.ran = false;
    notRun.message = QStringLiteral("Datoteke KA000HED.DBF ni.");
    record(Direction::Refresh, QStringLiteral("SKS"));
    record(Direction::Refresh, QStringLiteral("OBR"), withErrors);
    record(Direction::Refresh, QStringLiteral("PARAM"), stopped);
    record(Direction::Refresh, QStringLiteral("PALETE"), notRun);
    struct Case {
        const char *item;
        int status;
    } cases[] = {{"SKS", 0}, {"OBR", 2}, {"PARAM", 2}, {"PALETE", 2}};
    for (const Case &c : cases) {
        // Every case rewrites the same ukazi.txt, and runAll makes a new run for it.
        const QString file = commandFile({kConnect, QStringLiteral("REFRESH ") + QLatin1String(c.item)});
        EXPECT_EQ(runAll({QLatin1Char('@') + file}), c.status) << c.item;
    }
    // The message of the transfer that did not run is shown to the user.
    EXPECT_TRUE(shown(QStringLiteral("Datoteke KA000HED.DBF ni.")));
}

TEST_F(InterpreterTest, UnhandledErrorStopsTheListWithStatusOne)
{
    // give() is used instead of record() so that the transfer throws an Oracle error instead of
    // returning a result.
    give(Direction::Refresh, QStringLiteral("SKS"), [](TransferContext &, const TransferRequest &) -> TransferResult {
        throw EOracleError(QStringLiteral("ORA-00942: table or view does not exist"));
    });
    const QString file = commandFile({kConnect, QStringLiteral("LARGERB"), QStringLiteral("REFRESH SKS"),
                                      QStringLiteral("SQL 'insert into t1 (id) values (1)'")});
    // An exception from a transfer ends the list with status 1. The SQL line after it never runs,
    // so t1 stays empty.
    EXPECT_EQ(runAll({QLatin1Char('@') + file}), 1);
    EXPECT_TRUE(shown(QStringLiteral("ORA-00942")));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from t1")), QStringLiteral("0"));
    // The segment the list switched on is off again all the same.
    EXPECT_FALSE(run->strani.mmActivateLargeRB);
}

TEST_F(InterpreterTest, FailedSqlIsReportedAndTheNextLineRuns)
{
    const QString file = commandFile({kConnect, QStringLiteral("SQL 'insert into no_such_table values (1)'"),
                                      QStringLiteral("SQL 'insert into t1 (id) values (2)'")});
    // A failed statement gives status 2 and a message quoting the statement. Unlike a thrown
    // transfer error, it does not stop the list, so the insert of 2 still runs.
    EXPECT_EQ(runAll({QLatin1Char('@') + file}), 2);
    EXPECT_TRUE(shown(QStringLiteral("NAPAKA pri izvajanju: insert into no_such_table values (1)")));
    EXPECT_EQ(rows(QStringLiteral("select id from t1")), QStringLiteral("2"));
}

TEST_F(InterpreterTest, LargeRbWithoutOffIsSwitchedOffAfterTheLastLine)
{
    record(Direction::Refresh, QStringLiteral("SKS"));
    const QString file = commandFile({kConnect, QStringLiteral("LARGERB"), QStringLiteral("REFRESH SKS")});
    // start() and the timer are called without FormClose, so the LARGERB check below happens
    // before the run is closed: the switch-off is tied to the end of the list, not to closing.
    start({QLatin1Char('@') + file});
    run->tiAutoStartTimer();
    EXPECT_EQ(int(run->izhodniStatus()), 0);
    ASSERT_EQ(started.size(), 1u);
    // With no CURR_LARGERB setting, the segment is named LARGERB. The transfer saw it online, and
    // the page flag was set while it ran.
    EXPECT_EQ(started[0].largeRb, QStringLiteral("LARGERB ONLINE"));
    EXPECT_TRUE(started[0].strani.mmActivateLargeRB);
    EXPECT_FALSE(run->strani.mmActivateLargeRB);
    EXPECT_EQ(largeRbState(*run), QStringLiteral("LARGERB OFFLINE"));
    // Unattended: the success message is not shown.
    EXPECT_FALSE(shown(QStringLiteral("LARGE RB is")));
}

TEST_F(InterpreterTest, LargeRbOffForgetsTheReminder)
{
    // The segment name comes from the setting and is upper-cased: bigrb becomes BIGRB.
    settings({QStringLiteral("[PL/SQL]"), QStringLiteral("CURR_LARGERB=bigrb")});
    record(Direction::Refresh, QStringLiteral("SKS"));
    const QString file = commandFile({kConnect, QStringLiteral("LARGERB"), QStringLiteral("LARGERB OFF"), QStringLiteral("REFRESH SKS")});
    EXPECT_EQ(runAll({QLatin1Char('@') + file}), 0);
    ASSERT_EQ(started.size(), 1u);
    // LARGERB OFF runs before the refresh, so the transfer already sees the segment offline.
    EXPECT_EQ(started[0].largeRb, QStringLiteral("BIGRB OFFLINE"));
    EXPECT_FALSE(run->strani.mmActivateLargeRB);
}

TEST_F(InterpreterTest, DatabasePlaceholdersTakeParametersTwoAndThree)
{
    // OTHERDB gets a VRBA schema with the same password, so a CONNECT that resolves to it can log
    // in.
    zvt::oracle::createSchema(databases + QStringLiteral("/OTHERDB"), QStringLiteral("VRBA"), QStringLiteral("GESLO1"));
    struct Case {
        QString database;
        QString p2, p3;
        int status;
        QString server;
    } cases[] = {
        {QStringLiteral("XXXXXS"), QStringLiteral("TESTDB"), QStringLiteral("OTHERDB"), 0, QStringLiteral("TESTDB")},
        {QStringLiteral("XXXXXD"), QStringLiteral("TESTDB"), QStringLiteral("OTHERDB"), 0, QStringLiteral("OTHERDB")},
        {QStringLiteral("XXXXX"), QStringLiteral("NULL"), QStringLiteral("OTHERDB"), 0, QStringLiteral("OTHERDB")},
        // "NULL" leaves the name empty, and an empty database word keeps the current database.
        {QStringLiteral("XXXXXS"), QStringLiteral("NULL"), QStringLiteral("OTHERDB"), 0, QStringLiteral("TESTDB")},
    };
    for (const Case &c : cases) {
        ui.messages.clear();
        const QString file = commandFile({kConnect, QStringLiteral("CONNECT VRBA GESLO1 ") + c.database});
        // The second CONNECT sees the placeholder; the first one logs in to TESTDB.
        EXPECT_EQ(runAll({QLatin1Char('@') + file, c.p2, c.p3}), c.status) << c.database.toStdString();
        // Every case expects status 0 here, so only the LogonDatabase branch is checked.
        if (c.status == 0)
            EXPECT_EQ(run->osOracle.LogonDatabase(), c.server);
        else
            EXPECT_TRUE(shown(QStringLiteral("NEDOVOLJEN DOSTOP")));
    }
}

TEST_F(InterpreterTest, PlaceholderOnTheFirstConnectLineLogsInToo)
{
    // The placeholder is on the only CONNECT line, so the first login itself resolves XXXXXS to
    // parameter two, TESTDB.
    const QString file = commandFile({QStringLiteral("CONNECT VRBA GESLO1 XXXXXS"), QStringLiteral("SQL 'insert into t1 (id) values (3)'")});
    EXPECT_EQ(runAll({QLatin1Char('@') + file, QStringLiteral("TESTDB"), QStringLiteral("NULL")}), 0)
        << ui.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows(QStringLiteral("select id from t1")), QStringLiteral("3"));
}

TEST_F(InterpreterTest, OverlongLineIsReportedAndNotRunCut)
{
    // The statement is longer than the parser takes; run cut, it would insert another value.
    const QString longValue(520, QLatin1Char('x'));
    // The SQL line holds 520 extra characters, and the REFRESH list has three 40-character items.
    // Both are meant to exceed what the parser takes, one as a line and one as a list.
    const QString file = commandFile(
        {kConnect, QStringLiteral("SQL 'insert into t1 (id, txt) values (1, ''") + longValue + QStringLiteral("'')'"),
         QStringLiteral("REFRESH A,") + QString(40, QLatin1Char('B')) + QLatin1Char(',') + QString(40, QLatin1Char('C'))
             + QLatin1Char(',') + QString(40, QLatin1Char('D'))});
    // Both overlong lines are reported with status 2 and not run cut, so t1 stays empty.
    EXPECT_EQ(runAll({QLatin1Char('@') + file}), 2);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from t1")), QStringLiteral("0"));
    EXPECT_TRUE(shown(QStringLiteral("Ukazna vrstica je daljša")));
    EXPECT_TRUE(shown(QStringLiteral("REFRESH: seznam je daljši")));
}

TEST_F(InterpreterTest, CommandFileWithLongNameAndLfLineEndsIsReadWhole)
{
    // The name is over 50 characters and the file uses bare LF line ends. Both must still be read
    // whole.
    const QString name = QStringLiteral("a_command_file_whose_name_is_longer_than_fifty_characters.txt");
    ASSERT_GT(name.size(), 50);
    // writeBytes is used instead of commandFile because commandFile writes CR LF line ends.
    ASSERT_TRUE(writeBytes(root + QLatin1Char('/') + name,
                           kConnect.toLatin1() + "\nSQL 'insert into t1 (id) values (7)'\n"));
    // A relative name is taken from the current directory of the program.
    EXPECT_EQ(runAll({QLatin1Char('@') + name}), 0);
    EXPECT_EQ(rows(QStringLiteral("select id from t1")), QStringLiteral("7"));
}

TEST_F(InterpreterTest, UnreadableCommandFileEndsWithStatusOne)
{
    // A command file that cannot be read gives status 1 and a message naming the file, and no
    // login is attempted.
    EXPECT_EQ(runAll({QStringLiteral("@") + root + QStringLiteral("/missing.txt")}), 1);
    EXPECT_TRUE(shown(QStringLiteral("missing.txt")));
    EXPECT_FALSE(run->osOracle.Connected());
}

TEST_F(InterpreterTest, FailedLoginEndsTheRunWithStatusOne)
{
    record(Direction::Refresh, QStringLiteral("SKS"));
    const QString file = commandFile({QStringLiteral("CONNECT VRBA WRONG TESTDB"), QStringLiteral("REFRESH SKS")});
    // A failed first login ends the run with status 1 before REFRESH SKS, so nothing is recorded.
    EXPECT_EQ(runAll({QLatin1Char('@') + file}), 1);
    EXPECT_TRUE(shown(QStringLiteral("NEDOVOLJEN DOSTOP")));
    EXPECT_TRUE(started.empty());
    // A failed CONNECT later in the list ends it too.
    ui.messages.clear();
    // A different file name is used. The first CONNECT succeeds and the second one fails, which
    // still ends the list before the refresh.
    const QString file2 = commandFile({kConnect, QStringLiteral("CONNECT FAKTUR WRONG TESTDB"), QStringLiteral("REFRESH SKS")},
                                      QStringLiteral("u2.txt"));
    EXPECT_EQ(runAll({QLatin1Char('@') + file2}), 1);
    EXPECT_TRUE(started.empty());
}

TEST_F(InterpreterTest, DatabaseOutsideTheAliasListIsNeverTried)
{
    // NOSUCHDB has no directory under the databases directory, so it is rejected before any logon
    // and LogonDatabase stays empty.
    const QString file = commandFile({QStringLiteral("CONNECT VRBA GESLO1 NOSUCHDB")});
    EXPECT_EQ(runAll({QLatin1Char('@') + file}), 1);
    EXPECT_EQ(run->osOracle.LogonDatabase(), QString());
}

TEST_F(InterpreterTest, SingleCommandStartLogsInWithTheStoredPassword)
{
    // The password, user and server are saved in MONITOR.INI before the run. The run has no
    // CONNECT line and must log in from these stored settings.
    IniFile ini(root + QStringLiteral("/cfg/MONITOR.INI"));
    ASSERT_TRUE(TKript::shraniGeslo(ini, QStringLiteral("TESTDB"), QStringLiteral("VRBA"), QString(), QStringLiteral("geslo1")));
    ASSERT_TRUE(ini.writeString(QStringLiteral("ZVT"), QStringLiteral("CURR_USER"), QStringLiteral("VRBA")));
    ASSERT_TRUE(ini.writeString(QStringLiteral("ZVT"), QStringLiteral("CURR_SERVER"), QStringLiteral("testdb")));
    ASSERT_TRUE(ini.writeString(QStringLiteral("MONITOR"), QStringLiteral("CURR_SHRANI"), QStringLiteral("KTZ7")));
    ASSERT_TRUE(ini.save());
    // Without '@', the parameters form one command: the keyword SQL and its quoted statement.
    EXPECT_EQ(runAll({QStringLiteral("SQL"), QStringLiteral("'insert into t1 (id) values (5)'")}), 0)
        << ui.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows(QStringLiteral("select id from t1")), QStringLiteral("5"));
}

TEST_F(InterpreterTest, ReplicationSwitchesDirectoriesAndLoadsTheLastRuns)
{
    // The journal row gives KA000HED a last run. It uses the DD.MM.YYYY HH24:MI format that
    // najdizadnjiRefresh is expected to return.
    exec(QStringLiteral("insert into luna_util.luna_zvt (datumzvt, user_zvt, vrstazvt, napakezvt, izvajazvt) values "
                        "(to_date('01.02.2024 10:15','DD.MM.YYYY HH24:MI'), 'VRBA', 'KA000HED', 'N', 3)"));
    record(Direction::Refresh, QString());
    // REPLIKACIJA switches the run to the third and fourth default directories from okolje()
    // before the refresh.
    const QString file = commandFile({kConnect, QStringLiteral("REPLIKACIJA"), QStringLiteral("REFRESH KA000HED")});
    EXPECT_EQ(runAll({QLatin1Char('@') + file}), 0);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].currSaveDir, root + QStringLiteral("/repl/"));
    EXPECT_EQ(run->currDirLog, root + QStringLiteral("/repl/log/"));
    EXPECT_EQ(run->najdizadnjiRefresh(QStringLiteral("KA000HED")), QStringLiteral("01.02.2024 10:15"));
    // An item with no journal row gives the fixed answer "1.1.1900".
    EXPECT_EQ(run->najdizadnjiRefresh(QStringLiteral("SKS")), QStringLiteral("1.1.1900"));
}

}  // namespace
