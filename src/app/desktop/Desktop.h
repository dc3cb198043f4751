// The desktop's entry: builds the application, the dialogs and the main window over one run
// of run control, and runs until the window closes.
#pragma once

#include "transfer/TransferRegistry.h"

#include <QStringList>

namespace zvt::desktop {

// Runs ZVT interactively (no command-line parameters, a display present). Creates the
// QApplication itself, so the caller must not have created one. `registry` holds the
// transfers; the pages of the general tables show the state the registry keeps for them.
// Returns the program's exit status: 0, or 1 when the first login was left unconnected.
int runDesktop(int &argc, char **argv, const transfer::TransferRegistry &registry);

}  // namespace zvt::desktop
