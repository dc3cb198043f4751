#include "Families.h"

#include "Catalogues.h"
#include "Groups.h"
#include "SplosneTabele.h"

namespace zvt {

void registerTransfers(transfer::TransferRegistry &registry)
{
    registerGeneralTables(registry);
    registerCatalogues(registry);
    registerGroups(registry);
}

}  // namespace zvt
