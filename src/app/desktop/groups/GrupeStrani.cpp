/*
 * Converts between a plain-text memo and the list of lines the groups state keeps, and registers
 * the page factories of "GRUPE" and "GRUPE023". The GRUPE factory needs a GrupeState in the
 * descriptor for either direction. The GRUPE023 factory builds its refresh form without any state
 * and needs the state only for its preparation page. A nullptr result means there is no page.
 */
#include "desktop/groups/GrupeStrani.h"

#include "desktop/groups/Groups023RefreshForm.h"
#include "desktop/main/PageFactory.h"
#include "desktop/groups/GroupsRefreshForm.h"
#include "desktop/groups/StranPriprave023.h"
#include "desktop/groups/StranPripraveGrup.h"
#include "desktop/main/TfmZVT.h"

#include "groups/Groups.h"

#include <QPlainTextEdit>

namespace zvt::desktop {

// Examples: "a\nb\n" gives ["a","b"], "a\n\n" gives ["a",""], and "\n" gives a single empty line.
QStringList memoLines(const QPlainTextEdit &memo)
{
    QString text = memo.toPlainText();
    // Without this early return, split would turn an empty text into one empty line.
    if (text.isEmpty())
        return {};
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

void setMemoLines(QPlainTextEdit &memo, const QStringList &lines)
{
    // An empty list gives empty text, and no break follows the last line. So [""] comes back from
    // memoLines as no lines at all.
    memo.setPlainText(lines.join(QLatin1Char('\n')));
}

void registerGroupPages()
{
    registerPage(QStringLiteral("GRUPE"),
                 [](TfmZVT &okno, const transfer::FamilyDescriptor &d, transfer::Direction smer) -> QWidget * {
                     // The cast is null when the state is absent or is not a GrupeState. Then
                     // neither direction gets a page.
                     auto grupe = std::dynamic_pointer_cast<GrupeState>(d.state);
                     if (!grupe)
                         return nullptr;
                     // Every direction other than Refresh gets the preparation page.
                     if (smer == transfer::Direction::Refresh)
                         return new GroupsRefreshForm(okno, std::move(grupe));
                     return new StranPripraveGrup(okno, std::move(grupe));
                 });
    // The 023 pages: the preparation over the groups' state (its menu item reaches it
    // directly), the refresh over the registered GRUPE023 refresh.
    registerPage(QStringLiteral("GRUPE023"),
                 [](TfmZVT &okno, const transfer::FamilyDescriptor &d, transfer::Direction smer) -> QWidget * {
                     // Refresh is tested before the cast, so the 023 refresh form is built
                     // whatever the descriptor's state is.
                     if (smer == transfer::Direction::Refresh)
                         return new Groups023RefreshForm(okno);
                     auto grupe = std::dynamic_pointer_cast<GrupeState>(d.state);
                     return grupe ? new StranPriprave023(okno, std::move(grupe)) : nullptr;
                 });
}

}  // namespace zvt::desktop
