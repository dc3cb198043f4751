// The parameters: definitions KA007PAR, their values PR107PAR and the values' extensions
// PR207EXT. The refresh only adds: a parameter the target lacks comes with all its values and
// the first extension of each, in one transaction; a parameter the target has is left alone.
#pragma once

#include "transfer/TransferRegistry.h"

#include <QString>

namespace zvt::catalogues {

// The preparation page "tabPripravaParametri".
struct ParPreparationPage {
    QString edFilterPar = QStringLiteral("%");  // "% za VSE, ali  pa cel WHERE pogoj "
    QString edFIlter107 = QStringLiteral("%");
    bool cbSamoDef = false;  // "Samo default podatki iz PR107PAR"
    QString ed007PrPar, ed107PrPar, ed207PrPar;
    bool btPripravaParEnabled = true;
    bool btShraniParVisible = false, btShraniParEnabled = false;
};

// The refresh page "tabOsveziParametri"; its check box "samo preveri" is the run's
// (cbOsveziParametri), its files lie below the print forms' path field (edPotOBR).
struct ParRefreshPage {
    QString edSt007, edIns007, edErr007;
    QString edSt107, edIns107, edErr107;
    QString edSt207, edIns207, edErr207;
    bool btOsveziParamEnabled = true;
};

// The clauses the preparation's two filters give.
struct ParameterFilters {
    QString parameterClause;  // after "select * from vrba.ka007par "
    QString valueCondition;   // after the values' own conditions
};
// The filters as the page gives them: a value filter of "%" (or empty, which would otherwise
// make both queries invalid) selects every value; a parameter filter other than "%" and empty
// is a whole WHERE clause. Both are the user's own SQL and go in as typed.
ParameterFilters parametriFilter(const QString &edFilterPar, const QString &edFIlter107);

// The triggers the parameters refresh switches off for its run: the installation's own, named
// with its schema, whoever logged on.
QStringList parameterTriggers(transfer::TransferContext &ctx);

transfer::TransferResult pripraviParametre(transfer::TransferContext &ctx, ParPreparationPage &page);
transfer::TransferResult osveziParametre(transfer::TransferContext &ctx, ParRefreshPage &page);

}  // namespace zvt::catalogues
