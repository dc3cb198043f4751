// RunUi for the desktop: messages and questions through the message dialog, and the progress
// of the transfer that runs on the current page.
#pragma once

#include "runtime/RunUi.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace zvt::desktop {

class DesktopRunUi : public RunUi {
public:
    // `parent` is the window the dialogs stand over (the main window once it exists).
    void setParent(QWidget *parent) { m_parent = parent; }

    void showMessage(const QString &text, DialogKind kind = DialogKind::Information) override;
    bool askYesNo(const QString &text, DialogKind kind = DialogKind::Confirmation) override;

    // Where the progress of a transfer goes (the main window's progress display).
    // Between rows of a transfer: `opravljeno` rows done of `skupaj` (negative when the total
    // is not known). Shows it and lets pending events run, so "Prekini" can be pressed.
    // After "PREGLED?" was answered Yes: the result viewer on the refresh's result file.
    void pokaziRezultat(const QString &pot) override;

private:
    QPointer<QWidget> m_parent;
};

}  // namespace zvt::desktop
