#include "desktop/general/SplosneStrani.h"

#include "editors/Editors.h"
#include "desktop/main/TfmZVT.h"
#include "core/ZvtRun.h"

#include "general/SplosneTabele.h"

namespace zvt::desktop {

void registerGeneralPages()
{
    registerPage(QStringLiteral("general"),
                 [](TfmZVT &okno, const transfer::FamilyDescriptor &d, transfer::Direction smer) -> QWidget * {
                     // The pages and the registered transfers share one state; a page over a
                     // state of its own would show what the transfers never see.
                     auto prenos = std::dynamic_pointer_cast<SplosniPrenos>(d.state);
                     if (!prenos)
                         return nullptr;
                     if (smer == transfer::Direction::Refresh)
                         return new StranOsvezevanjaSplosnih(okno, std::move(prenos));
                     return new StranPripraveSplosnih(okno, std::move(prenos));
                 });
}

void dodajUrejevalnike(TfmZVT &okno)
{
    okno.dodajDejanje(QStringLiteral("mmKrStrukture"), [&okno] { odpriUrejevalnikStrukture(&okno, okno.run()); });
    okno.dodajDejanje(QStringLiteral("mmKreiranjeMasterDetailstrukture"),
                      [&okno] { odpriUrejevalnikMasterDetail(&okno, okno.run()); });
}

}  // namespace zvt::desktop
