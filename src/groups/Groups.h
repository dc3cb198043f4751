// The group families as the command lists and the desktop know them: groups and activities
// (GRUPE) and the 023 groups (GRUPE023: REFRESH runs the 023 refresh; the 023 preparation runs
// only from its page, so PREPARE GRUPE023 names a general table).
#pragma once

#include "groups/GroupPreparation.h"
#include "transfer/TransferRegistry.h"

namespace zvt {

// The groups pages, kept between runs.
struct GrupeState : transfer::FamilyState {
    groups::GrupeStrani strani;
};

// Registers the group families; one whose transfers are not built yet is registered without
// them, so that its commands are reported and never run as general tables.
void registerGroups(transfer::TransferRegistry &registry);

}  // namespace zvt
