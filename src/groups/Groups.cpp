#include "Groups.h"

namespace zvt {

using namespace transfer;

void registerGroups(TransferRegistry &registry)
{
    FamilyDescriptor grupe;
    grupe.item = QStringLiteral("GRUPE");
    grupe.refreshes = grupe.prepares = true;
    grupe.pathField = QStringLiteral("edPotOBR");
    grupe.page = grupe.item;
    registry.add(grupe);

    FamilyDescriptor grupe023;
    grupe023.item = QStringLiteral("GRUPE023");
    grupe023.refreshes = true;
    grupe023.pathField = QStringLiteral("edPotOBR");
    grupe023.page = grupe023.item;
    registry.add(grupe023);
}

}  // namespace zvt
