// The common codebooks: headers KA000HED and their values KG000SS0.
#pragma once

#include "transfer/TransferRegistry.h"

#include <QString>
#include <QStringList>

namespace zvt::catalogues {

// The preparation page "tabPripravaSKS".
struct SksPreparationPage {
    QString edFilterSKS = QStringLiteral("%");
    QString edGlav, edVred;  // headers and values written
    bool btPripravaSKSEnabled = true;
};

// The refresh page "tabOsveziSKS"; its check box "samo pregled" and its path field are the
// run's (cbSKSsamoPreverjanje, edPotSKS).
struct SksRefreshPage {
    bool cbBrez = false;  // "brez sporočil": errors are counted and listed, not shown
    QString edStGlSKS, edInsGlSKS, edUpdGlSKS, edErrGlSKS;
    QString edStVrSKS, edInsVrSKS, edUpdVrSKS, edErrVrSKS;
    bool btOsveziSKSEnabled = true;
    bool btShraniSKSVisible = false, btShraniSKSEnabled = false;
};

// The condition that the preparation's filter gives: one "sifra000 like" per comma-separated
// pattern, blanks around each removed, a trailing comma ignored; the patterns are bound as
// `patterns` (":f0", ":f1" ...). An empty filter gives one empty pattern, which selects nothing.
struct SksFilter {
    QString condition;
    QStringList patterns;
};
SksFilter sifrantiFilter(const QString &text);

transfer::TransferResult pripraviSifrante(transfer::TransferContext &ctx, SksPreparationPage &page);
transfer::TransferResult osveziSifrante(transfer::TransferContext &ctx, SksRefreshPage &page);

}  // namespace zvt::catalogues
