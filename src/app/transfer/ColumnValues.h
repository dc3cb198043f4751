// Column values as the transfers carry them: the kind of a column's type, CHAR padding, numbers
// read from DBF text, and statement variables declared and bound by a column's type.
#pragma once

#include "runtime/LongTextStore.h"
#include "oracle/OracleTypes.h"
#include "dbf/XBase.h"

#include <QString>
#include <QVariant>

class TOracleStatement;

namespace zvt::transfer {

class TransferContext;

// True when the type names a number (NUMBER, INTEGER).
bool isNumberType(const QString &type);
// True when the type names text held in the row's own column (CHAR, VARCHAR2).
bool isCharType(const QString &type);
// MEMO and CLOB columns get their text written whole after the row (RETURNING ... INTO).
bool isClobType(const QString &type);

// Blanks appended to a value of a fixed-width (CHAR) key up to `length`; values of VARCHAR
// types are returned as they are. A shorter bind never matches a CHAR key, and a row whose key
// is not found would be inserted again on every refresh.
QString PadCharKey(const QString &value, int length, const QString &type);

// The bind type of a column type; an unknown type shows "NAPAČEN TIP : " and the type and
// gives a string.
TOracleType bindType(TransferContext &ctx, const QString &type);
// Declares bind variable `name` by the column type (bindType).
void DeclareColumnVariable(TransferContext &ctx, TOracleStatement &statement, const QString &name, const QString &type);

// The value of a number read from a DBF text for a column of `type`: Null when blank, an
// integer for INTEGER, the text with a decimal point for NUMBER (the layer converts the text,
// without a detour through binary fractions). Throws RowError naming `column` otherwise.
QVariant numberValue(const QString &text, const QString &type, const QString &column);

// The DBF field kind of a column type for the long-text store: MEMO, CLOB and LONG keep their
// texts as memos, VARCHAR2 as characters, anything else is not stored.
dbf::TFieldType LongTextFieldType(const QString &type);
LongTextField longTextKind(const QString &type);

// `s` without its trailing blanks.
QString trimRight(QString s);

}  // namespace zvt::transfer
