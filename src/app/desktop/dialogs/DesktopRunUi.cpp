/*
 * Carries the run's messages, questions and result viewer to the desktop, each shown over
 * m_parent. vrsta turns DialogKind into the message dialog's VrstaSporocila.
 */
#include "desktop/dialogs/DesktopRunUi.h"

#include "desktop/dialogs/MessageDialog.h"
#include "desktop/viewers/TfmResult.h"

#include <QCoreApplication>

namespace zvt::desktop {

namespace {

VrstaSporocila vrsta(DialogKind kind)
{
    switch (kind) {
    case DialogKind::Warning:
        return VrstaSporocila::Warning;
    case DialogKind::Error:
        return VrstaSporocila::Error;
    case DialogKind::Information:
        return VrstaSporocila::Information;
    case DialogKind::Confirmation:
        return VrstaSporocila::Confirmation;
    }
    // Reached only for a value outside the four enumerators, which then shows as information.
    return VrstaSporocila::Information;
}

}  // namespace

void DesktopRunUi::showMessage(const QString &text, DialogKind kind)
{
    MessageDlg(text, vrsta(kind), mbOK, 0, m_parent);
}

bool DesktopRunUi::askYesNo(const QString &text, DialogKind kind)
{
    // Only Yes gives true. Because No is present, Escape and the close button also answer No.
    return MessageDlg(text, vrsta(kind), mbYes | mbNo, 0, m_parent) == Odgovor::Yes;
}

}  // namespace zvt::desktop

namespace zvt::desktop {

void DesktopRunUi::pokaziRezultat(const QString &pot)
{
    TfmResult::pokazi(pot, *this, m_parent);
}

}  // namespace zvt::desktop
