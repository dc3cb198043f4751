// The print forms: forms KA900REP, their items KA901RAT and regions KA902RPR.
#pragma once

#include "transfer/TransferRegistry.h"

#include <QString>

namespace zvt::catalogues {

// The preparation page "tabPripravaObr".
struct ObrPreparationPage {
    QString edFilterObr = QStringLiteral("%");
    // "tudi update": the rows carry "*" in POPRAVI, so that the refresh may update; unchecked,
    // the refresh only adds what is missing.
    bool cbUpdate = true;
    QString ed900PrObr, ed901PrObr, ed902PrObr;
    bool btPripraviObrEnabled = true;
    bool btShraniObrVisible = false, btShraniObrEnabled = false;
};

// The refresh page "tabOsveziOBR"; its check box "samo preveri" and its path field are the
// run's (cbOBRsamoPreverjanje, edPotOBR).
struct ObrRefreshPage {
    QString edSt900, edIns900, edUp900, edErr900;
    QString edSt901, edIns901, edUp901, edErr901;
    QString edSt902, edIns902, edUp902, edErr902;
    bool btOsveziOBREnabled = true;
};

// The condition of the preparation's filter: "sifra900 in (<filter>) and ", or empty for "%"
// and an empty filter. The filter is the user's own SQL and goes in as typed.
QString obrazciFilter(const QString &text);

transfer::TransferResult pripraviObrazce(transfer::TransferContext &ctx, ObrPreparationPage &page);
transfer::TransferResult osveziObrazce(transfer::TransferContext &ctx, ObrRefreshPage &page);

}  // namespace zvt::catalogues
