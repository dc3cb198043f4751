// What every transfer does with its DBF files: open a transfer file in the transfer directory,
// check before the first row that it has every field the transfer reads, read a field as text,
// write text into a field, and hand a field to a statement variable.
//
// DBF values are Windows-1250 bytes; the program works in Unicode. The conversion lives here so
// that every family reports a value it cannot convert or that does not fit its field for the row
// it belongs to, and never cuts or replaces a character silently.
#pragma once

#include "dbf/XBase.h"
#include "runtime/LongTextStore.h"

#include <QList>
#include <QString>

#include <stdexcept>

class TOracleStatement;

namespace zvt::transfer {

class TransferContext;

// A value of one row that cannot be read or written as it stands. The message names the field
// (and the file where it helps); the caller reports it for its row and goes on.
class RowError : public std::runtime_error {
public:
    explicit RowError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// The path of transfer file `name` in `dir`, found without regard to the case of its name; the
// extension ".DBF" is added when the name has none.
QString transferFilePath(const QString &dir, const QString &name);

// Closes `table`, names it `name` in `dir` (the transfer directory when empty) and opens it. A
// file that cannot be opened shows "NE MOREM ODPRETI tabele: " and the name; a search field
// that the table does not have shows "NE MOREM KREIRATI indeksa: ", the name, " (", the field
// and ")". Both give false.
bool OpenTransferDBF(TransferContext &ctx, dbf::TXBase &table, const QString &name, const QString &searchField,
                     const QString &dir = QString());

// What a transfer reads of one field: text (C), or a number it can read as text (N or C).
enum class FieldUse { Text, Number };
struct RequiredField {
    QString name;
    FieldUse use = FieldUse::Text;
};

// Checks before the first row that `table` has every field, of a kind whose raw text the
// transfer can read: C for text and numbers, N for numbers, and M when no memo file (.DBT)
// stands beside the table (the transfers keep long texts in the long-text store and only its
// marker in the field). A D field, or a memo field of a file with a .DBT, is refused. Gives
// an empty text, or a message naming the file and the first field that is missing or unfit.
QString checkFields(dbf::TXBase &table, const QList<RequiredField> &fields);

// The file name of an open table, for messages.
QString tableFileName(const dbf::TXBase &table);

// The text of field `name` in the current record (trailing blanks removed), decoded from the
// transfer files' code page. A field the table does not have reads as empty text. Throws
// RowError for a byte the code page does not define.
QString dbfText(dbf::TXBase &table, const QString &name);
// The same for field number `fieldNo` (1-based), looked up once per run with
// GetFieldNumberFromName; 0 (no such field) reads by `name` as above. `name` names the field
// in the error.
QString dbfText(dbf::TXBase &table, int fieldNo, const QString &name);

// What field `column` stands for, given its text `fieldText`: the text itself, or the long text
// its marker stands for in the long-text store under `storeKey` (LongTextStore::PreberiLongText).
// A text the store cannot give is the row's error (RowError), naming the column.
QString longTextOf(TransferContext &ctx, const QString &storeKey, const QString &column, const QString &fieldText,
                   LongTextField kind);

// Writes `value` into field `name` of the current record. Throws RowError when the table has no
// such field, when a character cannot be written in the code page, or when the value is longer
// than the field: nothing is cut.
void writeDbfText(dbf::TXBase &table, const QString &name, const QString &value);

// The encoded length of `value` in the transfer files' code page, or -1 when a character
// cannot be encoded.
qsizetype encodedLength(const QString &value);

// Binds field `name` of the current record to the statement variable of the same name: its
// text when not empty, otherwise Null.
void SetVariableFromDBF(TOracleStatement &query, dbf::TXBase &table, const QString &name);

}  // namespace zvt::transfer
