// The groups and activities preparation: the chosen groups, with their activities, services,
// units, HCs, laboratory data and HC hierarchy, into ten transfer files of the transfer
// directory, every reference as the referenced row's code.
#pragma once

#include "transfer/TransferRegistry.h"

#include <QString>
#include <QStringList>

namespace zvt::transfer {
class TransferContext;
}

namespace zvt::groups {

// The groups pages as the user left them (tabPrGrupe and tabPripr023).
struct GrupeStrani {
    QStringList meGrupInit;     // the groups text
    QStringList meGrupInit023;  // the 023 list
    bool cbPartentHCs = false;  // "Nadrejeni HCji"
};

// The stamp written to a file from the DATIPL text ("DD.MM.YYYY HH24:MI:SS"): DDMMYYYY at
// midnight, otherwise DDMMYYYY HH:MI:SS; an empty text stays empty.
QString datumVDatoteko(const QString &datipl);

// The ten transfer files, in the order they are filled.
QStringList groupFileNames();

// Loads "xg_grupe.str" into the groups memo when it exists. False (shown) when it exists but
// cannot be read; `found` tells whether it was there.
bool mmGrupeaktivnostiClick(transfer::TransferContext &ctx, GrupeStrani &page, bool *found = nullptr);
// Writes the groups memo over "xg_grupe.str", even when empty. False when it failed (shown).
bool btShrGrupeInitClick(transfer::TransferContext &ctx, const GrupeStrani &page);
// The 023 page keeps its own file "xg_023.str": loaded when the page opens, saved by its button.
bool mmpriprGrupe0231Click(transfer::TransferContext &ctx, GrupeStrani &page);
bool btShrInit023Click(transfer::TransferContext &ctx, const GrupeStrani &page);

// The preparation of the groups memo as it stands ("Pripravi"). The files are replaced whole
// when every group has been read; a database error, "Prekini" or a refused text leaves them
// as they were.
transfer::TransferResult pripraviGrupe(transfer::TransferContext &ctx, GrupeStrani &page);

// PREPARE GRUPE: the groups file, then the preparation. An unattended run without the file
// touches nothing and fails, naming the file.
transfer::TransferResult prepareGroupsCommand(transfer::TransferContext &ctx, GrupeStrani &page);

}  // namespace zvt::groups
