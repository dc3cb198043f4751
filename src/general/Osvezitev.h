// Refresh of general tables: the rows of a DBF file prepared at another installation go into
// the table its structure file describes. Each row is looked up by its key; a new row is
// inserted (with a fresh number when the structure names a numbered column), an existing one
// is compared column by column and updated where it differs. Columns that hold a master
// table's local key travel as that key at the source and are translated through the master's
// DBF file and the master table here.
#pragma once

#include "TransferRegistry.h"
#include "XBase.h"

#include <QString>
#include <QVariant>

class TOracleStatement;

namespace zvt {

class ZvtRun;
class SplosniPrenos;
struct SplosnaStruktura;

// Blanks appended to a value of a fixed-width (CHAR) key up to `length`; values of VARCHAR
// types are returned as they are.
QString PadCharKey(const QString &value, int length, const QString &type);

// Declares bind variable `name` by the column type; an unknown type shows "NAPAČEN TIP : "
// and the type and declares a string.
void DeclareColumnVariable(ZvtRun &run, TOracleStatement &statement, const QString &name, const QString &type);

// The value the current DBF record gives column `name`: numbers as numbers (empty is Null),
// DATE as its text, texts whole (long texts from the long-text store, keyed by the row's key
// values `kljuc`), padded with `pad`. Throws NapakaVrstice for a value it cannot use.
QVariant vrednostStolpca(ZvtRun &run, const SplosnaStruktura &opis, dbf::TXBase &table, const QString &name,
                         const QStringList &kljuc, bool pad, int length, const QString &type);

// Sets bind variable `name` of `statement` to vrednostStolpca.
void SetColumnVariable(ZvtRun &run, const SplosnaStruktura &opis, TOracleStatement &statement, dbf::TXBase &table,
                       const QString &name, const QStringList &kljuc, bool pad, int length, const QString &type);

// Runs the refresh for the description and the structure file of the refresh page.
TransferResult RefreshGeneralTable(ZvtRun &run, SplosniPrenos &prenos);

}  // namespace zvt
