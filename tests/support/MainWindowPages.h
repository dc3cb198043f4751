// The main window of the page tests, over a run that is logged in and left open: menus on and
// shown, as a user at the screen has it. Log in first: the login registers the families.
#pragma once

#include "core/ZvtRun.h"
#include "desktop/main/TfmZVT.h"
#include "transfer/TransferRegistry.h"

#include <memory>

namespace zvt::test {

inline std::unique_ptr<desktop::TfmZVT> openMainWindow(ZvtRun &run, transfer::TransferRegistry &registry)
{
    run.pAutomatika = false;  // a user answers the dialogs
    auto window = std::make_unique<desktop::TfmZVT>(run, registry);
    window->omogociMenije(true);
    window->show();
    return window;
}

}  // namespace zvt::test
