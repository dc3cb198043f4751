// Refresh of general tables: the rows of a DBF file prepared at another installation go into
// the table its structure file describes. Each row is looked up by its key; a new row is
// inserted (with a fresh number when the structure names a numbered column), an existing one
// is compared column by column and updated where it differs. Columns that hold a master
// table's local key travel as that key at the source and are translated through the master's
// DBF file and the master table here.
#pragma once

#include "transfer/TransferProgress.h"
#include "transfer/TransferRegistry.h"
#include "dbf/XBase.h"

#include <QString>
#include <QVariant>

#include <functional>

class TOracleStatement;

namespace zvt {

struct SplosnaStruktura;

namespace transfer {
class TransferContext;
}

// What a refresh of a general table is asked to do.
struct GeneralRefreshOptions {
    QString structureFile;  // the DBF file is the structure file's name with ".DBF"
    bool checkOnly = false;
    // True for a column ticked in the update-field list.
    std::function<bool(const QString &column)> updated;
};

// The value the current DBF record gives column `name`: numbers as numbers (empty is Null),
// DATE as its text, texts whole (long texts from the long-text store, keyed by the row's key
// values `kljuc`), padded with `pad`. Throws RowError for a value it cannot use.
QVariant vrednostStolpca(transfer::TransferContext &ctx, const SplosnaStruktura &opis, dbf::TXBase &table,
                         const QString &name, const QStringList &kljuc, bool pad, int length, const QString &type);

// Runs the refresh. The page's counters end up in `counters` (empty where nothing counted).
transfer::TransferResult RefreshGeneralTable(transfer::TransferContext &ctx, const SplosnaStruktura &opis,
                                             const GeneralRefreshOptions &options,
                                             std::function<void(transfer::Counter, const QString &)> counters = {});

}  // namespace zvt
