#include "desktop/groups/GrupeStrani.h"

#include "desktop/main/PageFactory.h"
#include "desktop/groups/GroupsRefreshForm.h"
#include "desktop/groups/StranPriprave023.h"
#include "desktop/groups/StranPripraveGrup.h"
#include "desktop/main/TfmZVT.h"

#include "groups/Groups.h"

#include <QPlainTextEdit>

namespace zvt::desktop {

QStringList memoLines(const QPlainTextEdit &memo)
{
    QString text = memo.toPlainText();
    if (text.isEmpty())
        return {};
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

void setMemoLines(QPlainTextEdit &memo, const QStringList &lines)
{
    memo.setPlainText(lines.join(QLatin1Char('\n')));
}

void registerGroupPages()
{
    registerPage(QStringLiteral("GRUPE"),
                 [](TfmZVT &okno, const transfer::FamilyDescriptor &d, transfer::Direction smer) -> QWidget * {
                     auto grupe = std::dynamic_pointer_cast<GrupeState>(d.state);
                     if (!grupe)
                         return nullptr;
                     if (smer == transfer::Direction::Refresh)
                         return new GroupsRefreshForm(okno, std::move(grupe));
                     // The 023 page shares the groups' state; its menu item names no family
                     // (its "Pripravi" prepares a general table), so it joins the window with
                     // the groups page and loads its file each time it is shown.
                     if (!okno.stran(QStringLiteral("tabPripr023"))) {
                         auto *s023 = new StranPriprave023(okno, grupe);
                         okno.dodajStran(QStringLiteral("tabPripr023"), s023, [s023] { s023->mmpriprGrupe0231Click(); });
                     }
                     return new StranPripraveGrup(okno, std::move(grupe));
                 });
}

}  // namespace zvt::desktop
