// The words of a command line and the rules that decide which lines of a command file run.
//
// A command file holds one command per line: a command word and up to three words after
// it (CONNECT user password database), or a command word and the rest of the line
// (PREPARE, REFRESH, SQL). Lines may be tagged ("/AB_REFRESH SKS") so one file can serve
// several sites, each started with its own include list. These are pure functions; the
// interpreter that runs the commands is built on them.
#pragma once

#include <QString>
#include <QStringList>

namespace zvt {

// The words of one command line.
struct RazclenjenaVrstica {
    QString ukaz;     // the command word, upper-cased
    QString beseda2;  // for PREPARE, REFRESH and SQL the rest of the line in its own case
    QString beseda3;
    QString beseda4;
    // The line exceeds what the parser takes (500 characters after the command word, 100
    // after word 3) and cutting it would change its words. Such a line must be reported and
    // not executed: run cut it would do something the file does not say.
    bool predolga = false;
};

constexpr qsizetype MaxRestLength = 500;
constexpr qsizetype MaxTailLength = 100;

// Splits a line into the command word and words 2, 3 and 4. Words are separated by single
// blanks (two blanks in a row give an empty word) and upper-cased; a command word found
// within "PREPARE,REFRESH,SQL" takes the rest of the line, trimmed and in its own case, as
// word 2. CR and LF characters never reach a word.
RazclenjenaVrstica razcleniVrstico(const QString &vrstica);

// A database name beginning with "XXXXX" is a placeholder: exactly "XXXXXS" stands for the
// source database, any other such name for the destination; other names stay as they are.
QString nadomestiBazo(const QString &baza, const QString &sourceBase, const QString &destBase);

// How the interpreter treats one line of the command list.
struct UkaznaVrstica {
    bool izvedi = false;     // false: a comment, an empty line, a skipped tagged line
    QString ukaz;            // the command word to run (for tagged lines without the tag)
    RazclenjenaVrstica besede;
};

// Classifies a line: "#" lines are comments; with an include list other than exactly "ALL"
// a "/" line is tagged ("/", a tag of 1 to 10 characters, "_", the command) and runs only
// when its tag occurs within the include list (case-sensitive); every other line is parsed
// as it is. Lines beginning with a blank and empty lines give an empty command.
UkaznaVrstica razvrstiVrstico(const QString &vrstica, const QString &currInclude);

// The tag of a tagged line: the text between "/" and the first "_" when that "_" stands at
// position 3 to 12, otherwise "XXX"; a "_" at position 2 gives an empty tag.
QString oznakaVrstice(const QString &vrstica);

// True when the tag selects the line: a non-empty tag that occurs within the include list.
bool oznakaVkljucena(const QString &oznaka, const QString &currInclude);

// The items of a REFRESH or PREPARE list, split at commas and trimmed, empty items left
// out. For PREPARE a list that holds a double quote is one item (its filter may hold
// commas). `predolg` is set when the list is longer than the parser takes (after an item
// more than 100 characters remain); such a list must be reported and not run.
struct SeznamPostavk {
    QStringList postavke;
    bool predolg = false;
};
SeznamPostavk razdeliSeznam(const QString &seznam, bool prepare);

// A PREPARE item "TABLE" or "TABLE "filter"": the table name before the first double quote
// and the filter between the first and the second, both trimmed.
struct PostavkaPriprave {
    QString tabela;
    QString filter;
    bool filterNotClosed = false;  // the filter lacks its closing double quote
};
PostavkaPriprave razdeliPostavkoPriprave(const QString &postavka);

// Whether a REFRESH or PREPARE item names a file inside the transfer directory: a name
// without a path separator ('/' or '\\') that is not "." or "..". For a PREPARE item only its
// table name (razdeliPostavkoPriprave) is checked; the filter may hold any character.
bool isPlainItemName(const QString &item);

// The command file named by parameter 1 ("@" and the name, "@MU_..." included): the name
// after the "@", whole. It is never cut to 50 characters, which would open another file.
QString imeUkazneDatoteke(const QString &runParamType);

// The one command line of a start with parameters that do not name a command file:
// parameters 1 to 4 joined by blanks.
QString enaUkaznaVrstica(const QString &runParamType, const QString &runParamvalue1, const QString &runParamvalue2,
                         const QString &runParamvalue3);

// The statement of an SQL line: word 2 without its first and last character (the quotes
// that enclose it).
QString stavekSql(const QString &beseda2);

}  // namespace zvt
