// The main window "OSVEŽEVANJE TABEL": the page control with hidden tabs, the menus that lead
// to the pages, the settings page and the help page. Every operation is run control's
// (ZvtRun); the window only wires controls to it, keeps the menus in step with the session,
// and guards a running transfer: while one runs, only its page's "Prekini" reacts, and
// closing the window asks to cancel first.
#pragma once

#include "transfer/TransferProgress.h"
#include "transfer/TransferRegistry.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QPushButton;

namespace Ui {
class TfmZVT;
}

namespace zvt {
class ZvtRun;
}

namespace zvt::desktop {

class NapredekPrenosa;

class TfmZVT : public QMainWindow {
    Q_OBJECT
public:
    TfmZVT(ZvtRun &run, const transfer::TransferRegistry &registry, QWidget *parent = nullptr);
    ~TfmZVT() override;

    Ui::TfmZVT *ui() const { return m_ui.get(); }
    ZvtRun &run() { return m_run; }
    const transfer::TransferRegistry &registry() const { return m_registry; }

    // What an activation of the window does: the first runs run control's first activation
    // (login, installations); every one refreshes the settings page's directory edits from
    // the settings, unless the user has edited them and not saved yet.
    void aktiviraj();
    // Enables or disables "Osveževanje" and "Priprava" together.
    void omogociMenije(bool omogoci);
    // Shows a page of pcZVT.
    void pokaziStran(QWidget *stran);
    QWidget *trenutnaStran() const;

    // A transfer's page joins the window under its name (e.g. "tabOsveziSKS"); the menu items
    // that lead to it then show it. `obPrikazu` runs before the page is shown. The families'
    // pages join by themselves the first time their item is chosen (PageFactory.h).
    void dodajStran(const QString &ime, QWidget *stran, std::function<void()> obPrikazu = {});
    QWidget *stran(const QString &ime) const;
    // A modal window (a structure editor) behind a menu item, by the item's name.
    void dodajDejanje(const QString &imeMenija, std::function<void()> dejanje);

    // Runs a transfer started from a page. Until it returns the menus, the start button and
    // closing the window wait; `napredek` shows its progress. Errors it raises are shown.
    // `stevec` shows the transfer's counters on its page while it runs.
    transfer::TransferResult izvediPrenos(NapredekPrenosa *napredek, QPushButton *startniGumb,
                                          const std::function<transfer::TransferResult()> &prenos,
                                          const std::function<void(const QString &, transfer::Counter, qint64)> &stevec = {});
    bool prenosTece() const { return m_tece; }
    // Between rows of a transfer: shows the progress and lets pending events run.
    void napredek(qint64 opravljeno, qint64 skupaj);

    // The settings page: copies the settings into its controls (`vse`: the check boxes too,
    // and over unsaved edits).
    void napolniNastavitve(bool vse);
    bool nastavitveUrejene() const { return m_nastavitveUrejene; }

public slots:
    // Every "Prekini": the shared cancel request.
    void prekini();
    // "Shrani" of the settings page.
    void btNShraniClick();
    void Prijava1Click();
    void mmActivateLargeRBClick();

protected:
    void changeEvent(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    struct PostavkaMenija {
        QAction *akcija;
        transfer::Direction smer;
        QString postavka;  // registry item; empty for general tables
        QString stran;     // the page it shows
        bool inicializiraj;  // runs the log-parameter initialisation first
        bool splosne = false;  // the general tables' own page (not one prepared as general tables)
        // The family whose page factory makes the page when the item itself names no family with a
        // transfer in its direction (the 023 groups and the analyses are prepared from their pages
        // only; their command words are general tables).
        QString pageFamily = {};
    };

    void povezi();
    void mmPrenosClick(const PostavkaMenija &p);
    // The family a menu item names, or nullptr when none does.
    const transfer::FamilyDescriptor *druzina(const PostavkaMenija &p) const;
    // The item's page from its family's descriptor, added to the window; nullptr when the
    // family's transfer in that direction is not built.
    QWidget *ustvariStran(const PostavkaMenija &p);
    void niIzdelano(QAction *akcija);
    void posodobiNapis();
    // Runs an operation of run control from a handler: an error it raises is shown, never
    // let through the event loop.
    void varno(const std::function<void()> &operacija);

    std::unique_ptr<Ui::TfmZVT> m_ui;
    ZvtRun &m_run;
    const transfer::TransferRegistry &m_registry;
    QHash<QString, QWidget *> m_strani;
    QHash<QString, std::function<void()>> m_obPrikazu;
    QHash<QString, std::function<void()>> m_dejanja;
    QList<PostavkaMenija> m_postavke;
    QPointer<NapredekPrenosa> m_napredek;
    bool m_tece = false;
    bool m_zapriPoKoncu = false;
    bool m_aktiviram = false;
    bool m_prijavljen = false;  // a login has run: the caption is run control's
    bool m_nastavitveUrejene = false;
    bool m_zapiram = false;
};

}  // namespace zvt::desktop
