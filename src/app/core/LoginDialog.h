// The login dialog as run control sees it.
//
// The desktop shows its "Connect" window; unattended runs and tests use BatchLoginDialog.
// Run control fills the fields, and the dialog calls back `connect` (its "&Prijava" button)
// as often as the person at the screen presses it; the dialog closes on the first
// successful connect or on "&Izhod".
#pragma once

#include <QString>

#include <functional>

namespace zvt {

struct LoginFields {
    QString user;
    QString password;
    // The entry of the alias list equal to the wanted database (case-insensitive); empty
    // when the database is not in the list, and then no login can succeed.
    QString database;
    bool shraniNastavitev = false;  // "Shrani nastavitev": writes the settings, never the password
};

class LoginDialog {
public:
    virtual ~LoginDialog() = default;
    // Shows the dialog modally. With `autoConnect` (an unattended login whose password is
    // known) the dialog presses its connect button by itself once.
    virtual void exec(LoginFields &fields, bool autoConnect, const std::function<bool(const LoginFields &)> &connect) = 0;
    // True when a person can log in by hand: a CONNECT command whose login failed then
    // shows the dialog. Without one the failed login ends the run.
    virtual bool interaktiven() const { return true; }
};

// No one is at the screen: the dialog presses its default button ("&Prijava") once when it
// holds a password, and closes. A failed login therefore ends an unattended run.
class BatchLoginDialog : public LoginDialog {
public:
    void exec(LoginFields &fields, bool autoConnect, const std::function<bool(const LoginFields &)> &connect) override;
    bool interaktiven() const override { return false; }
};

}  // namespace zvt
