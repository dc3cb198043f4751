/*
 * Tests the settings layer: default directories derived from the environment, how
 * preberiNastavitve turns an IniFile profile into a Nastavitve, how ShraniNastavitev writes it
 * back, where potNastavitev looks for the file, how preveriDirektorij asks before creating
 * directories, the multi-installation file check and the commit-every parser. Profiles are built
 * from in-memory lines, and files live in a QTemporaryDir, so no test depends on another or on the
 * machine's own configuration. testDefaults pins HOME, which keeps every expected default path
 * fixed. Reading and saving are checked on the same IniFile, so a save can be compared with the
 * lines that were read.
 */
#include "settings/Kript.h"
#include "settings/Settings.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace zvt;
using zvt::test::ScriptedUi;
using zvt::test::writeBytes;

namespace {

// Builds an environment holding only HOME=/home/u, so every default path below derives from that
// one value.
PrivzeteMape testDefaults()
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("HOME"), QStringLiteral("/home/u"));
    return PrivzeteMape::zaOkolje(env);
}

// Builds the profile from lines in memory only, so a test states its file inline and later writes
// change only these lines.
IniFile profile(const QStringList &lines)
{
    IniFile ini;
    ini.setLines(lines);
    return ini;
}

TEST(Settings, DefaultsUnderTheUsersDataDirectory)
{
    const PrivzeteMape d = testDefaults();
    // Without XDG_DATA_HOME the data root is HOME plus ".local/share", so "/home/u" gives
    // "/home/u/.local/share/zvt/"; every directory ends in a slash.
    EXPECT_EQ(d.saveDir, QStringLiteral("/home/u/.local/share/zvt/prenos/"));
    EXPECT_EQ(d.dirLog, QStringLiteral("/home/u/.local/share/zvt/"));
    EXPECT_EQ(d.replSaveDir, QStringLiteral("/home/u/.local/share/zvt/repl/"));
    EXPECT_EQ(d.replDirLog, QStringLiteral("/home/u/.local/share/zvt/repl/log/"));
    // An environment with only XDG_DATA_HOME=/data replaces the HOME-based root: "/data" plus
    // "/zvt/prenos/".
    QProcessEnvironment env;
    env.insert(QStringLiteral("XDG_DATA_HOME"), QStringLiteral("/data"));
    EXPECT_EQ(PrivzeteMape::zaOkolje(env).saveDir, QStringLiteral("/data/zvt/prenos/"));

    // With an empty profile every field falls back: strings empty, directories from the defaults,
    // flags false, LARGERB and save mode "N".
    const Nastavitve n = preberiNastavitve(IniFile(), d);
    EXPECT_EQ(n.currUser, QString());
    EXPECT_EQ(n.currServer, QString());
    EXPECT_EQ(n.currSaveDir, d.saveDir);
    EXPECT_EQ(n.currDirLog, d.dirLog);
    EXPECT_EQ(n.currReplSaveDir, d.replSaveDir);
    EXPECT_EQ(n.currReplDirLog, d.replDirLog);
    EXPECT_FALSE(n.currReplikacija);
    EXPECT_FALSE(n.currSamoPreverjanje);
    EXPECT_FALSE(n.currTrigers);
    EXPECT_EQ(n.currLargeRBName, QStringLiteral("LARGERB"));
    EXPECT_EQ(n.currShrani, QStringLiteral("N"));
}

TEST(Settings, ReadingRules)
{
    // Keys are looked up per section, so CURR_LARGERB is found only under [PL/SQL].
    const Nastavitve n = preberiNastavitve(profile({
        QStringLiteral("[ZVT]"),
        QStringLiteral("CURR_USER=vrba"),
        QStringLiteral("CURR_SERVER=test"),
        QStringLiteral("CURR_SAVE_DIR=d:\\gozdnik\\zvt"),    // Windows form, no closing separator
        QStringLiteral("CURR_DIR_LOG=/var/log/zvt"),
        QStringLiteral("CURR_OWNER=Vrba"),
        QStringLiteral("[PL/SQL]"),
        QStringLiteral("CURR_LARGERB=rbs_big"),
    }), testDefaults());
    EXPECT_EQ(n.currUser, QStringLiteral("vrba"));       // as stored
    EXPECT_EQ(n.currServer, QStringLiteral("TEST"));     // upper-cased
    EXPECT_EQ(n.currOwner, QStringLiteral("Vrba"));
    // Backslashes become forward slashes and a closing slash is added, so "d:\gozdnik\zvt" reads
    // as "d:/gozdnik/zvt/".
    EXPECT_EQ(n.currSaveDir, QStringLiteral("d:/gozdnik/zvt/"));
    EXPECT_EQ(n.currDirLog, QStringLiteral("/var/log/zvt/"));
    // "rbs_big" is upper-cased like the server, while the user and owner keep the case they were
    // stored in.
    EXPECT_EQ(n.currLargeRBName, QStringLiteral("RBS_BIG"));
}

TEST(Settings, OnlyCapitalNIsFalse)
{
    struct Case {
        const char *value;
        bool expected;
    } cases[] = {{"N", false}, {"n", true}, {"D", true}, {"", true}, {"NE", true}, {"\"N\"", false}};
    for (const Case &c : cases) {
        const QString v = QString::fromUtf8(c.value);
        // Both flags get the same value, so each case checks that the two keys follow one rule.
        const Nastavitve n = preberiNastavitve(profile({QStringLiteral("[ZVT]"),
                                                        QStringLiteral("CURR_SAMO_PREVERJANJE=") + v,
                                                        QStringLiteral("CURR_TRIGGERS=") + v}),
                                               testDefaults());
        EXPECT_EQ(n.currSamoPreverjanje, c.expected) << c.value;
        EXPECT_EQ(n.currTrigers, c.expected) << c.value;
    }
}

TEST(Settings, ReplicationTakesItsDirectoriesAndSavingWritesThemAsTheCurrentOnes)
{
    // The leading comment line and the keys in other sections let the save below be checked for
    // keeping lines and keys where they were.
    IniFile ini = profile({
        QStringLiteral("; kept"),
        QStringLiteral("[ZVT]"),
        QStringLiteral("CURR_SAVE_DIR=/srv/zvt/"),
        QStringLiteral("CURR_DIR_LOG=/srv/log/"),
        QStringLiteral("CURR_REPL_SAVE_DIR=/srv/repl/"),
        QStringLiteral("CURR_REPL_DIR_LOG=/srv/repl/log"),
        QStringLiteral("CURR_REPLIKACIJA=D"),
        QStringLiteral("[PL/SQL]"),
        QStringLiteral("CURR_LARGERB=RBS"),
        QStringLiteral("[MONITOR]"),
        QStringLiteral("CURR_SHRANI=N"),
    });
    Nastavitve n = preberiNastavitve(ini, testDefaults());
    // CURR_REPLIKACIJA=D makes the replication directories the current save and log directories,
    // and "/srv/repl/log" gains its closing slash.
    EXPECT_TRUE(n.currReplikacija);
    EXPECT_EQ(n.currSaveDir, QStringLiteral("/srv/repl/"));
    EXPECT_EQ(n.currDirLog, QStringLiteral("/srv/repl/log/"));

    n.currPassword = QStringLiteral("SECRET");
    // Saving writes the directories in use under the plain keys, "xxxxx" for the password and D/N
    // for the flags, and leaves the other sections' keys where they were instead of copying them
    // into [ZVT].
    ASSERT_TRUE(ShraniNastavitev(ini, n));
    EXPECT_EQ(ini.readString(QStringLiteral("ZVT"), QStringLiteral("CURR_SAVE_DIR")), QStringLiteral("/srv/repl/"));
    EXPECT_EQ(ini.readString(QStringLiteral("ZVT"), QStringLiteral("CURR_DIR_LOG")), QStringLiteral("/srv/repl/log/"));
    EXPECT_EQ(ini.readString(QStringLiteral("ZVT"), QStringLiteral("CURR_PASSWORD")), QStringLiteral("xxxxx"));
    EXPECT_EQ(ini.readString(QStringLiteral("ZVT"), QStringLiteral("CURR_REPLIKACIJA")), QStringLiteral("D"));
    EXPECT_EQ(ini.readString(QStringLiteral("ZVT"), QStringLiteral("CURR_TRIGGERS")), QStringLiteral("N"));
    // The whole text is searched, not only CURR_PASSWORD, so the password must appear under no key
    // at all.
    EXPECT_FALSE(ini.lines().join(QLatin1Char('\n')).contains(QStringLiteral("SECRET")));
    EXPECT_EQ(ini.lines().first(), QStringLiteral("; kept"));
    EXPECT_EQ(ini.readString(QStringLiteral("PL/SQL"), QStringLiteral("CURR_LARGERB")), QStringLiteral("RBS"));
    EXPECT_FALSE(ini.contains(QStringLiteral("ZVT"), QStringLiteral("CURR_LARGERB")));
    EXPECT_FALSE(ini.contains(QStringLiteral("ZVT"), QStringLiteral("CURR_SHRANI")));
}

TEST(Settings, SavingIsAllOrNothing)
{
    // A line break in CURR_OWNER cannot be stored in a line-based file, so the save fails with a
    // message, and not even the valid new user reaches the file.
    IniFile ini = profile({QStringLiteral("[ZVT]"), QStringLiteral("CURR_USER=old")});
    Nastavitve n;
    n.currUser = QStringLiteral("new");
    n.currOwner = QStringLiteral("line\nbreak");
    QString error;
    EXPECT_FALSE(ShraniNastavitev(ini, n, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ini.readString(QStringLiteral("ZVT"), QStringLiteral("CURR_USER")), QStringLiteral("old"));
}

TEST(Settings, Ktz7TakesTheStoredPassword)
{
    IniFile ini = profile({QStringLiteral("[ZVT]"), QStringLiteral("CURR_USER=vrba"),
                           QStringLiteral("CURR_SERVER=test"), QStringLiteral("[MONITOR]"),
                           QStringLiteral("CURR_SHRANI=N")});
    // The password is stored under TEST and VRBA, the upper-cased forms read from "test" and
    // "vrba"; with CURR_SHRANI=N the reader does not fetch it and currPassword stays empty.
    ASSERT_TRUE(TKript::shraniGeslo(ini, QStringLiteral("TEST"), QStringLiteral("VRBA"), {}, QStringLiteral("pw1")));
    EXPECT_EQ(preberiNastavitve(ini, testDefaults()).currPassword, QString());
    // Only once CURR_SHRANI is KTZ7 is the stored password read, and it comes back upper-cased:
    // "pw1" gives "PW1".
    ASSERT_TRUE(ini.writeString(QStringLiteral("MONITOR"), QStringLiteral("CURR_SHRANI"), QStringLiteral("KTZ7")));
    EXPECT_EQ(preberiNastavitve(ini, testDefaults()).currPassword, QStringLiteral("PW1"));
}

TEST(Settings, FileLocation)
{
    // The order checked: ZVT_CONFIG_DIR, then a file beside the program in any letter case, then
    // XDG_CONFIG_HOME/zvt, then HOME/.config/zvt.
    QTemporaryDir tmp;
    const QString program = tmp.path() + QStringLiteral("/bin");
    QDir().mkpath(program);
    QProcessEnvironment env;
    env.insert(QStringLiteral("HOME"), tmp.path() + QStringLiteral("/home"));

    // Nothing beside the program: the user's configuration folder.
    EXPECT_EQ(potNastavitev(program, env), tmp.path() + QStringLiteral("/home/.config/zvt/MONITOR.INI"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), tmp.path() + QStringLiteral("/cfg"));
    EXPECT_EQ(potNastavitev(program, env), tmp.path() + QStringLiteral("/cfg/zvt/MONITOR.INI"));

    // A portable install: the file beside the program, in whatever case.
    ASSERT_TRUE(writeBytes(program + QStringLiteral("/Monitor.ini"), "[ZVT]\r\n"));
    // The file's own spelling "Monitor.ini" is returned, not MONITOR.INI.
    EXPECT_EQ(potNastavitev(program, env), program + QStringLiteral("/Monitor.ini"));

    // ZVT_CONFIG_DIR overrides both.
    env.insert(QStringLiteral("ZVT_CONFIG_DIR"), tmp.path() + QStringLiteral("/override"));
    // The override directory does not exist and holds no file, yet its path still wins over the
    // file found beside the program.
    EXPECT_EQ(potNastavitev(program, env), tmp.path() + QStringLiteral("/override/MONITOR.INI"));
}

TEST(Settings, DirectoryCheck)
{
    QTemporaryDir tmp;
    const QString missing = tmp.path() + QStringLiteral("/a/b/c");

    ScriptedUi existing;
    // An existing directory passes without any question.
    EXPECT_TRUE(preveriDirektorij(tmp.path(), existing));
    EXPECT_TRUE(existing.questions.isEmpty());

    ScriptedUi no(false);
    // After a refusal nothing is created, not even the first missing level "/a".
    EXPECT_FALSE(preveriDirektorij(missing, no));
    EXPECT_EQ(no.questions, QStringList{QStringLiteral("Direktorij ") + missing
                                        + QStringLiteral(" ne obstaja!       Generiraj ?")});
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + QStringLiteral("/a")));

    ScriptedUi yes(true);
    // A trailing backslash is accepted, all three missing levels are created after one question,
    // and no message is shown.
    EXPECT_TRUE(preveriDirektorij(missing + QStringLiteral("\\"), yes));  // Windows separator accepted
    EXPECT_TRUE(QFileInfo(missing).isDir());
    EXPECT_TRUE(yes.messages.isEmpty());

    // A plain file where a directory should be: reported, not looped over.
    ASSERT_TRUE(writeBytes(tmp.path() + QStringLiteral("/file"), "x"));
    ScriptedUi blocked(true);
    // "file" is a plain file, so "file/sub" cannot be created; one message reports the path with a
    // closing slash, and the call returns false instead of asking again.
    EXPECT_FALSE(preveriDirektorij(tmp.path() + QStringLiteral("/file/sub"), blocked));
    ASSERT_EQ(blocked.messages.size(), 1);
    EXPECT_EQ(blocked.messages.first(),
              QStringLiteral("Direktorija ") + tmp.path() + QStringLiteral("/file/ NE MOREM KREIRATI!"));
}

TEST(Settings, DirectoryPairStopsAtTheFirstRefusal)
{
    QTemporaryDir tmp;
    ScriptedUi no(false);
    // The save directory is checked first, and refusing it returns at once, so the log directory
    // draws no question.
    EXPECT_FALSE(preveriDirektorije(tmp.path() + QStringLiteral("/save"), tmp.path() + QStringLiteral("/log"), no));
    EXPECT_EQ(no.questions.size(), 1);  // the log directory is not asked about

    ScriptedUi yes(true);
    // When both are agreed to, each missing directory draws its own question, two in all.
    EXPECT_TRUE(preveriDirektorije(tmp.path() + QStringLiteral("/save"), tmp.path() + QStringLiteral("/log"), yes));
    EXPECT_EQ(yes.questions.size(), 2);
}

TEST(Settings, MultiInstallationFile)
{
    QTemporaryDir tmp;
    EXPECT_FALSE(aliJeVecInstacijNaTrenutniInstanci(QStringLiteral("PROD"), tmp.path()));  // no file
    // The file mixes \r\n and \n endings; the cases below read correctly under both.
    ASSERT_TRUE(writeBytes(tmp.path() + QStringLiteral("/VECINSTALACIJ"),
                           "PROD=TRUE\r\nprod=FALSE\r\ntest=true\nDEMO=FALSE\nTRUEDB=no\nPRODX=TRUE\n"));
    struct Case {
        const char *database;
        bool expected;
    } cases[] = {
        {"PROD", true},     // the first matching line wins
        {"Test", true},     // both sides compared upper-cased
        {"DEMO", false},
        {"TRUEDB", true},   // "TRUE" anywhere in the line, the name included
        {"PRO", false},     // the key is the name followed by "="
        {"OTHER", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(aliJeVecInstacijNaTrenutniInstanci(QString::fromUtf8(c.database), tmp.path()), c.expected)
            << c.database;
}

}  // namespace

TEST(Settings, CommitEveryFromTheFileOrTheEnvironment)
{
    struct Case {
        const char *ini, *env;
        int expected;
        bool refused;
    };
    // Each case gives the file value, the environment value, the expected count and whether a
    // message is expected. A non-blank environment value wins ("1000" and "50" give 50), values
    // are trimmed (" 7 " gives 7, and "  " counts as unset), and blanks on both sides give 1.
    // Zero, negatives, text and 2000000 are refused and fall back to 1; a bad environment value is
    // refused even when the file holds a good one.
    const Case cases[] = {
        {"", "", 1, false},       {"1000", "", 1000, false}, {"1000", "50", 50, false}, {" 7 ", "  ", 7, false},
        {"0", "", 1, true},       {"-5", "", 1, true},       {"abc", "", 1, true},      {"10", "x", 1, true},
        {"2000000", "", 1, true},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_EQ(beriCommitEvery(QLatin1String(c.ini), QLatin1String(c.env), &error), c.expected) << c.ini << "/" << c.env;
        EXPECT_EQ(!error.isEmpty(), c.refused) << c.ini << "/" << c.env;
        if (c.refused) {
            // The message names the setting that was not used and its value.
            const bool fromEnv = *c.env != 0;
            EXPECT_TRUE(error.contains(fromEnv ? QLatin1String("ZVT_COMMIT_EVERY") : QLatin1String("COMMIT_EVERY v razdelku [ZVT]")))
                << error.toStdString();
            // The refused value is quoted in the message after trimming.
            EXPECT_TRUE(error.contains(QLatin1Char('"') + QLatin1String(fromEnv ? c.env : c.ini).trimmed() + QLatin1Char('"')))
                << error.toStdString();
        }
    }
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZVT_COMMIT_EVERY"), QStringLiteral("25"));
    // The environment is the fourth argument: ZVT_COMMIT_EVERY=25 with no file value gives 25 and
    // no error, while an empty environment gives 1.
    EXPECT_EQ(preberiNastavitve(IniFile(), testDefaults(), nullptr, env).currCommitEvery, 25);
    EXPECT_EQ(preberiNastavitve(IniFile(), testDefaults(), nullptr, QProcessEnvironment()).currCommitEvery, 1);
    EXPECT_TRUE(preberiNastavitve(IniFile(), testDefaults(), nullptr, env).commitEveryError.isEmpty());
    // "1e3" is refused rather than read as a number; the settings still load with 1 and carry the
    // message in commitEveryError.
    env.insert(QStringLiteral("ZVT_COMMIT_EVERY"), QStringLiteral("1e3"));
    const Nastavitve refused = preberiNastavitve(IniFile(), testDefaults(), nullptr, env);
    EXPECT_EQ(refused.currCommitEvery, 1);
    EXPECT_TRUE(refused.commitEveryError.contains(QLatin1String("\"1e3\""))) << refused.commitEveryError.toStdString();
}
