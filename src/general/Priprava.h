// Preparation of general tables: the rows of a table described by a structure file go into
// that table's DBF file in the transfer directory. Also the creation of DBF files, from a
// structure and from the dictionary for a whole table.
#pragma once

#include "LongTextStore.h"
#include "TransferRegistry.h"
#include "XBase.h"

#include <QList>
#include <QString>

namespace zvt {

class ZvtRun;
class SplosniPrenos;
struct SplosnaStruktura;

// One DBF field to create.
struct tipDBFStruktura {
    QString polje;
    QString tip;  // DBF type letter
    int dolzina = 0;
    int decimalk = 0;
};

// The DBF field of an Oracle column (`prirediTip`): numbers C with one place more when they
// have decimals, DATE C(19), LONG/CLOB/BLOB M(10), everything else C of its length.
tipDBFStruktura prirediTip(const QString &ime, const QString &tip, int dolzina, int decimalk);

// Creates the empty DBF `path` with the fields; on failure shows "Neuspešno kreiranje
// tabele:" and the path, and gives false. A field name longer than a DBF field name, more
// fields than a DBF table holds, or a record wider than a DBF record are refused the same way.
bool CreateDBFFromStructure(ZvtRun &run, const QString &path, const QList<tipDBFStruktura> &entries);

// Creates "<transfer dir><tabela>.DBF" for the whole table `upor`.`tabela` from the
// dictionary: POPRAVI C(1) first, then every column; PR908CXR gets CODE_055 C(10) last.
bool generirajDBF(ZvtRun &run, const QString &upor, const QString &tabela);

// The DBF fields a structure describes (POPRAVI first unless `detail`), as the structure
// editors create them.
QList<tipDBFStruktura> poljaStrukture(const SplosnaStruktura &opis, bool detail);

// With `detail` and a "." in the last component of `name`: `name` up to and including that
// dot; otherwise `name` unchanged.
QString TransferDBFName(const QString &name, bool detail);

// The DBF field kind of a column type for the long-text store: MEMO, CLOB and LONG keep
// their texts as memos, VARCHAR2 as characters, anything else is not stored.
dbf::TFieldType LongTextFieldType(const QString &type);
LongTextField vrstaDolgegaBesedila(const QString &type);

// The key under which a column's long text is kept: the table as the structure file writes
// it, the column, and the row's key values.
QString kljucDolgegaBesedila(const SplosnaStruktura &opis, const QString &stolpec, const QStringList &vrednostiKljuca);

// Runs the preparation for the structure in `prenos.opis`, the structure file and filter of
// the preparation page.
TransferResult PrepareGeneralTable(ZvtRun &run, SplosniPrenos &prenos);

}  // namespace zvt
