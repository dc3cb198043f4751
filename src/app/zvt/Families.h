// Every transfer family of the program, registered in one call.
#pragma once

#include "transfer/TransferRegistry.h"

namespace zvt {

// Registers the general tables, the catalogue families and the group families.
void registerTransfers(transfer::TransferRegistry &registry);

}  // namespace zvt
