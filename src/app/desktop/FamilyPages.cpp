// Every family with pages of its own on the desktop; the others run from the generic transfer
// page. See PageFactory.h for how a family adds its page.
#include "desktop/catalogues/CataloguePages.h"
#include "desktop/groups/GrupeStrani.h"
#include "desktop/main/PageFactory.h"
#include "desktop/general/SplosneStrani.h"

namespace zvt::desktop {

void registerFamilyPages()
{
    registerGeneralPages();
    registerCataloguePages();
    registerGroupPages();
}

}  // namespace zvt::desktop
