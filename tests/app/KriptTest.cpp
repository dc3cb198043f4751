/*
 * Tests pin down TKript. kriptiraj and deKriptiraj turn a password into a stored value of 15 units
 * and back for a given database and user, using KriptKonstante from privzete or read from an
 * IniFile by izNastavitev. zapisVrednosti and branjeVrednosti carry a stored value through a
 * profile line. shraniGeslo, shraniGesla and vzemiGeslo store and fetch passwords in a
 * [BAZA_<database>] section keyed by user. connectGeslo and vgrajenoGeslo choose the connect
 * password from the typed word, the stored entry and the numbered entries of [VGRAJENA_GESLA].
 */
#include "settings/Kript.h"
#include "TestSupport.h"

#include <QTemporaryDir>

using namespace zvt;

namespace {

// Wraps kriptiraj, using the default constants unless others are passed. On failure the test is
// marked failed and out is returned untouched, which means empty.
QString encipher(const QString &db, const QString &user, const QString &password,
                 const KriptKonstante &k = KriptKonstante::privzete())
{
    QString out;
    QString error;
    EXPECT_TRUE(TKript::kriptiraj(db, user, password, out, &error, k)) << error.toStdString();
    return out;
}

QString decipher(const QString &db, const QString &user, const QString &stored,
                 const KriptKonstante &k = KriptKonstante::privzete())
{
    QString out;
    QString error;
    EXPECT_TRUE(TKript::deKriptiraj(db, user, stored, out, &error, k)) << error.toStdString();
    return out;
}

TEST(Kript, RoundTripGivesTheUpperCasedPasswordWithoutTrailingBlanks)
{
    // The expected text is the password with each UTF-16 unit upper-cased and only trailing blanks
    // removed. "Pass 1  " gives "PASS 1", while the leading blanks of "  lead" stay. Upper-casing
    // one QChar at a time leaves "ß" as it is, so no character turns into two.
    struct Case {
        QString password, expected;
    } cases[] = {
        {QStringLiteral("secret"), QStringLiteral("SECRET")},
        {QStringLiteral("Pass 1  "), QStringLiteral("PASS 1")},
        {QStringLiteral("  lead"), QStringLiteral("  LEAD")},
        {QStringLiteral("fifteen-chars-x"), QStringLiteral("FIFTEEN-CHARS-X")},
        {QStringLiteral("čšž"), QStringLiteral("ČŠŽ")},
        {QStringLiteral("ß"), QStringLiteral("ß")},  // upper-cased unit by unit: the length never grows
        {QString(), QString()},
    };
    for (const Case &c : cases) {
        // Every password from empty up to 15 units gives a stored value of exactly 15 units, so
        // the stored length does not depend on the password length.
        const QString stored = encipher(QStringLiteral("PROD"), QStringLiteral("VRBA"), c.password);
        EXPECT_EQ(stored.size(), 15);
        EXPECT_EQ(decipher(QStringLiteral("PROD"), QStringLiteral("VRBA"), stored), c.expected);
    }
}

TEST(Kript, CaseOfUserAndDatabaseDoesNotChangeTheKeyStream)
{
    // Database and user are compared without case: lower-case spellings give the same stored
    // value, while changing either name changes it.
    const QString a = encipher(QStringLiteral("PROD"), QStringLiteral("VRBA"), QStringLiteral("x1"));
    EXPECT_EQ(encipher(QStringLiteral("prod"), QStringLiteral("vrba"), QStringLiteral("x1")), a);
    EXPECT_NE(encipher(QStringLiteral("TEST"), QStringLiteral("VRBA"), QStringLiteral("x1")), a);
    EXPECT_NE(encipher(QStringLiteral("PROD"), QStringLiteral("FAKTUR"), QStringLiteral("x1")), a);
}

TEST(Kript, RefusesInputThatWouldReadOutsideTheKeyStream)
{
    // Each bad input must fail with an error and leave out untouched. The inputs are an empty
    // database, a user shorter than two units, a password over 15 units, a stored value that is
    // not exactly 15 units, and the same name checks on the decipher side.
    struct Case {
        const char *what;
        QString db, user, text;
        bool encipher;
    } cases[] = {
        {"empty database", QString(), QStringLiteral("VRBA"), QStringLiteral("x"), true},
        {"one-character user", QStringLiteral("PROD"), QStringLiteral("V"), QStringLiteral("x"), true},
        {"empty user", QStringLiteral("PROD"), QString(), QStringLiteral("x"), true},
        {"password of 16", QStringLiteral("PROD"), QStringLiteral("VRBA"), QStringLiteral("sixteen-chars-xx"), true},
        {"stored value of 14", QStringLiteral("PROD"), QStringLiteral("VRBA"), QString(14, QLatin1Char('a')), false},
        {"stored value of 16", QStringLiteral("PROD"), QStringLiteral("VRBA"), QString(16, QLatin1Char('a')), false},
        {"empty database (decipher)", QString(), QStringLiteral("VRBA"), QString(15, QLatin1Char('a')), false},
        {"short user (decipher)", QStringLiteral("PROD"), QStringLiteral("V"), QString(15, QLatin1Char('a')), false},
    };
    for (const Case &c : cases) {
        // out starts with a sentinel, so a partly written result would show.
        QString out = QStringLiteral("unchanged");
        QString error;
        const bool ok = c.encipher ? TKript::kriptiraj(c.db, c.user, c.text, out, &error)
                                   : TKript::deKriptiraj(c.db, c.user, c.text, out, &error);
        EXPECT_FALSE(ok) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
        EXPECT_EQ(out, QStringLiteral("unchanged")) << c.what;
    }
}

// The scrambler can produce any 16-bit unit; every one must come back from the file as it
// was written, whether it is a line break, a blank or quote at an end, a surrogate half or
// a character Windows-1250 does not have.
TEST(Kript, EveryCharacterTheScramblerCanProduceReadsBackThroughTheFile)
{
    QTemporaryDir tmp;
    const QString path = tmp.path() + QStringLiteral("/MONITOR.INI");
    IniFile ini(path);
    QList<QString> values;
    // first steps by 15 from 0 to 65535, giving 4370 values of 15 units. The & 0xffff wraps the
    // last value: it starts at 0xffff and goes on with 0 to 13. So every value keeps 15 units and
    // all 65536 units appear.
    for (int first = 0; first < 0x10000; first += 15) {
        QString v;
        for (int i = 0; i < 15; ++i)
            v += QChar(char16_t((first + i) & 0xffff));
        values << v;
    }
    // Plain values with blanks and quotes at their ends, which the file would otherwise trim.
    values << QStringLiteral(" abcdefghijklm ") << QStringLiteral("\"abcdefghijklm\"")
           << QStringLiteral("'abcdefghijklm'") << QStringLiteral("#0123456789ABCD");
    QStringList lines{QStringLiteral("[BAZA_X]")};
    for (qsizetype i = 0; i < values.size(); ++i)
        lines << QStringLiteral("K%1=").arg(i) + TKript::zapisVrednosti(values.at(i));
    ini.setLines(lines);
    QString error;
    ASSERT_TRUE(ini.save(&error)) << error.toStdString();

    IniFile reread(path);
    ASSERT_TRUE(reread.load(&error)) << error.toStdString();
    // The lines come back in their order; each value is read as readString reads it.
    const QStringList back = reread.lines();
    // 4370 generated values plus 4 plain ones plus the header make 4375 lines. So no value was
    // split into two lines or lost.
    ASSERT_EQ(back.size(), values.size() + 1);
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QString &line = back.at(i + 1);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        ASSERT_EQ(line.left(eq), QStringLiteral("K%1").arg(i));
        QString enciphered;
        // profileValue trims and unquotes the text the way readString does. branjeVrednosti must
        // then give back exactly the 15 units that were written.
        ASSERT_TRUE(TKript::branjeVrednosti(IniFile::profileValue(line.mid(eq + 1)), enciphered)) << i;
        ASSERT_EQ(enciphered, values.at(i)) << i;
    }
    // The full readString path also returns the written form of the first value unchanged.
    EXPECT_EQ(reread.readString(QStringLiteral("baza_x"), QStringLiteral("K0")), TKript::zapisVrednosti(values.at(0)));
}

TEST(Kript, StoredPasswordsReadBackThroughTheFile)
{
    QTemporaryDir tmp;
    const QString path = tmp.path() + QStringLiteral("/MONITOR.INI");
    const QStringList passwords = {QStringLiteral("a"),  QStringLiteral("ab"), QStringLiteral("x=y;[z]#"),
                                   QStringLiteral("\"quoted\""), QStringLiteral("Ωmega"), QStringLiteral("žabe 15 znakov!"),
                                   QStringLiteral("   "), QStringLiteral("\t\r\n")};
    const QStringList users = {QStringLiteral("VRBA"), QStringLiteral("fa"), QStringLiteral("Luna_Util")};
    // 3 databases times 3 users times 8 passwords give 72 round trips. The two-unit user and the
    // one-unit database are the shortest names the checks accept.
    for (const QString &db : {QStringLiteral("PROD"), QStringLiteral("t"), QStringLiteral("Šola")}) {
        for (const QString &user : users) {
            for (const QString &pw : passwords) {
                // Each round trip uses a new IniFile on the same path, so save overwrites the
                // previous file and the reread sees only this entry.
                IniFile one(path);
                QString error;
                ASSERT_TRUE(TKript::shraniGeslo(one, db, user, {}, pw, &error)) << error.toStdString();
                ASSERT_TRUE(one.save(&error)) << error.toStdString();
                IniFile reread(path);
                ASSERT_TRUE(reread.load(&error)) << error.toStdString();
                QString expected;
                // The expected value mirrors the round-trip rule: each unit is upper-cased, then
                // only trailing blanks are chopped. So "   " reads back empty, while tabs and line
                // breaks stay.
                for (QChar c : pw)
                    expected += c.toUpper();
                while (expected.endsWith(QLatin1Char(' ')))
                    expected.chop(1);
                EXPECT_EQ(TKript::vzemiGeslo(reread, db, user, &error), expected)
                    << db.toStdString() << "/" << user.toStdString() << "/" << pw.toStdString();
            }
        }
    }
}

TEST(Kript, StoringRules)
{
    IniFile ini;
    // "*" stores nothing; an empty password is an empty value.
    ASSERT_TRUE(TKript::shraniGeslo(ini, QStringLiteral("prod"), QStringLiteral("VRBA"), {}, QStringLiteral("*")));
    // "*" leaves the profile with no lines at all, not even a section header.
    EXPECT_TRUE(ini.lines().isEmpty());
    ASSERT_TRUE(TKript::shraniGeslo(ini, QStringLiteral("prod"), QStringLiteral("VRBA"), {}, QString()));
    // The section name is BAZA_ plus the database upper-cased, here from "prod". An empty password
    // writes the key with an empty value, and that value reads back empty.
    EXPECT_EQ(ini.lines(), (QStringList{QStringLiteral("[BAZA_PROD]"), QStringLiteral("VRBA=")}));
    EXPECT_EQ(TKript::vzemiGeslo(ini, QStringLiteral("PROD"), QStringLiteral("VRBA")), QString());

    // A missing user falls back to the current user, then to "*****", and still reads back.
    ASSERT_TRUE(TKript::shraniGeslo(ini, QStringLiteral("PROD"), {}, QStringLiteral("janez"), QStringLiteral("pw1")));
    EXPECT_EQ(TKript::vzemiGeslo(ini, QStringLiteral("PROD"), QStringLiteral("janez")), QStringLiteral("PW1"));
    // With both user arguments empty, the key is "*****".
    ASSERT_TRUE(TKript::shraniGeslo(ini, QStringLiteral("PROD"), {}, {}, QStringLiteral("pw2")));
    EXPECT_EQ(TKript::vzemiGeslo(ini, QStringLiteral("PROD"), QStringLiteral("*****")), QStringLiteral("PW2"));

    // A password longer than 15 characters is refused, not stored cut.
    QString error;
    EXPECT_FALSE(TKript::shraniGeslo(ini, QStringLiteral("PROD"), QStringLiteral("VRBA"), {},
                                     QStringLiteral("sixteen-chars-xx"), &error));
    EXPECT_FALSE(error.isEmpty());
    // The refused 16-unit password leaves the earlier empty entry for the same key in place, so
    // the read still gives an empty string.
    EXPECT_EQ(TKript::vzemiGeslo(ini, QStringLiteral("PROD"), QStringLiteral("VRBA")), QString());

    // The three schema passwords of an installation; "*" skips one.
    IniFile three;
    // The first and third passwords read back under their two keys, upper-cased. The key tied to
    // the skipped "*" is never written.
    ASSERT_TRUE(TKript::shraniGesla(three, QStringLiteral("test"), QStringLiteral("v1"), QStringLiteral("*"),
                                    QStringLiteral("f1")));
    EXPECT_EQ(TKript::vzemiGeslo(three, QStringLiteral("TEST"), QStringLiteral("VRBA")), QStringLiteral("V1"));
    EXPECT_EQ(TKript::vzemiGeslo(three, QStringLiteral("TEST"), QStringLiteral("FAKTUR")), QStringLiteral("F1"));
    EXPECT_FALSE(three.contains(QStringLiteral("BAZA_TEST"), QStringLiteral("LUNA_UTIL")));
}

TEST(Kript, MalformedStoredValuesAreRefused)
{
    // No value here has the 15 units a stored value needs: "short" has 5 and "sixteen-chars-xx"
    // has 16. The two '#' values, of 61 and 60 units, are refused as well.
    const QString cases[] = {
        QStringLiteral("short"),
        QStringLiteral("sixteen-chars-xx"),
        QStringLiteral("#") + QString(60, QLatin1Char('G')),
        QStringLiteral("#") + QString(59, QLatin1Char('0')),
    };
    for (const QString &value : cases) {
        IniFile ini;
        ini.setLines({QStringLiteral("[BAZA_PROD]"), QStringLiteral("VRBA=") + value});
        QString error;
        // A refused entry gives an empty password and an error that names the section.
        EXPECT_EQ(TKript::vzemiGeslo(ini, QStringLiteral("PROD"), QStringLiteral("VRBA"), &error), QString());
        EXPECT_TRUE(error.contains(QStringLiteral("BAZA_PROD"))) << error.toStdString();
    }
    // A stored entry under a one-character user cannot be deciphered and is refused as well.
    IniFile ini;
    // This value has the right length; only the user name is too short to decipher under.
    ini.setLines({QStringLiteral("[BAZA_PROD]"), QStringLiteral("V=") + QString(15, QLatin1Char('a'))});
    QString error;
    EXPECT_EQ(TKript::vzemiGeslo(ini, QStringLiteral("PROD"), QStringLiteral("V"), &error), QString());
    EXPECT_FALSE(error.isEmpty());
}

TEST(Kript, ConstantsComeFromTheSettings)
{
    IniFile ini;
    ASSERT_TRUE(TKript::shraniGeslo(ini, QStringLiteral("PROD"), QStringLiteral("VRBA"), {}, QStringLiteral("pw")));
    // Kept so the test can show that new constants change what the same password is stored as.
    const QString withDefaults = ini.readString(QStringLiteral("BAZA_PROD"), QStringLiteral("VRBA"));

    // The quotes keep the trailing blank, so once readString removes them FIKSNI_TEKST is the 15
    // units "abcdefghijklmn ".
    ASSERT_TRUE(ini.writeString(QStringLiteral("KRIPT"), QStringLiteral("FIKSNI_TEKST"), QStringLiteral("\"abcdefghijklmn \"")));
    // ODMIKI holds 15 comma-separated integers and allows negatives; the eleventh, odmiki[10], is
    // -1.
    ASSERT_TRUE(ini.writeString(QStringLiteral("KRIPT"), QStringLiteral("ODMIKI"),
                                QStringLiteral("1,2,3,4,5,6,7,8,9,10,-1,-2,-3,-4,-5")));
    KriptKonstante k;
    ASSERT_TRUE(KriptKonstante::izNastavitev(ini, k));
    EXPECT_EQ(k.fiksniTekst, QStringLiteral("abcdefghijklmn "));
    EXPECT_EQ(k.odmiki[10], -1);
    // The old entry no longer deciphers to the password; a new one does.
    EXPECT_NE(TKript::vzemiGeslo(ini, QStringLiteral("PROD"), QStringLiteral("VRBA")), QStringLiteral("PW"));
    ASSERT_TRUE(TKript::shraniGeslo(ini, QStringLiteral("PROD"), QStringLiteral("VRBA"), {}, QStringLiteral("pw")));
    EXPECT_NE(ini.readString(QStringLiteral("BAZA_PROD"), QStringLiteral("VRBA")), withDefaults);
    EXPECT_EQ(TKript::vzemiGeslo(ini, QStringLiteral("PROD"), QStringLiteral("VRBA")), QStringLiteral("PW"));

    // Each bad setting goes into an otherwise empty profile: a FIKSNI_TEKST of 9 units, only 3
    // offsets, a non-number among 15, and an offset of 1000. Each must fail and fill the error.
    const std::pair<const char *, const char *> malformed[] = {
        {"FIKSNI_TEKST", "too short"},
        {"ODMIKI", "1,2,3"},
        {"ODMIKI", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,x"},
        {"ODMIKI", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,1000"},
    };
    for (const auto &[key, value] : malformed) {
        IniFile bad;
        ASSERT_TRUE(bad.writeString(QStringLiteral("KRIPT"), QLatin1String(key), QLatin1String(value)));
        KriptKonstante out;
        QString error;
        EXPECT_FALSE(KriptKonstante::izNastavitev(bad, out, &error)) << value;
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(Kript, ConnectPasswordResolution)
{
    IniFile ini;
    ASSERT_TRUE(TKript::shraniGeslo(ini, QStringLiteral("PROD"), QStringLiteral("VRBA"), {}, QStringLiteral("stored")));
    ASSERT_TRUE(ini.writeString(QStringLiteral("VGRAJENA_GESLA"), QStringLiteral("3"), QStringLiteral("BUILTIN3")));
    // pautoG is the value connectGeslo returns. password is what remains in the in-out argument,
    // where "previous" means untouched.
    struct Case {
        const char *db, *user, *word;
        bool pautoG;
        const char *password;  // after the call; "previous" when unchanged
    } cases[] = {
        {"PROD", "VRBA", "typed", true, "typed"},
        {"PROD", "VRBA", "3", true, "STORED"},     // a stored password comes before the codes
        {"PROD", "VRBA", "", true, "STORED"},
        {"TEST", "VRBA", "3", true, "BUILTIN3"},
        {"TEST", "VRBA", "2", false, "previous"},  // code without a password in the settings
        {"TEST", "VRBA", "9", false, "previous"},
        {"TEST", "VRBA", "", false, "previous"},
    };
    // The cases fix the order. A word other than the codes tried is taken as typed. Otherwise a
    // stored entry for the database and user wins, upper-cased by deciphering. Otherwise a code
    // with a [VGRAJENA_GESLA] entry gives that entry. When none applies, the call returns false
    // and keeps the previous password.
    for (const Case &c : cases) {
        QString password = QStringLiteral("previous");
        EXPECT_EQ(connectGeslo(ini, QLatin1String(c.db), QLatin1String(c.user), password, QLatin1String(c.word)), c.pautoG)
            << c.db << "/" << c.word;
        EXPECT_EQ(password, QLatin1String(c.password)) << c.db << "/" << c.word;
    }
    // An empty profile gives an empty string for code "1".
    EXPECT_EQ(vgrajenoGeslo(IniFile(), QStringLiteral("1")), QString());  // nothing built into the code
}

}  // namespace
