// Schema substitution of SQL texts.
//
// Every SQL text of the transfers names its tables with the schema prefixes "VRBA." and
// "FAKTUR.". One database may hold several installations, each with its own application
// and billing schema; before a statement is prepared, the prefixes are replaced by the
// schemas of the installation being served.
#pragma once

#include <QString>

namespace zvt {

// Replaces "VRBA." by `userAsVrba` + "." and then "FAKTUR." by `userAsFaktur` + "." (found
// without regard to case). A prefix is replaced only where it follows one of
// "*", ".", " ", "(", "=", ",", "<", ">": at the very start of the text, after a line
// break, a tab or a letter, it stays as written. With a mode other than "SQL" the
// patterns end in a blank instead of the point.
QString zamenjave(const QString &niz, const QString &tip, const QString &userAsVrba, const QString &userAsFaktur);

}  // namespace zvt
