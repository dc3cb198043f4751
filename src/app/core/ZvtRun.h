// Run control of ZVT: the state that the main window owns for the life of the program, and
// the operations that start it, log in, run a command list and leave the journal behind.
//
// Nothing here shows a widget. Messages and questions go through RunUi, the login dialog
// through LoginDialog, and transfers are started through the TransferRegistry, so the
// desktop, unattended runs and tests all drive the same code.
//
// The order of a run: FormCreate (settings, version text, parameters), FormActivate (login,
// installations, arming of the run timer), tiAutoStartTimer (the command list once per
// installation), FormClose and FormDestroy (rollback segment off, long-text store saved).
#pragma once

#include "core/LoginDialog.h"

#include "transfer/TransferContext.h"
#include "transfer/TransferProgress.h"
#include "transfer/TransferRegistry.h"

#include "runtime/LongTextStore.h"
#include "oracle/OracleSession.h"
#include "runtime/RunClock.h"
#include "runtime/RunLog.h"
#include "runtime/RunUi.h"
#include "settings/Settings.h"
#include "runtime/CommandLine.h"

#include <QHash>
#include <QSet>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

namespace zvt {

// Where a run finds its files. The program fills it from its own location and the
// environment; tests point everything into a temporary directory.
struct ZvtOkolje {
    QString programPath;      // the program file (version text)
    QString fileVersion;      // the build's version; empty means no version information
    QString settingsPath;     // MONITOR.INI
    QString databasesDir;     // embedded installations (one subdirectory per alias)
    QString currentDir;       // relative command file names and "vecInstalacij" are found here
    PrivzeteMape privzete;    // default directories

    static ZvtOkolje zaProgram(const QString &programPath,
                               const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment());
};

// Check boxes, path fields and the menu check mark that commands set before a transfer
// starts and that the transfers read.
struct Strani {
    // The families' check-only boxes and path fields, by the names their descriptors give:
    // the settings fill them, commands and pages set them.
    QHash<QString, bool> checkBoxes;
    QHash<QString, QString> pathFields;
    bool cbTrigers = false;
    bool cbReplikacija = false;
    bool mmActivateLargeRB = false;  // check mark of "LargeRB ON": the segment is online

    // The settings page "Nastavitve:".
    QString edOwner;        // "Lastnik tabel:"
    QString edNPot;         // "Pot za datoteke:"
    QString edNPotLog;      // "Pot za Log datoteko"
    QString edNReplPot;     // replication "Pot za datoteke:"
    QString edNReplPotLog;  // replication "Pot za Log datoteko:"
    bool cbNSamoPreverjanje = false;
};

struct UporabnikGeslo {
    QString user;
    QString password;
};

// Exit statuses of a run from the command line.
enum class IzhodniStatus {
    Uspeh = 0,      // the list ran to its end and no transfer counted an error
    Neuspeh = 1,    // login failed, the command file could not be read, or an error stopped the list
    Napake = 2,     // the list ran to its end, but a transfer counted errors, stopped early or could not run
};

class TriggerRecord;

class ZvtRun : public Nastavitve, public transfer::TransferContext {
public:
    static constexpr int MaxInstalacij = 200;

    ZvtRun(ZvtOkolje okolje, RunUi &ui, LoginDialog &login, const transfer::TransferRegistry &registry);
    ~ZvtRun();
    ZvtRun(const ZvtRun &) = delete;
    ZvtRun &operator=(const ZvtRun &) = delete;

    // ---- Start-up and end -------------------------------------------------------------
    // Reads the settings and the version text and takes the six command-line parameters
    // (without the program name).
    void FormCreate(const QStringList &parameters);
    // The first activation: directory check, command file, login, installations, arming of
    // the run timer (`tiAutoStart`). Later calls do nothing.
    void FormActivate();
    // The run timer: the command list once per installation, then the window closes.
    void tiAutoStartTimer();
    // Closing: the rollback segment is switched off if a list left it on.
    void FormClose();
    // Destruction: the long-text store is saved if it was used, and the session logs off
    // (which commits, as a normal logoff does).
    void FormDestroy();
    // The main window has been closed (a failed login, the end of the list).
    bool zaprto() const { return m_zaprto; }
    // The families' path fields get the transfer directory `pot` and their check-only boxes
    // the setting "samo preverjanje", as the settings are read.
    void napolniStraniPrenosov(const QString &pot);
    // What every activation of the main window does: the directories and the owner go into
    // the settings page.
    void napolniStranNastavitev();
    // "Shrani" of the settings page: checks the two directories, takes the page's values,
    // writes the settings and reads them again. False when nothing was saved.
    bool btNShraniClick();

    // ---- Command list -----------------------------------------------------------------
    // Runs the command list once for the current installation. False when the list was
    // stopped (a failed login, an error no transfer handles, a cancel request): then no
    // further installation runs.
    bool izvediUkaze();

    // ---- Login ---------------------------------------------------------------------------
    // Shows the login dialog and performs the steps after it (menus, caption, USERDEF1).
    void izvediPrijavo();
    // The connect button of the login dialog.
    bool btConnectClick(const LoginFields &fields);
    // The alias list entry equal to `baza` without regard to case, or empty.
    QString dialogBaza(const QString &baza) const;
    // Runs vrba.pckLogParam.initParam with `currInitParam`; errors are ignored.
    void inicializirajParametre();
    // The installation values of an interactive session.
    void NapolniMUuser();
    // Multi-installation mode for a database, from "vecInstalacij" in the current directory.
    bool aliJeVecInstacijNaTrenutniInstanci(const QString &instanca);
    // Schema substitution for the installation being served (mode "SQL").
    QString zamenjave(const QString &niz) const;

    // ---- Journal, log and messages ------------------------------------------------------
    void uraStart() { m_ura.uraStart(); }
    qint64 uraKonec() const { return m_ura.uraKonec(); }
    // Writes one journal row (nothing when the journal was not reachable at login). Errors
    // are not caught: they end the calling refresh.
    void shranivLUNAZVT(const QString &vrsta, const QString &napaka);
    // Loads the last successful run of each kind (the table is emptied first).
    void naloziZadnjeOsvezitve();
    QString najdizadnjiRefresh(const QString &vrsta) const { return m_zadnje.najdizadnjiRefresh(vrsta); }
    // Appends `meDyn` (the lines of one refresh) to the log file of the installation.
    bool DajVLog(const QStringList &meDyn);
    void infoMessage(const QString &niz) { zvt::infoMessage(m_ui, pAutomatika, niz); }
    // The long-text store, loaded from the transfer directory on first use.
    LongTextStore &FFileStringList() { return m_longText; }

    // ---- Maintenance actions ------------------------------------------------------------
    // Switches all triggers of a table ("DISABLE" or "ENABLE"), only in replication mode.
    // False when the trigger query failed (its statement was shown). A failed switch throws,
    // unless `napake` is given: then every trigger is tried and the failures are collected
    // there (used to switch triggers on again after a transfer).
    bool preklopiTrigerje(const QString &owner, const QString &table, const QString &action,
                          QStringList *napake = nullptr);
    // Switches the named triggers; a trigger that fails is collected in `napake` when given.
    void preklopiImenovaneTrigerje(const QStringList &imena, const QString &action, QStringList *napake);
    // At login: the triggers that a killed run left off in this database are switched on
    // again, and the message and a log line say so.
    void vklopiPustljeneProzilce();
    // The menu item "LargeRB ON": switches the large rollback segment by its check mark.
    bool mmActivateLargeRBClick();

    // ---- Cancel request -------------------------------------------------------------------
    // True when "Prekini" was pressed or SIGINT/SIGTERM arrived; transfers test it before
    // each row. "Prekini" (`pKonec`) stops the running transfer and is cleared when the next
    // one starts; a signal also ends the command list.
    bool prekinjeno() const;

    // ---- What transfers may ask of the run (TransferContext) ----------------------------------
    TOracleSession &session() override { return osOracle; }
    RunUi &ui() override { return m_ui; }
    transfer::TransferProgress &progress() override { return m_napredek ? *m_napredek : m_brezNapredka; }
    QString transferDir() const override { return currSaveDir; }
    void setTransferDir(const QString &dir) override { currSaveDir = dir; }
    QString user() const override { return currUser; }
    QString currentTable() const override { return currTabela; }
    void setCurrentTable(const QString &table) override { currTabela = table; }
    bool checkBox(const QString &name) const override { return strani.checkBoxes.value(name); }
    QString pathField(const QString &name) const override { return strani.pathFields.value(name); }
    bool unattended() const override { return pAutomatika; }
    bool cancelRequested() const override { return prekinjeno(); }
    void requestCancel() override { pKonec = true; }
    int stopSignal() const override;
    int commitEvery() const override { return currCommitEvery; }
    bool replication() const override { return p_replikacija; }
    bool autoPrepare() const override { return p_autoPrepare; }
    QString lastCleanRun(const QString &kind) const override { return najdizadnjiRefresh(kind); }
    LongTextStore &longTexts() override { return m_longText; }
    QString substitute(const QString &sql) const override { return zamenjave(sql); }
    void initLogParameters() override { inicializirajParametre(); }
    void startClock() override { uraStart(); }
    void writeJournalRow(const QString &kind, const QString &status) override { shranivLUNAZVT(kind, status); }
    bool appendLogLines(const QStringList &lines) override;
    void markUnclean() override { oznaciStatus(IzhodniStatus::Napake); }
    bool switchTableTriggers(const QString &owner, const QString &table, const QString &action, QStringList *errors) override
    {
        return preklopiTrigerje(owner, table, action, errors);
    }
    void switchNamedTriggers(const QStringList &names, const QString &action, QStringList *errors) override
    {
        preklopiImenovaneTrigerje(names, action, errors);
    }
    bool switchOffTriggers() const override { return currTrigers; }

    // ---- State ----------------------------------------------------------------------------
    IzhodniStatus izhodniStatus() const { return m_status; }
    // Notes an outcome; the worse one stays.
    void oznaciStatus(IzhodniStatus s);

    // Where transfers show their counters and progress; nothing is shown unless set.
    void setNapredek(transfer::TransferProgress *napredek) { m_napredek = napredek; }
    const transfer::TransferRegistry &registry() const { return m_registry; }
    const ZvtOkolje &okolje() const { return m_okolje; }
    IniFile &ini() { return m_ini; }
    const ZadnjeOsvezitve &zadnjeOsvezitve() const { return m_zadnje; }

    TOracleSession osOracle;

    bool declRunParam = false;
    QString runParamType;
    QString runParamvalue1, runParamvalue2, runParamvalue3, runParamvalue4, runParamvalue5;
    QStringList p_sl;
    QString currInclude;
    QString p_sourceBase, p_destBase;
    bool pAutomatika = false;
    bool p_autoConnect = false;
    bool pautoG = false;
    bool currMoreInstall = false;
    bool p_prvicNaFormi = true;
    bool p_autoPrepare = false;
    bool p_replikacija = false;
    bool tiAutoStart = false;  // the run timer is armed
    int p_iMUStevecVseh = 0;
    std::array<UporabnikGeslo, MaxInstalacij> bUserVrba{}, bUserFaktur{};
    std::array<QString, MaxInstalacij> bInstance{};
    QString currInstanceAs;
    QString currUserAsVrba = QStringLiteral("VRBA");
    QString currPassAsVrba;
    QString currUserAsFaktur = QStringLiteral("FAKTUR");
    QString currPassAsFaktur;
    QString pOrgMainCaption;
    QString p_nizMain, currMainCaption;
    QString caption;  // the window caption as it stands
    QString currInitParam = QStringLiteral("INT");
    bool p_zvtShrani = false;
    QString currTabela;
    bool pKonec = false;  // "Prekini" of the page
    bool menijiOmogoceni = false;  // "Osveževanje" and "Priprava" enabled
    Strani strani;

private:
    bool izvediVrstico(const UkaznaVrstica &u, const QString &vrstica);
    bool ukazConnect(const RazclenjenaVrstica &w);
    void ukazLargeRB(const RazclenjenaVrstica &w);
    void ukazSql(const RazclenjenaVrstica &w);
    void ukazReplikacija();
    void ukazSeznam(transfer::Direction smer, const RazclenjenaVrstica &w);
    void zazeniPrenos(transfer::Direction smer, const QString &postavka, const QString &pot);
    // False (reported) when the name of a general table's item is not a plain file name.
    bool jeProzilecVklopljen(const QString &lastnik, const QString &ime);
    void preklopi(const QString &lastnik, const QStringList &imena, const QStringList &kvalificirana, const QString &action,
                  bool spec, QStringList *napake);
    bool jeNavadnaPostavka(transfer::Direction smer, const QString &postavka, const QString &ime);
    bool naloziUkaze();
    void preberiNastavitveInStrani();
    bool zapisljiveNastavitve();
    QString datotecnaMapa(const QString &kljuc, const QString &privzeta) const;
    void naloziInstalacije();
    void izklopiLargeRBNaKoncu();
    QString napisZaBazo(const QString &user, const QString &baza);

    ZvtOkolje m_okolje;
    RunUi &m_ui;
    LoginDialog &m_login;
    const transfer::TransferRegistry &m_registry;
    IniFile m_ini;
    bool m_iniNeberljiv = false;  // MONITOR.INI exists but could not be read
    RunClock m_ura;
    ZadnjeOsvezitve m_zadnje;
    LongTextStore m_longText;
    transfer::TransferProgress *m_napredek = nullptr;
    transfer::TransferProgress m_brezNapredka;
    IzhodniStatus m_status = IzhodniStatus::Uspeh;
    bool m_zaprto = false;
    bool m_largeRBOdKoncu = false;
    std::unique_ptr<TriggerRecord> m_prozilci;  // the record of triggers this run switched off
    QSet<QString> m_izklopljeni;                // OWNER.NAME of triggers this run switched off  // a LARGERB of this list switched the segment on
};

}  // namespace zvt
