// Palettes (PALETE): named selections of services. The preparation writes the palettes that the
// palettes text names, and for the palettes marked "STORITVE" their links and services, into
// xp116pal, xp116nhc and xp011nhc; the refresh inserts what the target lacks, identifying
// everything by codes, and never updates. It reports through a messages memo and a summary
// ("napGrupe.txt" in rezultati/ below the transfer directory) instead of a result file.
#pragma once

#include "transfer/TransferRegistry.h"

#include <QString>
#include <QStringList>

namespace zvt::transfer {
class TransferContext;
}

namespace zvt::catalogues {

// tabPrPalete as the user left it.
struct PalPreparationPage {
    QStringList mePalInit;  // the palettes text
};

// tabOsvPal: the messages memo of the last refresh (the memo lines and the summary).
struct PalRefreshPage {
    QStringList meDyn;
};

inline const QString PaletteInitFileName = QStringLiteral("xp_palet.str");
inline const QString PaletteSummaryFileName = QStringLiteral("napGrupe.txt");

// The three files, in the order the preparation fills them.
QStringList paletteFileNames();
// The counters' tables of the refresh's stages, as the page and the summary name them.
inline const QString PalStage = QStringLiteral("PALETE");
inline const QString LinkStage = QStringLiteral("PO116NHC");
inline const QString ServiceStage = QStringLiteral("STORITVE");

// Loads "xp_palet.str" of the transfer directory into the memo, or empties the memo when there
// is no such file. False (shown) when the file exists but cannot be read.
bool mmPrPaleteClick(transfer::TransferContext &ctx, PalPreparationPage &page, bool *found = nullptr);
// Writes the memo over "xp_palet.str", even when empty. False when it failed (shown).
bool btPrPalShrClick(transfer::TransferContext &ctx, const PalPreparationPage &page);

// "Pripravi": the memo as it stands. Missing files are created with the family's layout; an
// existing file without a field the family writes is refused, naming the field. The files
// are replaced whole when every palette has been read.
transfer::TransferResult pripraviPalete(transfer::TransferContext &ctx, PalPreparationPage &page);
// PREPARE PALETE: "xp_palet.str" first, then the preparation. An unattended run without the
// file touches nothing and fails, naming the file.
transfer::TransferResult preparePalettesCommand(transfer::TransferContext &ctx, PalPreparationPage &page);

// "Osveži" and REFRESH PALETE: palettes, services, then links.
transfer::TransferResult uvoziPalete(transfer::TransferContext &ctx, PalRefreshPage &page);

}  // namespace zvt::catalogues
