// Preparation of general tables: the rows of a table described by a structure file go into
// that table's DBF file in the transfer directory. Also the DBF fields a structure describes,
// as the structure editors and `zvt-dbf create --structure` create them.
#pragma once

#include "transfer/DbfCreation.h"
#include "transfer/TransferRegistry.h"

#include <QList>
#include <QString>

#include <functional>

namespace zvt {

struct SplosnaStruktura;

namespace transfer {
class TransferContext;
}

// The DBF fields a structure describes (POPRAVI first unless `detail`).
QList<transfer::tipDBFStruktura> poljaStrukture(const SplosnaStruktura &opis, bool detail);

// The DBF fields of structure file `path` (".mst": a master structure, without POPRAVI), read
// without a database: the structure's own column list, no dictionary check, no schema
// substitution. False with `error` naming the file and line.
bool poljaStruktureIzDatoteke(const QString &path, QList<transfer::tipDBFStruktura> &polja, QString *error);

// The transfer file of structure file `path`: its name without the extension (for a master
// structure, `detail`, up to the first dot of the name) with ".DBF", as the preparation writes it.
QString dbfStrukture(const QString &path, bool detail);
// True for a master structure's file name (".mst").
bool jeMasterStruktura(const QString &path);

// The key under which a column's long text is kept: the table as the structure file writes
// it, the column, and the row's key values.
QString kljucDolgegaBesedila(const SplosnaStruktura &opis, const QString &stolpec, const QStringList &vrednostiKljuca);

// What a preparation of a general table is asked to do.
struct GeneralPreparationOptions {
    QString structureFile;  // the DBF file is the structure file's name with ".DBF"
    QString filter;         // "WHERE ....    ORDER BY  ...."
    bool detail = false;    // a master structure: the DBF has no POPRAVI
};

// Runs the preparation. `rows` hears the running count of rows written; `dbfPath` gets the
// prepared file's path.
transfer::TransferResult PrepareGeneralTable(transfer::TransferContext &ctx, const SplosnaStruktura &opis,
                                             const GeneralPreparationOptions &options,
                                             const std::function<void(qint64)> &rows = {}, QString *dbfPath = nullptr);

}  // namespace zvt
