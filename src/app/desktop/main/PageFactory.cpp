#include "desktop/main/PageFactory.h"

#include <QHash>

namespace zvt::desktop {

namespace {

struct PageRegistry {
    QHash<QString, PageFactory> factories;
    bool familiesRegistered = false;
};

// The window's pages are built in the GUI thread only, so no lock.
PageRegistry &pageRegistry()
{
    static PageRegistry registry;
    if (!registry.familiesRegistered) {
        // Set first: the families' registrations come back here.
        registry.familiesRegistered = true;
        registerFamilyPages();
    }
    return registry;
}

}  // namespace

void registerPage(const QString &pageId, PageFactory factory)
{
    pageRegistry().factories.insert(pageId, std::move(factory));
}

const PageFactory *findPageFactory(const QString &pageId)
{
    const PageRegistry &r = pageRegistry();
    const auto f = r.factories.constFind(pageId);
    return f != r.factories.constEnd() && *f ? &f.value() : nullptr;
}

}  // namespace zvt::desktop
