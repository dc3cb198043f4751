/*
 * Registers two families with the registry. GRUPE both prepares and refreshes through the groups
 * commands, which read the pages kept in one shared GrupeState. GRUPE023 only refreshes, through
 * the 023 refresh. Both take their folder from the same path field, and both hold the same state
 * object.
 */
#include "groups/Groups.h"

#include "groups/Groups023.h"
#include "groups/GroupRefresh.h"

namespace zvt {

using namespace transfer;

void registerGroups(TransferRegistry &registry)
{
    FamilyDescriptor grupe;
    grupe.item = QStringLiteral("GRUPE");
    grupe.refreshes = grupe.prepares = true;
    grupe.pathField = QStringLiteral("edPotOBR");
    grupe.page = grupe.item;
    auto state = std::make_shared<GrupeState>();
    grupe.state = state;
    // The lambdas capture a plain pointer to the state that the descriptors hold through `state`,
    // so each call reads the pages as they are then, not a copy taken at registration.
    GrupeState *g = state.get();
    grupe.prepare = [g](TransferContext &ctx, const TransferRequest &) { return groups::prepareGroupsCommand(ctx, g->strani); };
    grupe.refresh = [g](TransferContext &ctx, const TransferRequest &r) { return groups::refreshGroupsCommand(ctx, g->strani, r); };
    registry.add(grupe);

    FamilyDescriptor grupe023;
    grupe023.item = QStringLiteral("GRUPE023");
    // Only `refreshes` is set, and no `prepare` is given for GRUPE023 here.
    grupe023.refreshes = true;
    grupe023.pathField = QStringLiteral("edPotOBR");
    grupe023.page = grupe023.item;
    // The 023 pages keep their text in the groups' state.
    grupe023.state = state;
    grupe023.refresh = [](TransferContext &ctx, const TransferRequest &r) { return groups::osveziGrupe023(ctx, r); };
    registry.add(grupe023);
}

}  // namespace zvt
