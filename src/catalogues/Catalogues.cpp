#include "Catalogues.h"

namespace zvt {

using namespace transfer;

namespace {

FamilyDescriptor family(const char *item, bool prepares, const char *checkOnlyBox, const char *pathField)
{
    FamilyDescriptor d;
    d.item = QLatin1String(item);
    d.refreshes = true;
    d.prepares = prepares;
    d.checkOnlyBox = QLatin1String(checkOnlyBox);
    d.pathField = QLatin1String(pathField);
    d.page = d.item;
    return d;
}

}  // namespace

void registerCatalogues(TransferRegistry &registry)
{
    registry.add(family("SKS", true, "cbSKSsamoPreverjanje", "edPotSKS"));
    registry.add(family("OBR", true, "cbOBRsamoPreverjanje", "edPotOBR"));
    registry.add(family("PARAM", true, "cbOsveziParametri", ""));
    registry.add(family("ANALIZEHC", false, "cbAHCTest", "edPotOBR"));
    registry.add(family("PALETE", true, "", "edPotOBR"));
}

}  // namespace zvt
