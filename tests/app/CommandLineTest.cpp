/*
 * Checks the command-line parsing helpers: splitting a line into a command word and three more
 * words, the length limits it reports, database placeholders, tagged lines filtered by an include
 * list, REFRESH and PREPARE item lists with their filters, start parameters, SQL statement quotes
 * and the item-name check. Each test runs table-driven cases through one function and compares
 * every field, with SCOPED_TRACE or a streamed message naming the failing input.
 */
#include "runtime/CommandLine.h"
#include "TestSupport.h"

using namespace zvt;

namespace {

// The expected command word and words 2 to 4 for one input line; an empty string means the word
// stays empty.
struct ParseCase {
    const char *line;
    const char *ukaz, *beseda2, *beseda3, *beseda4;
};

TEST(CommandLine, SplitsLinesIntoWords)
{
    // Words are upper-cased and split at blanks. When the command word is a fragment of
    // "PREPARE,REFRESH,SQL", the trimmed rest keeps its case as word 2. The cases pin down double
    // blanks exactly: after the command word they give an empty word 2, before word 3 they vanish,
    // before word 4 they end the words.
    const ParseCase cases[] = {
        {"CONNECT vrba secret prod", "CONNECT", "VRBA", "SECRET", "PROD"},  // the password is upper-cased too
        {"connect vrba", "CONNECT", "VRBA", "", ""},
        {"CONNECT  vrba secret prod", "CONNECT", "", "VRBA", "SECRET"},     // two blanks: an empty word
        {"CONNECT vrba  secret prod", "CONNECT", "VRBA", "SECRET", "PROD"}, // leading blanks before word 3 go
        {"CONNECT vrba secret  prod", "CONNECT", "VRBA", "SECRET", ""},
        {"CONNECT a b c d e", "CONNECT", "A", "B", "C"},                    // words after the fourth are not read
        {"LARGERB off", "LARGERB", "OFF", "", ""},
        {"REFRESH SKS, Tab1 ,x", "REFRESH", "SKS, Tab1 ,x", "", ""},        // the rest in its own case
        {"prepare  T1 \"a = 'x', b\"  ", "PREPARE", "T1 \"a = 'x', b\"", "", ""},
        {"SQL 'delete from t'", "SQL", "'delete from t'", "", ""},
        {"SQ rest Of line", "SQ", "rest Of line", "", ""},                  // any fragment of "PREPARE,REFRESH,SQL"
        {", a b", ",", "a b", "", ""},
        {"REPLIKACIJA", "REPLIKACIJA", "", "", ""},
        {"CONNECT vrba secret prod\r", "CONNECT", "VRBA", "SECRET", "PROD"}, // no CR reaches a word
        {"SQL 'x'\r", "SQL", "'x'", "", ""},
        {"", "", "", "", ""},
        // A leading blank gives an empty command word; an empty word is not a fragment of
        // "PREPARE,REFRESH,SQL", so the rest is split into words.
        {" REFRESH sks x", "", "REFRESH", "SKS", "X"},
    };
    // Besides the words, no case here may be reported as too long.
    for (const ParseCase &c : cases) {
        const RazclenjenaVrstica r = razcleniVrstico(QString::fromUtf8(c.line));
        SCOPED_TRACE(c.line);
        EXPECT_EQ(r.ukaz, QString::fromUtf8(c.ukaz));
        EXPECT_EQ(r.beseda2, QString::fromUtf8(c.beseda2));
        EXPECT_EQ(r.beseda3, QString::fromUtf8(c.beseda3));
        EXPECT_EQ(r.beseda4, QString::fromUtf8(c.beseda4));
        EXPECT_FALSE(r.predolga);
    }
}

// Limits shown by the cases: the rest after the command word may hold 500 characters but not 501,
// and trailing blanks beyond 500 do not count; word 4 may hold 99 characters but not 100; text
// after word 4 is never measured.
TEST(CommandLine, LineBeyondTheParserLimitsIsReportedNotCut)
{
    struct Case {
        const char *what;
        QString line;
        bool predolga;
    } cases[] = {
        {"rest of 500 after the command word", QStringLiteral("SQL ") + QString(500, QLatin1Char('x')), false},
        {"rest of 501", QStringLiteral("SQL ") + QString(501, QLatin1Char('x')), true},
        {"blanks past 500 only", QStringLiteral("SQL ") + QString(498, QLatin1Char('x')) + QString(10, QLatin1Char(' ')), false},
        {"word 4 within 100", QStringLiteral("CONNECT a b ") + QString(99, QLatin1Char('d')), false},
        {"word 4 past 100", QStringLiteral("CONNECT a b ") + QString(100, QLatin1Char('d')), true},
        {"text after word 4 past 100", QStringLiteral("CONNECT a b c ") + QString(200, QLatin1Char('z')), false},
        {"word 2 past 500", QStringLiteral("CONNECT ") + QString(600, QLatin1Char('u')), true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(razcleniVrstico(c.line).predolga, c.predolga) << c.what;
}

TEST(CommandLine, DatabasePlaceholders)
{
    // Exactly "XXXXXS" gives the source name, "XXXXXD" or "XXXXX" the target name, and "XXXXXSS"
    // the target too; an empty source gives empty. Shorter or other names pass unchanged.
    const QString src = QStringLiteral("SRC");
    const QString dst = QStringLiteral("DST");
    EXPECT_EQ(nadomestiBazo(QStringLiteral("XXXXXS"), src, dst), src);
    EXPECT_EQ(nadomestiBazo(QStringLiteral("XXXXXD"), src, dst), dst);
    EXPECT_EQ(nadomestiBazo(QStringLiteral("XXXXX"), src, dst), dst);
    EXPECT_EQ(nadomestiBazo(QStringLiteral("XXXXXSS"), src, dst), dst);
    EXPECT_EQ(nadomestiBazo(QStringLiteral("XXXXXS"), QString(), dst), QString());  // "NULL" parameter: empty
    EXPECT_EQ(nadomestiBazo(QStringLiteral("XXXX"), src, dst), QStringLiteral("XXXX"));
    EXPECT_EQ(nadomestiBazo(QStringLiteral("PROD"), src, dst), QStringLiteral("PROD"));
}

// A /TAG_ line runs only when its tag is a case-sensitive substring of the include list; the tag
// is then dropped and the rest parsed. "ALL" runs it unparsed; an underscore past position 12
// makes the tag "XXX". Lines starting with # or a blank, and empty lines, never run.
TEST(CommandLine, TaggedLinesAndTheIncludeList)
{
    struct Case {
        const char *line, *include;
        bool izvedi;
        const char *ukaz, *beseda2, *beseda3;
    } cases[] = {
        {"/AB_REFRESH SKS", "AB", true, "REFRESH", "SKS", ""},
        {"/AB_REFRESH sks,t /srv/zvt", "XY,AB", true, "REFRESH", "SKS,T", "/SRV/ZVT"},  // split into words
        {"/AB_REFRESH SKS", "CDE", false, "", "", ""},
        {"/AB_REFRESH SKS", "", false, "", "", ""},
        {"/AB_REFRESH SKS", "ab", false, "", "", ""},                 // the tag test is case-sensitive
        {"/AB_REFRESH SKS", "xABx", true, "REFRESH", "SKS", ""},      // plain substring test
        {"/AB_REFRESH SKS", "ALL", true, "/AB_REFRESH", "SKS", ""},   // "ALL": parsed unchanged, no command
        {"/AB_REFRESH SKS", "ALLX", false, "", "", ""},
        {"/_REFRESH SKS", "_", false, "", "", ""},                   // empty tag never matches
        {"/ABCDEFGHIJ_REFRESH SKS", "ABCDEFGHIJ", true, "REFRESH", "SKS", ""},  // "_" at position 12
        {"/ABCDEFGHIJK_REFRESH SKS", "ABCDEFGHIJK", false, "", "", ""},        // past 12: the tag is "XXX"
        {"/ABCDEFGHIJK_REFRESH SKS", "XXX", true, "REFRESH", "SKS", ""},
        {"/NOUNDERSCORE", "XXX", true, "/NOUNDERSCORE", "", ""},
        {"# REFRESH SKS", "ALL", false, "", "", ""},
        {" REFRESH SKS", "", false, "", "", ""},
        {"", "", false, "", "", ""},
        {"REFRESH SKS", "", true, "REFRESH", "SKS", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.line) + " | " + c.include);
        const UkaznaVrstica u = razvrstiVrstico(QString::fromUtf8(c.line), QString::fromUtf8(c.include));
        EXPECT_EQ(u.izvedi, c.izvedi);
        EXPECT_EQ(u.ukaz, QString::fromUtf8(c.ukaz));
        // Words are compared only for lines that run; a line that does not run must still report
        // an empty command word.
        if (u.izvedi) {
            EXPECT_EQ(u.besede.beseda2, QString::fromUtf8(c.beseda2));
            EXPECT_EQ(u.besede.beseda3, QString::fromUtf8(c.beseda3));
        }
    }
}

// Lists split at commas; items are trimmed, empty items dropped and case kept. With prepare set,
// commas never split, so a quoted filter stays in one item.
TEST(CommandLine, RefreshAndPrepareLists)
{
    struct Case {
        const char *list;
        bool prepare;
        QStringList items;
    } cases[] = {
        {"SKS,T", false, {QStringLiteral("SKS"), QStringLiteral("T")}},
        {"SKS , T,", false, {QStringLiteral("SKS"), QStringLiteral("T")}},
        {"SKS,,T", false, {QStringLiteral("SKS"), QStringLiteral("T")}},
        {"sks", false, {QStringLiteral("sks")}},                           // items keep their case
        {"T1 \"a = 1, b = 2\"", true, {QStringLiteral("T1 \"a = 1, b = 2\"")}},  // never split at commas
        {"T1 \"a = 1, b = 2\"", false, {QStringLiteral("T1 \"a = 1"), QStringLiteral("b = 2\"")}},
        {"", false, {}},
    };
    for (const Case &c : cases) {
        const SeznamPostavk s = razdeliSeznam(QString::fromUtf8(c.list), c.prepare);
        EXPECT_EQ(s.postavke, c.items) << c.list;
        EXPECT_FALSE(s.predolg) << c.list;
    }

    // After an item at most 100 characters of the list may remain; more is refused whole.
    const QString hundred = QStringLiteral("A,") + QString(99, QLatin1Char('b'));  // "b...b," remains: 100
    EXPECT_EQ(razdeliSeznam(hundred, false).postavke, (QStringList{QStringLiteral("A"), QString(99, QLatin1Char('b'))}));
    // One more character pushes what remains after the first item past the limit, so the whole
    // list is refused and no item is returned.
    const SeznamPostavk tooLong = razdeliSeznam(hundred + QLatin1Char('c'), false);
    EXPECT_TRUE(tooLong.predolg);
    EXPECT_TRUE(tooLong.postavke.isEmpty());
}

// The table is the trimmed text before the first quote and the filter the trimmed text inside the
// first pair of quotes; anything after the closing quote is ignored. Without a closing quote the
// rest is the filter and filterNotClosed is set.
TEST(CommandLine, PrepareItemWithFilter)
{
    struct Case {
        const char *item, *tabela, *filter;
        bool notClosed;
    } cases[] = {
        {"VRBA.KA000HED", "VRBA.KA000HED", "", false},
        {" T1 \" a = 'x', b > 2 \" ", "T1", "a = 'x', b > 2", false},
        {"T1 \"a\" trailing \"b\"", "T1", "a", false},
        {"T1 \"a = 1", "T1", "a = 1", true},
    };
    for (const Case &c : cases) {
        const PostavkaPriprave p = razdeliPostavkoPriprave(QString::fromUtf8(c.item));
        EXPECT_EQ(p.tabela, QString::fromUtf8(c.tabela)) << c.item;
        EXPECT_EQ(p.filter, QString::fromUtf8(c.filter)) << c.item;
        EXPECT_EQ(p.filterNotClosed, c.notClosed) << c.item;
    }
}

// A leading @ marks a command file name, returned whole without the @; without it the result is
// empty. enaUkaznaVrstica joins its four parts with single blanks, so empty parts leave trailing
// blanks that the parser then ignores.
TEST(CommandLine, StartParameters)
{
    const QString longName = QStringLiteral("/srv/zvt/ukazi/") + QString(60, QLatin1Char('u')) + QStringLiteral(".txt");
    EXPECT_EQ(imeUkazneDatoteke(QLatin1Char('@') + longName), longName);  // read whole, never cut to 50
    EXPECT_EQ(imeUkazneDatoteke(QStringLiteral("@MU_list.txt")), QStringLiteral("MU_list.txt"));
    EXPECT_EQ(imeUkazneDatoteke(QStringLiteral("REFRESH")), QString());
    const QString line = enaUkaznaVrstica(QStringLiteral("REFRESH"), QStringLiteral("SKS"), QString(), QString());
    EXPECT_EQ(line, QStringLiteral("REFRESH SKS  "));
    EXPECT_EQ(razcleniVrstico(line).beseda2, QStringLiteral("SKS"));
}

// Only the first and last characters are dropped; doubled quotes inside stay doubled, and a lone
// quote or an empty pair gives an empty statement.
TEST(CommandLine, SqlStatementLosesItsEnclosingQuotes)
{
    EXPECT_EQ(stavekSql(QStringLiteral("'update t set a = ''x'''")), QStringLiteral("update t set a = ''x''"));
    EXPECT_EQ(stavekSql(QStringLiteral("''")), QString());
    EXPECT_EQ(stavekSql(QStringLiteral("'")), QString());
}

// A plain item is trimmed and non-empty, is neither . nor .., and holds no slash or backslash;
// dots inside a name such as VRBA.KA061GRP are allowed.
TEST(CommandLine, ItemsNameFilesInsideTheTransferDirectory)
{
    struct Case {
        const char *item;
        bool plain;
    } cases[] = {
        {"SKS", true},          {"VRBA.KA061GRP", true}, {" T1 ", true},      {"../../x", false},
        {"..\\..\\x", false},   {"/etc/passwd", false},  {"sub/T1", false},   {"..", false},
        {".", false},           {"", false},             {"T1\\", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isPlainItemName(QString::fromUtf8(c.item)), c.plain) << c.item;
    // A PREPARE filter may hold a slash; its table name is what is checked.
    EXPECT_TRUE(isPlainItemName(razdeliPostavkoPriprave(QStringLiteral("T1 \"a/2 > 1\"")).tabela));
}

}  // namespace
