/*
 * Tests pin down the run-time file helpers. They cover path splitting and lookup without case,
 * reading text and command files under their encoding rules, the log and result files, batch
 * detection and quiet messages, the table of last runs, the version caption and the run clock.
 * Files are created in a QTemporaryDir and compared byte for byte through readBytes. Messages
 * meant for a user are caught in ScriptedUi's messages list. Most expected file contents are
 * Windows-1250 bytes with CRLF after every line.
 */
#include "runtime/Paths.h"
#include "runtime/RunClock.h"
#include "runtime/RunLog.h"
#include "TestSupport.h"
#include "runtime/VersionInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace zvt;
using zvt::test::readBytes;
using zvt::test::ScriptedUi;
using zvt::test::writeBytes;

namespace {

TEST(Paths, FileDirName)
{
    // FileDirName splits at the last '/' or '\', whichever comes later. The directory part keeps
    // that separator, and a path with no separator is all file name.
    struct Case {
        const char *path, *dir, *file;
    } cases[] = {
        {"d:\\gozdnik\\zvt\\T1.str", "d:\\gozdnik\\zvt\\", "T1.str"},
        {"/srv/zvt/T1.str", "/srv/zvt/", "T1.str"},
        {"/srv\\mixed/a\\b.str", "/srv\\mixed/a\\", "b.str"},
        {"T1.str", "", "T1.str"},
        {"/srv/zvt/", "/srv/zvt/", ""},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        const FileDirNameResult r = FileDirName(QString::fromUtf8(c.path));
        EXPECT_EQ(r.FileDir, QString::fromUtf8(c.dir)) << c.path;
        EXPECT_EQ(r.fileName, QString::fromUtf8(c.file)) << c.path;
        EXPECT_FALSE(r.fileNameTooLong);
    }
    // A name longer than 100 characters is given whole and marked, never cut to another name.
    const QString longName = QString(101, QLatin1Char('n'));
    const FileDirNameResult r = FileDirName(QStringLiteral("/d/") + longName);
    EXPECT_EQ(r.fileName, longName);
    EXPECT_TRUE(r.fileNameTooLong);
    EXPECT_FALSE(FileDirName(QStringLiteral("/d/") + QString(100, QLatin1Char('n'))).fileNameTooLong);
}

TEST(Paths, DirectoriesGetTheirClosingSeparator)
{
    // normalizirajMapo turns backslashes into '/' and ends a non-empty path with a single '/',
    // even when the last part has a dot. An empty path stays empty.
    EXPECT_EQ(normalizirajMapo(QStringLiteral("d:\\gozdnik\\zvt")), QStringLiteral("d:/gozdnik/zvt/"));
    EXPECT_EQ(normalizirajMapo(QStringLiteral("/srv/zvt/")), QStringLiteral("/srv/zvt/"));
    EXPECT_EQ(normalizirajMapo(QStringLiteral("/srv/a.b")), QStringLiteral("/srv/a.b/"));
    EXPECT_EQ(normalizirajMapo(QString()), QString());
}

TEST(Paths, FindsFilesWithoutRegardToCase)
{
    QTemporaryDir tmp;
    QDir(tmp.path()).mkpath(QStringLiteral("Rezultati"));
    ASSERT_TRUE(writeBytes(tmp.path() + QStringLiteral("/Rezultati/sks.REZ"), "x"));
    // Each part is matched without case against what exists, and backslashes count as separators.
    // The result uses the spelling found on disk.
    EXPECT_EQ(najdiPot(tmp.path() + QStringLiteral("/REZULTATI/SKS.rez")), tmp.path() + QStringLiteral("/Rezultati/sks.REZ"));
    EXPECT_EQ(najdiPot(tmp.path() + QStringLiteral("\\rezultati\\Sks.Rez")), tmp.path() + QStringLiteral("/Rezultati/sks.REZ"));
    // Nothing to match: the rest as given.
    EXPECT_EQ(najdiPot(tmp.path() + QStringLiteral("/rezultati/NEW/OBR.rez")),
              tmp.path() + QStringLiteral("/Rezultati/NEW/OBR.rez"));
    // An exact match is preferred where both spellings exist.
    ASSERT_TRUE(writeBytes(tmp.path() + QStringLiteral("/Rezultati/SKS.REZ"), "y"));
    // With both sks.REZ and SKS.REZ present, the exact spelling wins.
    EXPECT_EQ(najdiPot(tmp.path() + QStringLiteral("/Rezultati/SKS.REZ")), tmp.path() + QStringLiteral("/Rezultati/SKS.REZ"));
}

TEST(Paths, ReadsTextLinesWithLfOrCrLf)
{
    QTemporaryDir tmp;
    const QString path = tmp.path() + QStringLiteral("/cmd.txt");
    // One CRLF line, one LF line holding a Windows-1250 byte, and a last line with no line end,
    // which is still returned.
    ASSERT_TRUE(writeBytes(path, "CONNECT a b c\r\nREFRESH \x8aKS\nlast"));
    QStringList lines;
    ASSERT_TRUE(readTextLines(path, lines));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("CONNECT a b c"), QStringLiteral("REFRESH ŠKS"), QStringLiteral("last")}));
    QString error;
    // A missing file fails, and the error holds its name.
    EXPECT_FALSE(readTextLines(tmp.path() + QStringLiteral("/missing.txt"), lines, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("missing.txt")));
}

TEST(Paths, CommandFileIsCheckedBeforeItIsRead)
{
    QTemporaryDir tmp;
    const QString fifo = tmp.path() + QStringLiteral("/fifo.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QStringList lines{QStringLiteral("kept")};
    QString error;
    // A FIFO without a writer would block the read for ever.
    EXPECT_FALSE(readCommandFile(fifo, lines, &error));
    // The FIFO message is checked in full; a directory is refused with the same wording.
    EXPECT_EQ(error, QStringLiteral("Ukazna datoteka %1 ni navadna datoteka.").arg(fifo));
    EXPECT_FALSE(readCommandFile(tmp.path(), lines, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("ni navadna datoteka"))) << error.toStdString();

    const QString big = tmp.path() + QStringLiteral("/big.txt");
    // The limit is 1024 × 1024 bytes. One byte more is refused with an error naming the file and
    // the limit. Exactly 1024 × 1024 bytes, all line breaks, is read.
    ASSERT_TRUE(writeBytes(big, QByteArray(1024 * 1024 + 1, 'a')));
    EXPECT_FALSE(readCommandFile(big, lines, &error));
    EXPECT_TRUE(error.contains(big) && error.contains(QStringLiteral("1 MB"))) << error.toStdString();
    ASSERT_TRUE(writeBytes(big, QByteArray(1024 * 1024, '\n')));
    EXPECT_TRUE(readCommandFile(big, lines, &error)) << error.toStdString();

    EXPECT_FALSE(readCommandFile(tmp.path() + QStringLiteral("/missing.txt"), lines, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("missing.txt"))) << error.toStdString();
}

TEST(Paths, CommandFileEncodings)
{
    QTemporaryDir tmp;
    const QString path = tmp.path() + QStringLiteral("/cmd.txt");
    // Empty lines means the file is refused, and errorHolds is a piece the error must contain. The
    // NUL case passes its length, 14, to QByteArray, because the const char * constructor alone
    // would stop at the NUL.
    struct Case {
        const char *name;
        QByteArray bytes;
        QStringList lines;  // empty: refused
        const char *errorHolds;
    } cases[] = {
        {"Windows-1250", "CONNECT vrba Ge\x9alo TESTDB\r\nREFRESH \x8aKS\r\n",
         {QStringLiteral("CONNECT vrba Gešlo TESTDB"), QStringLiteral("REFRESH ŠKS")}, ""},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" "CONNECT vrba Ge\xC5\xA1lo TESTDB\r\nREFRESH \xC5\xA0KS\r\n",
         {QStringLiteral("CONNECT vrba Gešlo TESTDB"), QStringLiteral("REFRESH ŠKS")}, ""},
        {"mark and plain ASCII", "\xEF\xBB\xBF" "CONNECT a b c\n", {QStringLiteral("CONNECT a b c")}, ""},
        {"tab", "SQL 'select\t1 from dual'\n", {QStringLiteral("SQL 'select\t1 from dual'")}, ""},
        // UTF-8 without the mark whose bytes Windows-1250 does not define (0x81 in "Á").
        {"UTF-8, undefined byte", "CONNECT a b c\nREFRESH \xC3\x81RS\n", {}, "vrstica 2"},
        // UTF-8 without the mark whose bytes all exist in Windows-1250 ("Š" would become "Ĺ").
        {"UTF-8 without mark", "CONNECT vrba Ge\xC5\xA1lo TESTDB\n", {}, "vrstica 1: besedilo je zapisano v UTF-8"},
        {"control byte", "CONNECT a b c\nREFRESH S\x01KS\n", {}, "vrstica 2: kontrolni znak (koda 1)"},
        {"NUL byte", QByteArray("REFRESH SKS\n\0\n", 14), {}, "vrstica 2: kontrolni znak (koda 0)"},
        {"mark, then not UTF-8", "\xEF\xBB\xBF" "REFRESH SKS\nREFRESH \x8aKS\n", {}, "vrstica 2: datoteka je ozna"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeBytes(path, c.bytes));
        QStringList lines;
        QString error;
        // Without a byte order mark the file is read as Windows-1250. It is refused when it holds
        // a byte that code page leaves undefined or when it reads as valid UTF-8. With the mark it
        // must be valid UTF-8, and the mark is dropped. Bytes 0 and 1 are refused with their line
        // and code, while a tab is kept.
        const bool ok = readCommandFile(path, lines, &error);
        EXPECT_EQ(ok, !c.lines.isEmpty()) << error.toStdString();
        if (ok) {
            EXPECT_EQ(lines, c.lines);
        } else {
            // Every refusal begins with the file path followed by a comma and a blank.
            EXPECT_TRUE(error.startsWith(path + QStringLiteral(", "))) << error.toStdString();
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.errorHolds))) << error.toStdString();
        }
    }
}

// Each test gets its own temporary directory and ScriptedUi. dir() adds the '/' that the expected
// paths need after tmp.path().
class RunLogTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    ScriptedUi ui;
    QString dir() const { return tmp.path() + QLatin1Char('/'); }
};

TEST_F(RunLogTest, CreatesAndAppendsWithCrLf)
{
    // Two calls append to LUNA_SYS.LOG, each line encoded as Windows-1250 and ended by CRLF.
    // Success shows no message.
    ASSERT_TRUE(DajVLog(tmp.path(), false, QStringLiteral("VRBA"), {QStringLiteral("12.12.2026  REFRESH: vrba  Šifre")}, ui));
    ASSERT_TRUE(DajVLog(tmp.path(), false, QStringLiteral("VRBA"), {QStringLiteral("a"), QStringLiteral("b")}, ui));
    EXPECT_EQ(readBytes(dir() + QStringLiteral("LUNA_SYS.LOG")), QByteArray("12.12.2026  REFRESH: vrba  \x8a" "ifre\r\na\r\nb\r\n"));
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(RunLogTest, OneLogPerInstallationInMultiInstallationMode)
{
    // With the second argument true, the log is ZVT_ plus the third argument plus .LOG, so each
    // value gets its own file and LUNA_SYS.LOG is not created.
    ASSERT_TRUE(DajVLog(tmp.path(), true, QStringLiteral("VRBA2"), {QStringLiteral("x")}, ui));
    ASSERT_TRUE(DajVLog(tmp.path(), true, QStringLiteral("VRBA3"), {QStringLiteral("y")}, ui));
    EXPECT_EQ(readBytes(dir() + QStringLiteral("ZVT_VRBA2.LOG")), QByteArray("x\r\n"));
    EXPECT_EQ(readBytes(dir() + QStringLiteral("ZVT_VRBA3.LOG")), QByteArray("y\r\n"));
    EXPECT_FALSE(QFileInfo::exists(dir() + QStringLiteral("LUNA_SYS.LOG")));
}

TEST_F(RunLogTest, AppendsToTheExistingFileInAnyCase)
{
    ASSERT_TRUE(writeBytes(dir() + QStringLiteral("luna_sys.log"), "old\r\n"));
    // An existing luna_sys.log is found without case and appended to, so only one file remains. An
    // empty third argument works in single mode.
    ASSERT_TRUE(DajVLog(tmp.path(), false, {}, {QStringLiteral("new")}, ui));
    EXPECT_EQ(readBytes(dir() + QStringLiteral("luna_sys.log")), QByteArray("old\r\nnew\r\n"));
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(RunLogTest, FailureIsReportedAndWritesNothing)
{
    // A missing log directory.
    EXPECT_FALSE(DajVLog(dir() + QStringLiteral("missing"), false, {}, {QStringLiteral("x")}, ui));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages.first().startsWith(QStringLiteral("Napaka pri pisanju v: ") + dir()
                                               + QStringLiteral("missing/LUNA_SYS.LOG")))
        << ui.messages.first().toStdString();

    // A line Windows-1250 cannot hold: reported, and no line of the call is written.
    ASSERT_TRUE(writeBytes(dir() + QStringLiteral("LUNA_SYS.LOG"), "old\r\n"));
    // The second line cannot be encoded, so the first is not written either. The file keeps only
    // "old", and a second message is shown.
    EXPECT_FALSE(DajVLog(tmp.path(), false, {}, {QStringLiteral("fine"), QStringLiteral("Ωmega")}, ui));
    EXPECT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(readBytes(dir() + QStringLiteral("LUNA_SYS.LOG")), QByteArray("old\r\n"));
}

TEST_F(RunLogTest, ResultFileIsRewrittenBelowTheTransferDirectory)
{
    QString error;
    // zapisiRezultat writes into a rezultati directory below the given one, creating it, encoded
    // as Windows-1250 with CRLF line ends.
    ASSERT_TRUE(zapisiRezultat(tmp.path(), QStringLiteral("SKS.rez"), {QStringLiteral("Skupni Šifranti"), QStringLiteral("NOVO: 1")}, &error))
        << error.toStdString();
    EXPECT_EQ(readBytes(dir() + QStringLiteral("rezultati/SKS.rez")), QByteArray("Skupni \x8a" "ifranti\r\nNOVO: 1\r\n"));
    // A second call replaces the file instead of appending, and the error pointer may be left out.
    ASSERT_TRUE(zapisiRezultat(tmp.path(), QStringLiteral("SKS.rez"), {QStringLiteral("Skupni Šifranti")}));
    EXPECT_EQ(readBytes(dir() + QStringLiteral("rezultati/SKS.rez")), QByteArray("Skupni \x8a" "ifranti\r\n"));

    // An existing "REZULTATI" with "t1.REZ" is reused, not twinned.
    QTemporaryDir other;
    QDir(other.path()).mkpath(QStringLiteral("REZULTATI"));
    ASSERT_TRUE(writeBytes(other.path() + QStringLiteral("/REZULTATI/t1.REZ"), "old\r\n"));
    // imeRezultataTabele gives a name that matches t1.REZ without case. The existing REZULTATI
    // directory and file are reused and rewritten, and no second directory appears.
    ASSERT_TRUE(zapisiRezultat(other.path(), imeRezultataTabele(QStringLiteral("VRBA.T1")), {QStringLiteral("TABELA :VRBA.T1")}));
    EXPECT_EQ(QDir(other.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("REZULTATI")});
    EXPECT_EQ(readBytes(other.path() + QStringLiteral("/REZULTATI/t1.REZ")), QByteArray("TABELA :VRBA.T1\r\n"));
}

TEST(RunUi, BatchEnvironment)
{
    // No DISPLAY or WAYLAND_DISPLAY means batch. ZVT_BATCH=1 forces batch and ZVT_BATCH=0 does
    // not. QT_QPA_PLATFORM=offscreen also counts as batch.
    struct Case {
        QStringList vars;
        bool batch;
    } cases[] = {
        {{QStringLiteral("DISPLAY=:0")}, false},
        {{QStringLiteral("WAYLAND_DISPLAY=wayland-0")}, false},
        {{}, true},
        {{QStringLiteral("DISPLAY=:0"), QStringLiteral("ZVT_BATCH=1")}, true},
        {{QStringLiteral("DISPLAY=:0"), QStringLiteral("ZVT_BATCH=0")}, false},
        {{QStringLiteral("DISPLAY=:0"), QStringLiteral("QT_QPA_PLATFORM=offscreen")}, true},
    };
    for (const Case &c : cases) {
        QProcessEnvironment env;
        for (const QString &v : c.vars)
            env.insert(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1));
        EXPECT_EQ(isBatchEnvironment(env), c.batch) << c.vars.join(QLatin1Char(' ')).toStdString();
    }
}

TEST(RunLog, QuietMessageOnlyOutsideUnattendedRuns)
{
    ScriptedUi ui;
    // With the second argument true the message is dropped, so only the call with false reaches
    // the UI.
    infoMessage(ui, true, QStringLiteral("hidden"));
    infoMessage(ui, false, QStringLiteral("shown"));
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("shown")});
}

TEST(RunLog, LastSuccessfulRuns)
{
    ZadnjeOsvezitve z;
    // A kind with no entry gives "1.1.1900". Among entries of one kind the first added wins, and
    // kinds match with case.
    EXPECT_EQ(z.najdizadnjiRefresh(QStringLiteral("SKS")), QStringLiteral("1.1.1900"));
    z.dodaj(QStringLiteral("SKS"), QStringLiteral("01.02.2026 10:11"));
    z.dodaj(QStringLiteral("SKS"), QStringLiteral("05.02.2026 10:11"));
    EXPECT_EQ(z.najdizadnjiRefresh(QStringLiteral("SKS")), QStringLiteral("01.02.2026 10:11"));  // the first wins
    EXPECT_EQ(z.najdizadnjiRefresh(QStringLiteral("sks")), QStringLiteral("1.1.1900"));          // exact kind only
    z.clear();
    EXPECT_EQ(z.najdizadnjiRefresh(QStringLiteral("SKS")), QStringLiteral("1.1.1900"));
    // The table takes 200 entries, keys "0" to "199". The next dodaj returns false, and
    // p_refrZadnji stays at 200.
    for (int i = 0; i < 200; ++i)
        EXPECT_TRUE(z.dodaj(QString::number(i), QStringLiteral("x")));
    EXPECT_FALSE(z.dodaj(QStringLiteral("201"), QStringLiteral("x")));
    EXPECT_EQ(z.p_refrZadnji(), 200);
}

TEST(VersionInfo, CaptionTextFromTheBuild)
{
    QTemporaryDir tmp;
    const QString program = tmp.path() + QStringLiteral("/zvt");
    ASSERT_TRUE(writeBytes(program, "x"));

    // With an empty version string, every field and Version and Build read "No file info.". The
    // caption still carries the program file's modification date as dd.MM.yyyy.
    const TFileVerInfo none(program, QString());
    EXPECT_EQ(none.FileVersion, QStringLiteral("No file info."));
    EXPECT_EQ(none.CompanyName, QStringLiteral("No file info."));
    EXPECT_EQ(none.Version(), QStringLiteral("No file info."));
    EXPECT_EQ(none.Build(), QStringLiteral("No file info."));
    EXPECT_EQ(besediloVerzije(none),
              QStringLiteral("     Ver.No file info. (%1) ").arg(QFileInfo(program).lastModified().toString(QStringLiteral("dd.MM.yyyy"))));

    const TFileVerInfo v(program, QStringLiteral("2.5.17.4"));
    EXPECT_EQ(v.Version(), QStringLiteral("2.05"));
    EXPECT_EQ(v.Release(), QStringLiteral("17"));
    EXPECT_EQ(v.Build(), QStringLiteral("4"));
    EXPECT_EQ(TFileVerInfo(program, QStringLiteral("3.12")).Release(), QString());

    // The one-argument constructor takes its version from buildVersion, which must not be empty.
    const TFileVerInfo built(program);
    EXPECT_FALSE(TFileVerInfo::buildVersion().isEmpty());
    EXPECT_EQ(built.FileVersion, TFileVerInfo::buildVersion());
}

TEST(RunClock, WholeSecondsIncludingWholeDays)
{
    // The start is 23:59:30, so the longer interval crosses midnight.
    const QDateTime start(QDate(2026, 3, 1), QTime(23, 59, 30));
    // celeSekunde counts whole seconds and drops fractions, so 999 ms gives 0. 86400 + 5 s gives
    // 86405, so crossing midnight adds a full day rather than wrapping. An end before the start
    // gives 0.
    EXPECT_EQ(celeSekunde(start, start.addMSecs(999)), 0);
    EXPECT_EQ(celeSekunde(start, start.addSecs(61)), 61);
    EXPECT_EQ(celeSekunde(start, start.addSecs(86400 + 5)), 86405);  // a run over a day keeps its day
    EXPECT_EQ(celeSekunde(start, start.addSecs(-5)), 0);
    RunClock clock;
    // Before uraStart, uraKonec gives 0. After it, uraKonec gives a non-negative count and
    // p_startniCas is valid.
    EXPECT_EQ(clock.uraKonec(), 0);  // never started
    clock.uraStart();
    EXPECT_GE(clock.uraKonec(), 0);
    EXPECT_TRUE(clock.p_startniCas.isValid());
}

}  // namespace
