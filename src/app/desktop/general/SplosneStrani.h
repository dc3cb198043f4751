// The desktop side of the general tables: their two pages, registered for the page id
// "general" of the family's descriptor, and the structure editors.
#pragma once

#include "desktop/general/StranOsvezevanjaSplosnih.h"
#include "desktop/general/StranPripraveSplosnih.h"

namespace zvt::desktop {

// Registers the pages of page id "general": the preparation and the refresh page over the
// descriptor's SplosniPrenos.
void registerGeneralPages();
// The structure editors behind "Kreiranje strukture za splošne tabele" and "Kreiranje
// Master/Detail strukture", modal over the window.
void dodajUrejevalnike(TfmZVT &okno);

}  // namespace zvt::desktop
