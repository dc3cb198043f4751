// Shared pieces of the desktop tests: a recording stand-in for the message dialogs, a
// scripted login, and an embedded installation "TESTDB" with a run of ZVT over it whose
// settings and directories lie in a temporary directory.
#pragma once

#include "oracle/Installer.h"
#include "core/LoginDialog.h"
#include "runtime/Paths.h"
#include "runtime/RunUi.h"
#include "catalogues/Catalogues.h"
#include "groups/Groups.h"
#include "general/SplosneTabele.h"
#include "transfer/TransferRegistry.h"
#include "core/ZvtRun.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <memory>

namespace zvt::test {

// Makes a window the active one, as a click on it does, so that its keyboard accelerators
// answer.
inline bool aktiviraj(QWidget *w)
{
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

// A modal dialog that a test drives is closed after a while if the test's keys did not
// close it, so that a fault fails the test instead of hanging it.
inline void varovalo(QDialog &d)
{
    QTimer::singleShot(10000, &d, [&d] { d.done(-99); });
}

// Records what was shown and asked; answers every question with `odgovor`.
class ZapisovalniUi : public RunUi {
public:
    void showMessage(const QString &text, DialogKind) override { sporocila << text; }
    bool askYesNo(const QString &text, DialogKind) override
    {
        vprasanja << text;
        return odgovor;
    }
    void pokaziRezultat(const QString &pot) override { rezultati << pot; }
    bool pokazano(const QString &del) const
    {
        for (const QString &s : sporocila)
            if (s.contains(del))
                return true;
        return false;
    }
    bool odgovor = true;
    QStringList sporocila;
    QStringList vprasanja;
    QStringList rezultati;  // files the result viewer was asked to show
};

// A login dialog that presses "&Prijava" with the scripted fields, one set per login; an
// empty script leaves the dialog with "&Izhod".
class SkriptnaPrijava : public LoginDialog {
public:
    void exec(LoginFields &fields, bool, const std::function<bool(const LoginFields &)> &connect) override
    {
        ++odprta;
        if (poskusi.empty())
            return;
        LoginFields f = poskusi.front();
        poskusi.pop_front();
        if (connect(f))
            fields = f;
    }
    std::deque<LoginFields> poskusi;
    int odprta = 0;
};

inline QString beriVir(const QString &relative)
{
    QFile f(QStringLiteral(ZVT_SOURCE_DIR "/") + relative);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The installation, the settings and one run over them.
class NamizjeOkolje {
public:
    NamizjeOkolje()
    {
        // The families as the program registers them; a test gives one a transfer with give().
        registerGeneralTables(registry);
        registerCatalogues(registry);
        registerGroups(registry);
        koren = tmp.path();
        baze = koren + QStringLiteral("/databases");
        const QString install = baze + QStringLiteral("/TESTDB");
        oracle::createSchema(install, QStringLiteral("VRBA"), QStringLiteral("GESLO1"));
        oracle::createSchema(install, QStringLiteral("LUNA_UTIL"), QStringLiteral("LUNA"));
        oracle::runDdlScript(install, QStringLiteral("LUNA_UTIL"), beriVir(QStringLiteral("served/schema/luna_util.sql")));
        for (const char *d : {"/cfg", "/prenos", "/log", "/repl", "/repl/log"})
            QDir().mkpath(koren + QLatin1String(d));
        nastavitve({QStringLiteral("[ZVT]"), QStringLiteral("CURR_USER=VRBA"), QStringLiteral("CURR_SERVER=TESTDB"),
                    QStringLiteral("CURR_SAVE_DIR=") + koren + QStringLiteral("/prenos/"),
                    QStringLiteral("CURR_DIR_LOG=") + koren + QStringLiteral("/log/"),
                    QStringLiteral("CURR_REPL_SAVE_DIR=") + koren + QStringLiteral("/repl/"),
                    QStringLiteral("CURR_REPL_DIR_LOG=") + koren + QStringLiteral("/repl/log/")});
    }

    void nastavitve(const QStringList &vrstice) { writeTextFile(potNastavitev(), vrstice); }
    QString potNastavitev() const { return koren + QStringLiteral("/cfg/MONITOR.INI"); }
    QString beriNastavitve() const
    {
        QFile f(potNastavitev());
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    ZvtOkolje okolje() const
    {
        ZvtOkolje o;
        o.programPath = koren + QStringLiteral("/zvt");
        o.fileVersion = QStringLiteral("1.2.3.4");
        o.settingsPath = potNastavitev();
        o.databasesDir = baze;
        o.currentDir = koren;
        o.privzete = {koren + QStringLiteral("/prenos/"), koren + QStringLiteral("/log/"), koren + QStringLiteral("/repl/"),
                      koren + QStringLiteral("/repl/log/")};
        return o;
    }

    // Gives family `item` transfer `t` in a direction; with `genericPage` the family runs from
    // the generic transfer page instead of a page of its own.
    void give(transfer::Direction smer, const QString &item, transfer::Transfer t, bool genericPage = false)
    {
        transfer::FamilyDescriptor d = *registry.byItem(item);
        (smer == transfer::Direction::Refresh ? d.refresh : d.prepare) = std::move(t);
        if (genericPage)
            d.page.clear();
        registry.add(d);
    }

    // Creation as the program makes it (no parameters: an interactive start).
    // The general tables' state, which their pages show.
    SplosniPrenos &splosne() const { return *std::dynamic_pointer_cast<SplosniPrenos>(registry.general().state); }

    ZvtRun &ustvari()
    {
        run = std::make_unique<ZvtRun>(okolje(), ui, prijava, registry);
        run->FormCreate({});
        return *run;
    }

    static LoginFields pravilna() { return {QStringLiteral("VRBA"), QStringLiteral("GESLO1"), QStringLiteral("TESTDB"), false}; }
    static LoginFields napacna() { return {QStringLiteral("VRBA"), QStringLiteral("NAROBE"), QStringLiteral("TESTDB"), false}; }

    QTemporaryDir tmp;
    QString koren, baze;
    ZapisovalniUi ui;
    SkriptnaPrijava prijava;
    transfer::TransferRegistry registry;
    std::unique_ptr<ZvtRun> run;
};

}  // namespace zvt::test
