// The message dialog through which ZVT shows messages and asks questions: a dialog built at
// run time with the kind's icon, the word-wrapped text and a centred row of buttons with
// Slovenian captions.
//
// The buttons stand in a fixed order and share one width. The default button is OK if
// present, else Yes, else Retry; Escape answers Cancel if present, else No, else Ignore,
// else OK. With none of those Escape (and the window's close button) does nothing, so the
// dialog is never left without an answer that its caller tests for.
#pragma once

#include <QDialog>
#include <QHash>
#include <QString>

class QPushButton;

namespace zvt::desktop {

enum class VrstaSporocila { Warning, Error, Information, Confirmation, Custom };

// Buttons in their order on the dialog.
enum Gumb : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbAll = 1u << 7,
    mbHelp = 1u << 8,
    mbCorrect = 1u << 9,
};

// What the dialog returns: the pressed button's result ("&Popravi" answers Retry).
enum class Odgovor { None, Yes, No, OK, Cancel, Abort, Retry, Ignore, All };

class SporocilniDialog : public QDialog {
    Q_OBJECT
public:
    SporocilniDialog(const QString &text, VrstaSporocila kind, unsigned gumbi, QWidget *parent = nullptr);

    Odgovor odgovor() const { return m_odgovor; }
    // The dialog's button for `gumb`, or nullptr.
    QPushButton *gumb(Gumb gumb) const { return m_gumbi.value(gumb, nullptr); }
    QPushButton *privzeti() const { return m_privzeti; }
    QPushButton *escape() const { return m_escape; }

    // Shows the dialog modally and returns the answer.
    Odgovor izvedi();

public slots:
    void reject() override;

private:
    QHash<unsigned, QPushButton *> m_gumbi;
    QPushButton *m_privzeti = nullptr;
    QPushButton *m_escape = nullptr;
    Odgovor m_escapeOdgovor = Odgovor::None;
    Odgovor m_odgovor = Odgovor::None;
};

// Shows the message dialog modally and returns the pressed button's result. `helpCtx` names
// the help topic behind "Po&moč" (ZVT ships no help, so the button says so).
Odgovor MessageDlg(const QString &text, VrstaSporocila kind, unsigned gumbi, int helpCtx = 0, QWidget *parent = nullptr);

}  // namespace zvt::desktop
