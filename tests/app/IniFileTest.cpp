/*
 * Tests pin down how IniFile reads and rewrites a Windows-style profile held as a list of lines.
 * Most cases build the profile in memory with setLines through sampleProfile, then query it with
 * readString and contains, or change it with writeString and deleteKey and compare lines() with
 * the expected list. The file cases give IniFile a path and call load and save. They check the
 * bytes on disk, the permission bits through posixMode, and the error text when a byte cannot be
 * decoded.
 */
#include "settings/IniFile.h"
#include "TestSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace zvt;
using zvt::test::readBytes;
using zvt::test::writeBytes;

namespace {

// Returns only the permission bits, masked with 0777, so results compare directly with octal
// literals such as 0600. A failed stat gives -1, which matches no mode, so a missing file fails
// the check instead of passing it.
int posixMode(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// A profile as people leave them: comments, odd spacing, case, quotes, duplicates.
IniFile sampleProfile()
{
    IniFile ini;
    // The indices matter to the rewrite test. The first [ZVT] header is index 2 and the indented
    // duplicate key is index 3. The line without '=' is index 13, the empty QString() is index 14,
    // and the second header, spelled with blanks, is index 15.
    ini.setLines({
        QStringLiteral("orphan=before any section"),
        QStringLiteral("; settings of ZVT"),
        QStringLiteral("[ZVT]"),
        QStringLiteral("  Curr_User =  vrba  "),
        QStringLiteral("CURR_SERVER=\"  test db  \""),
        QStringLiteral("QUOTED_SINGLE='x'"),
        QStringLiteral("MISMATCHED=\"x'"),
        QStringLiteral("ONE_QUOTE=\""),
        QStringLiteral("INNER=a \"b\" c"),
        QStringLiteral("EQUALS=a=b=c"),
        QStringLiteral("EMPTY="),
        QStringLiteral(";CURR_OWNER=commented out"),
        QStringLiteral("CURR_USER=second duplicate"),
        QStringLiteral("no equals sign here"),
        QString(),
        QStringLiteral("[ zvt ]"),
        QStringLiteral("CURR_OWNER=from the second ZVT section"),
        QStringLiteral("[PL/SQL]"),
        QStringLiteral("CURR_LARGERB=rbs_big"),
    });
    return ini;
}

TEST(IniFile, ReadsLikeTheWindowsProfileFunctions)
{
    const IniFile ini = sampleProfile();
    struct Case {
        const char *section, *key, *expected;
    } cases[] = {
        {"zvt", "curr_user", "vrba"},                    // case of section and key ignored, value trimmed
        {"ZVT", "CURR_SERVER", "  test db  "},           // quotes removed, blanks inside them kept
        {"ZVT", "QUOTED_SINGLE", "x"},
        {"ZVT", "MISMATCHED", "\"x'"},                   // only a matching pair is removed
        {"ZVT", "ONE_QUOTE", "\""},
        {"ZVT", "INNER", "a \"b\" c"},
        {"ZVT", "EQUALS", "a=b=c"},                      // split at the first "=" only
        {"ZVT", "EMPTY", ""},
        {"ZVT", "CURR_OWNER", "<default>"},              // comment line and second section ignored
        {"ZVT", "orphan", "<default>"},                  // lines before any section belong to none
        {"ZVT", "no equals sign here", "<default>"},
        {"PL/SQL", "curr_largerb", "rbs_big"},
        {"MISSING", "CURR_USER", "<default>"},
    };
    for (const Case &c : cases) {
        // One loop runs every case, so the trace puts section and key into any failure message.
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        // The third argument is what readString returns when no key matches. So "<default>" marks
        // a miss, while EMPTY= gives an empty string for a hit with no value.
        EXPECT_EQ(ini.readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QStringLiteral("<default>")),
                  QString::fromUtf8(c.expected));
    }
    // contains agrees with readString. A key with an empty value exists. A key found only in a
    // commented line or under the second header "[ zvt ]" does not.
    EXPECT_TRUE(ini.contains(QStringLiteral("zvt"), QStringLiteral("EMPTY")));
    EXPECT_FALSE(ini.contains(QStringLiteral("zvt"), QStringLiteral("CURR_OWNER")));
}

TEST(IniFile, RewriteKeepsEverythingElseInPlace)
{
    IniFile ini = sampleProfile();
    const QStringList before = ini.lines();
    // The three writes cover three paths: replacing a key that exists, matched without case and
    // taking the first of two duplicates; adding a key to an existing section; and adding a
    // section that does not exist yet.
    ASSERT_TRUE(ini.writeString(QStringLiteral("zvt"), QStringLiteral("CURR_USER"), QStringLiteral("faktur")));
    ASSERT_TRUE(ini.writeString(QStringLiteral("ZVT"), QStringLiteral("NEW_KEY"), QStringLiteral("1")));
    ASSERT_TRUE(ini.writeString(QStringLiteral("BAZA_TEST"), QStringLiteral("VRBA"), QStringLiteral("x")));

    QStringList expected = before;
    // The whole line is rebuilt as key=value with the key spelled as the caller gave it, so the
    // old leading blanks and mixed case are gone. The later duplicate at index 12 stays as it was.
    expected[3] = QStringLiteral("CURR_USER=faktur");                     // the first duplicate, in its place
    // Index 14 is the blank line, so the new key lands right after "no equals sign here", the last
    // line of the section. The blank line still separates the section from "[ zvt ]".
    expected.insert(14, QStringLiteral("NEW_KEY=1"));                      // end of the first ZVT section, before its blank line
    // When the profile already has lines, a blank line comes before an appended section. The empty
    // profile in the file test shows the other case: its first header has nothing before it.
    expected << QString() << QStringLiteral("[BAZA_TEST]") << QStringLiteral("VRBA=x");  // new section at the end
    EXPECT_EQ(ini.lines(), expected);
    EXPECT_EQ(ini.readString(QStringLiteral("ZVT"), QStringLiteral("curr_user")), QStringLiteral("faktur"));

    // deleteKey matches section and key without case, like the reads do.
    ini.deleteKey(QStringLiteral("zvt"), QStringLiteral("new_key"));
    EXPECT_FALSE(ini.contains(QStringLiteral("ZVT"), QStringLiteral("NEW_KEY")));
}

TEST(IniFile, RefusesWhatOneLineCannotHold)
{
    struct Case {
        QString section, key, value;
    } cases[] = {
        {QStringLiteral("ZVT"), QStringLiteral("K"), QStringLiteral("two\r\nlines")},
        {QStringLiteral("ZVT"), QStringLiteral("K"), QStringLiteral("lf\nonly")},
        {QStringLiteral("ZVT"), QStringLiteral("A=B"), QStringLiteral("v")},
        {QStringLiteral("ZVT"), QStringLiteral(";K"), QStringLiteral("v")},
        {QStringLiteral("ZVT"), QString(), QStringLiteral("v")},
        {QStringLiteral("Z]VT"), QStringLiteral("K"), QStringLiteral("v")},
        {QStringLiteral("ZVT"), QStringLiteral("K"), QStringLiteral("Ωmega")},  // not in Windows-1250
    };
    for (const Case &c : cases) {
        // Each case starts from a fresh profile, so a write that slipped through in one case
        // cannot change what the next case compares against.
        IniFile ini = sampleProfile();
        const QStringList before = ini.lines();
        QString error;
        // Each refused write must return false, fill the error text and leave every line as it
        // was.
        EXPECT_FALSE(ini.writeString(c.section, c.key, c.value, &error)) << c.key.toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(ini.lines(), before);
    }
}

TEST(IniFile, FileIsWindows1250WithCrLfAndOwnerOnly)
{
    QTemporaryDir tmp;
    // The parent directories do not exist yet, so save has to create them.
    const QString path = tmp.path() + QStringLiteral("/new/dir/MONITOR.INI");
    IniFile ini(path);
    // Loading a file that does not exist succeeds and leaves an empty profile.
    ASSERT_TRUE(ini.load());  // missing: empty profile
    ASSERT_TRUE(ini.writeString(QStringLiteral("ZVT"), QStringLiteral("CURR_OWNER"), QStringLiteral("Šifrant")));
    QString error;
    ASSERT_TRUE(ini.save(&error)) << error.toStdString();

    // The expected bytes are the Windows-1250 form of the text, with CRLF after every line and no
    // blank line before the first section of an empty profile.
    EXPECT_EQ(readBytes(path), QByteArray("[ZVT]\r\nCURR_OWNER=\x8a" "ifrant\r\n"));
    // A newly created file gets owner read and write only.
    EXPECT_EQ(posixMode(path), 0600);

    // An existing file keeps the permissions its owner gave it.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    // The permissions were just set to owner read-write plus group read, that is 0640. Saving
    // again must keep them rather than reset them to 0600.
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(posixMode(path), 0640);
}

TEST(IniFile, ReadsLfFilesAndFindsTheFileInAnyCase)
{
    QTemporaryDir tmp;
    // The file is written in lower case and mixes LF and CRLF endings, with a blank line inside
    // the section. The literal is split after the escape because 'e' and 'f' are hex digits and
    // would otherwise extend it.
    ASSERT_TRUE(writeBytes(tmp.path() + QStringLiteral("/monitor.ini"), "[zvt]\ncurr_owner=\x8a" "ef\n\nkey2=b\r\n"));
    // The path asks for the upper-case name, so load has to find the lower-case file.
    IniFile ini(tmp.path() + QStringLiteral("/MONITOR.INI"));
    ASSERT_TRUE(ini.load());
    EXPECT_EQ(ini.readString(QStringLiteral("ZVT"), QStringLiteral("CURR_OWNER")), QStringLiteral("Šef"));
    // A blank line does not end a section: KEY2, which follows one, is still read from [zvt].
    EXPECT_EQ(ini.readString(QStringLiteral("ZVT"), QStringLiteral("KEY2")), QStringLiteral("b"));
    // Load strips the line endings whichever form the file used.
    for (const QString &line : ini.lines())
        EXPECT_FALSE(line.contains(QLatin1Char('\r')));
    // Saving writes the file that was found, not a twin.
    ASSERT_TRUE(ini.save());
    // After saving, the original lower-case file is the only file in the directory.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{QStringLiteral("monitor.ini")});
}

TEST(IniFile, UndefinedByteIsAnErrorNamingFileAndLine)
{
    QTemporaryDir tmp;
    const QString path = tmp.path() + QStringLiteral("/MONITOR.INI");
    ASSERT_TRUE(writeBytes(path, "[ZVT]\r\nA=1\r\nB=\x98\r\n"));  // 0x98 is not defined in Windows-1250
    IniFile ini(path);
    // These lines are set before the load and must survive it, because a failed load changes
    // nothing.
    ini.setLines({QStringLiteral("[KEEP]")});
    QString error;
    EXPECT_FALSE(ini.load(&error));
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    // The undefined byte sits on the third line of the file, and the error names that line.
    EXPECT_TRUE(error.contains(QStringLiteral("vrstica 3"))) << error.toStdString();
    EXPECT_EQ(ini.lines(), QStringList{QStringLiteral("[KEEP]")});
}

}  // namespace
