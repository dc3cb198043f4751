/*
 * Registers the general tables first, then the catalogue families, then the group families, into
 * one registry.
 */
#include "zvt/Families.h"

#include "catalogues/Catalogues.h"
#include "groups/Groups.h"
#include "general/SplosneTabele.h"

namespace zvt {

void registerTransfers(transfer::TransferRegistry &registry)
{
    registerGeneralTables(registry);
    registerCatalogues(registry);
    registerGroups(registry);
}

}  // namespace zvt
