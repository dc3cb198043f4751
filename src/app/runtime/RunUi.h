// The narrow channel through which run control talks to the person at the screen.
//
// The desktop implements it with its message dialogs; unattended runs and tests use
// BatchRunUi or a recording fake. Run-control code never shows a widget itself, so the
// same code runs with and without a display.
#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace zvt {

enum class DialogKind { Warning, Error, Information, Confirmation };

class RunUi {
public:
    virtual ~RunUi() = default;
    // A plain message box: shown in unattended runs too.
    virtual void showMessage(const QString &text, DialogKind kind = DialogKind::Information) = 0;
    // A question with the buttons Yes ("&Da") and No ("&Ne"); true when Yes is the answer.
    virtual bool askYesNo(const QString &text, DialogKind kind = DialogKind::Confirmation) = 0;
    // After a refresh's closing question was answered Yes: the result file in the result
    // viewer. Without a screen nothing is shown.
    virtual void pokaziRezultat(const QString &pot) { (void)pot; }
};

// For runs without a display (or with ZVT_BATCH=1): messages go to standard error and a
// question takes its dialog's default button, which for Yes/No is Yes.
class BatchRunUi : public RunUi {
public:
    void showMessage(const QString &text, DialogKind kind = DialogKind::Information) override;
    bool askYesNo(const QString &text, DialogKind kind = DialogKind::Confirmation) override;
};

// True when no dialog may block: ZVT_BATCH=1, the offscreen platform, or no X or Wayland
// display.
bool isBatchEnvironment(const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment());

}  // namespace zvt
