// What every transfer family does with its DBF files: open a transfer file in the transfer
// directory, read a field as text and write text into a field, and hand a field to a
// statement variable.
//
// DBF values are Windows-1250 bytes; the program works in Unicode. The conversion lives here
// so that every family reports a value it cannot convert or that does not fit its field for
// the row it belongs to, and never cuts or replaces a character silently.
#pragma once

#include "XBase.h"

#include <QString>

#include <stdexcept>

class TOracleStatement;

namespace zvt {

class ZvtRun;

// A value of one row that cannot be read or written as it stands. The message names the
// field (and the file where it helps); the caller reports it for its row and goes on.
class NapakaVrstice : public std::runtime_error {
public:
    explicit NapakaVrstice(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &sporocilo() const { return m_message; }

private:
    QString m_message;
};

// Closes `table`, names it `name` in the transfer directory (`currSaveDir`) and opens it.
// A file that cannot be opened shows "NE MOREM ODPRETI tabele: " and the name; a search
// field that the table does not have shows "NE MOREM KREIRATI indeksa: ", the name, " (",
// the field and ")". Both give false. The file is found without regard to the case of
// its name.
bool OpenTransferDBF(ZvtRun &run, dbf::TXBase &table, const QString &name, const QString &searchField);

// The text of field `name` in the current record (trailing blanks removed), decoded from
// the transfer files' code page. A field the table does not have reads as empty text.
// Throws NapakaVrstice for a byte the code page does not define.
QString poljeDBF(dbf::TXBase &table, const QString &name);

// Writes `value` into field `name` of the current record. Throws NapakaVrstice when the
// table has no such field, when a character cannot be written in the code page, or when the
// value is longer than the field: nothing is cut.
void zapisiPoljeDBF(dbf::TXBase &table, const QString &name, const QString &value);

// The encoded length of `value` in the transfer files' code page, or -1 when a character
// cannot be encoded.
qsizetype dolzinaVDBF(const QString &value);

// Binds field `name` of the current record to the statement variable of the same name:
// its text when not empty, otherwise Null.
void SetVariableFromDBF(TOracleStatement &query, dbf::TXBase &table, const QString &name);

}  // namespace zvt
