// The pages of the transfer families, created from their registry descriptors.
//
// A family shows itself on the desktop by the `page` id of its descriptor. The window asks the
// factory registered for that id for the page of a menu item's direction the first time the
// item is chosen, and adds it under the item's page name (e.g. "tabOsveziSKS"). A family whose
// page id has no factory runs from the generic transfer page (StranPrenosa); a family without a
// transfer in that direction is reported as not built, whatever its page.
//
// How a family adds its page:
//   1. a form `<Page>.ui` and a thin class `<Page>.h/.cpp` in `src/app/desktop/<family>/`
//      (the general tables' pages in `general/` are the example): the class shows the fields of
//      the family's state, copies the user's changes back and calls the state's operations;
//      it derives from FamilyPage when the menu item that shows it matters;
//   2. one `registerPage("<page id>", ...)` call in a `register<Family>Pages()` function, which
//      takes the state from the descriptor with `std::dynamic_pointer_cast` and returns the page
//      of the asked direction (nullptr: none in that direction);
//   3. that function listed in `registerFamilyPages()` (FamilyPages.cpp), and the files in
//      src/app/desktop/CMakeLists.txt.
#pragma once

#include "transfer/TransferRegistry.h"

#include <QString>

#include <functional>

class QAction;
class QWidget;

namespace zvt::desktop {

class TfmZVT;

// Makes the page of `family` for `direction`, without a parent (the window takes it), or
// returns nullptr when the family has no page in that direction or its state is not the
// family's; the menu item then says it is not built.
using PageFactory = std::function<QWidget *(TfmZVT &window, const transfer::FamilyDescriptor &family,
                                            transfer::Direction direction)>;

// Registers the factory of page id `pageId`; a later registration of the same id replaces it.
void registerPage(const QString &pageId, PageFactory factory);
// The factory of `pageId`, or nullptr.
const PageFactory *findPageFactory(const QString &pageId);

// Registers the pages of every family the desktop has pages for (FamilyPages.cpp). Runs once,
// before the first registration or look-up.
void registerFamilyPages();

// A family page that follows the menu item it is shown from (one page may serve several items,
// as the general preparation serves "Splošne tabele" and "Master/Detail tabele").
class FamilyPage {
public:
    virtual ~FamilyPage() = default;
    // `menuItem` was chosen; the page is shown next.
    virtual void aboutToShow(QAction *menuItem) = 0;
};

}  // namespace zvt::desktop
