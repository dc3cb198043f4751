// Every family with pages of its own on the desktop; the others run from the generic transfer
// page. See PageFactory.h for how a family adds its page.
#include "CataloguePages.h"
#include "GrupeStrani.h"
#include "PageFactory.h"
#include "SplosneStrani.h"

namespace zvt::desktop {

void registerFamilyPages()
{
    registerGeneralPages();
    registerCataloguePages();
    registerGroupPages();
}

}  // namespace zvt::desktop
