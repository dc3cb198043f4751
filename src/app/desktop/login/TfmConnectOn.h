// The login dialog "Connect": user, password, the database from the client's alias list and
// "Shrani nastavitev". "&Prijava" tries the connect through run control; a failed try leaves
// the dialog open for another or for "&Izhod". An automatic login presses "&Prijava" by
// itself 500 ms after the dialog appears.
#pragma once

#include "core/LoginDialog.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

namespace Ui {
class TfmConnectOn;
}

namespace zvt::desktop {

class TfmConnectOn : public QDialog {
    Q_OBJECT
public:
    using Connect = std::function<bool(const LoginFields &)>;

    TfmConnectOn(const LoginFields &fields, const QStringList &aliases, bool autoConnect, Connect prijava,
                 QWidget *parent = nullptr);
    ~TfmConnectOn() override;

    // The last connect succeeded.
    bool lConnect = false;
    QTimer tiAuto;

    // The fields as the dialog holds them.
    LoginFields polja() const;
    Ui::TfmConnectOn *ui() const { return m_ui.get(); }

public slots:
    void btConnectClick();
    void btExitClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void FormActivate();
    void tiAutoTimer();

    std::unique_ptr<Ui::TfmConnectOn> m_ui;
    LoginFields m_zacetna;
    bool m_autoConnect;
    Connect m_connect;
    bool m_aktiviran = false;
};

// LoginDialog of the desktop: a new "Connect" window for every login.
class DesktopLoginDialog : public LoginDialog {
public:
    // `aliases` gives the client's database aliases when the dialog opens.
    explicit DesktopLoginDialog(std::function<QStringList()> aliases) : m_aliases(std::move(aliases)) {}
    void setParent(QWidget *parent) { m_parent = parent; }

    void exec(LoginFields &fields, bool autoConnect, const std::function<bool(const LoginFields &)> &connect) override;

private:
    std::function<QStringList()> m_aliases;
    QPointer<QWidget> m_parent;
};

}  // namespace zvt::desktop
