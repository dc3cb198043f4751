// Takes the screenshots of the desktop shown in docs/: the main window, the login dialog,
// the settings page, the general tables' refresh page, the pages of the codebooks and print
// forms after a run between the demo installations, the DBF viewer and a question. Run under a
// display (docs/screenshots.sh starts Xvfb); writes PNG files into the directory given as the
// first argument.
#include "catalogues/Catalogues.h"
#include "codepage/CodePage.h"
#include "oracle/Installer.h"
#include "core/LoginDialog.h"
#include "desktop/dialogs/MessageDialog.h"
#include "desktop/catalogues/ObrPreparationForm.h"
#include "desktop/catalogues/ObrRefreshForm.h"
#include "runtime/Paths.h"
#include "tools/zvt-install/ServedInstaller.h"
#include "desktop/catalogues/SksPreparationForm.h"
#include "desktop/catalogues/SksRefreshForm.h"
#include "desktop/login/TfmConnectOn.h"
#include "desktop/viewers/TfmDBF.h"
#include "desktop/main/TfmZVT.h"
#include "dbf/XBase.h"
#include "general/SplosneTabele.h"
#include "core/ZvtRun.h"
#include "ui_ObrPreparationForm.h"
#include "ui_ObrRefreshForm.h"
#include "ui_SksPreparationForm.h"
#include "ui_SksRefreshForm.h"
#include "ui_TfmDBF.h"
#include "ui_TfmZVT.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <deque>

using namespace zvt;
using namespace zvt::desktop;

namespace {

// A RunUi that prints every message to stderr and answers yes to every question, so the run never
// waits on a dialog while pictures are taken.
class TihiUi : public RunUi {
public:
    void showMessage(const QString &text, DialogKind) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    bool askYesNo(const QString &, DialogKind) override { return true; }
};

// Logs in to TESTDB, then to the installations queued in `naslednje`.
class SamodejnaPrijava : public LoginDialog {
public:
    // Each call starts from the TESTDB credentials created in main and, if any are queued, takes
    // and removes the front entry instead; the result of connect is ignored.
    void exec(LoginFields &f, bool, const std::function<bool(const LoginFields &)> &connect) override
    {
        f = {QStringLiteral("VRBA"), QStringLiteral("GESLO1"), QStringLiteral("TESTDB"), false};
        if (!naslednje.empty()) {
            f = naslednje.front();
            naslednje.pop_front();
        }
        connect(f);
    }
    // Logins queued by main; once it is empty, every later login goes to TESTDB.
    std::deque<LoginFields> naslednje;
};

// Pumps events for ms milliseconds in slices of at most 20 ms with 10 ms sleeps in between, so
// pending layout and paint work runs before a grab; 300 ms takes at most about 30 passes.
void pocakaj(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

// Waits 300 ms, renders the widget into a pixmap and saves it under mapa; the format follows the
// name's .png suffix. The result is returned so that callers can AND it into their overall flag.
bool shrani(QWidget *w, const QString &mapa, const QString &ime)
{
    pocakaj(300);
    const bool ok = w->grab().save(QDir(mapa).filePath(ime));
    std::fprintf(stderr, "%s %s\n", ok ? "written" : "FAILED", qPrintable(ime));
    return ok;
}

// Returns s converted by toCodePage into a fresh byte array.
QByteArray cp(const QString &s)
{
    QByteArray b;
    toCodePage(s, b);
    return b;
}

// Creates KA000HED.DBF in mapa with five fields, fills it with eight rows, marks one row deleted
// and returns the file's path.
QString vzorecDbf(const QString &mapa)
{
    const QString pot = mapa + QStringLiteral("/KA000HED.DBF");
    dbf::TXBase t;
    t.DBFCreate(QFile::encodeName(pot).toStdString(),
                {"POPRAVI=C1", "SIFRA_061=C10", "NAZIV=C30", "VELJA_OD=C10", "CENA=N10,2"});
    t.SetFilename(QFile::encodeName(pot).toStdString());
    t.Open();
    const struct {
        const char *sifra;
        const char *naziv;
        const char *velja;
        const char *cena;
    } vrstice[] = {
        {"0101", "Splošna ambulanta", "01.01.2024", "12.50"},
        {"0102", "Zobozdravstvo – odrasli", "01.01.2024", "18.20"},
        {"0103", "Šolska medicina", "15.03.2024", "9.80"},
        {"0104", "Fizioterapija", "01.06.2024", "21.00"},
        {"0105", "Patronažna služba", "01.06.2024", "14.35"},
        {"0106", "Dispanzer za žene", "01.09.2024", "16.90"},
        {"0107", "Ortopedija", "01.09.2024", "24.10"},
        {"0108", "Očesna ambulanta", "01.10.2024", "19.75"},
    };
    for (const auto &v : vrstice) {
        t.AppendBlank();
        t.PutFieldByName("SIFRA_061", v.sifra);
        // The names contain non-ASCII letters from UTF-8 literals and go through cp before they
        // are stored.
        t.PutFieldByName("NAZIV", cp(QString::fromUtf8(v.naziv)).toStdString());
        t.PutFieldByName("VELJA_OD", v.velja);
        // The price is padded on the left to 10 characters, the width declared for CENA.
        t.PutFieldByName("CENA", dbf::TXBase::PadLeft(v.cena, 10));
        t.Post();
    }
    // One record is flagged deleted and posted, so the file holds a deleted row next to live ones.
    t.GotoRecord(5);
    t.SetDeleted(true);
    t.Post();
    t.Close();
    return pot;
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("ZVT"));
    // The argument check comes after QApplication is built, which takes its own arguments out of
    // argc and argv first.
    if (argc < 2) {
        std::fputs("usage: zvt-desktop-screenshots OUTPUT-DIR\n", stderr);
        return 2;
    }
    const QString izhod = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(izhod);

    // Everything below lives in this directory, which is removed when tmp is destroyed at the end
    // of main.
    QTemporaryDir tmp;
    const QString koren = tmp.path();
    // Creates TESTDB with the same user and password that SamodejnaPrijava falls back to.
    oracle::createSchema(koren + QStringLiteral("/databases/TESTDB"), QStringLiteral("VRBA"), QStringLiteral("GESLO1"));
    for (const char *d : {"/cfg", "/prenos", "/log", "/repl", "/repl/log"})
        QDir().mkpath(koren + QLatin1String(d));
    // CURR_USER, CURR_SERVER and CURR_OWNER match the schema above; the /srv/zvt paths are written
    // as text only and are not created here.
    writeTextFile(koren + QStringLiteral("/cfg/MONITOR.INI"),
                  {QStringLiteral("[ZVT]"), QStringLiteral("CURR_USER=VRBA"), QStringLiteral("CURR_SERVER=TESTDB"),
                   QStringLiteral("CURR_OWNER=VRBA"), QStringLiteral("CURR_SAVE_DIR=/srv/zvt/prenos/"),
                   QStringLiteral("CURR_DIR_LOG=/srv/zvt/log/"), QStringLiteral("CURR_REPL_SAVE_DIR=/srv/zvt/repl/"),
                   QStringLiteral("CURR_REPL_DIR_LOG=/srv/zvt/repl/log/"), QStringLiteral("CURR_SAMO_PREVERJANJE=D")});

    ZvtOkolje o;
    o.programPath = koren + QStringLiteral("/zvt");
    o.fileVersion = QStringLiteral("1.0.0.0");
    o.settingsPath = koren + QStringLiteral("/cfg/MONITOR.INI");
    o.databasesDir = koren + QStringLiteral("/databases");
    o.currentDir = koren;
    // The four directories just created, in the same order as the save, log, repl save and repl
    // log keys of the INI.
    o.privzete = {koren + QStringLiteral("/prenos/"), koren + QStringLiteral("/log/"), koren + QStringLiteral("/repl/"),
                  koren + QStringLiteral("/repl/log/")};
    TihiUi ui;
    SamodejnaPrijava prijava;
    transfer::TransferRegistry registry;
    // The returned object is kept so that the refresh page's fields can be set directly before
    // that page is shown.
    const auto splosne = registerGeneralTables(registry);
    registerCatalogues(registry);
    ZvtRun run(o, ui, prijava, registry);
    // Paired with FormDestroy at the end of main, which runs only after the window is closed.
    run.FormCreate({});

    // Cleared by any failed save or any menu item that does not open the expected page; it decides
    // the exit code.
    bool ok = true;
    {
        // The login dialog is built on its own and destroyed at the end of this block, before the
        // main window exists.
        TfmConnectOn d({QStringLiteral("VRBA"), QStringLiteral("GESLO1"), QStringLiteral("TESTDB"), false},
                       {QStringLiteral("PROD"), QStringLiteral("TESTDB"), QStringLiteral("UCNA")}, false, {});
        d.show();
        ok &= shrani(&d, izhod, QStringLiteral("login.png"));
    }

    TfmZVT okno(run, registry);
    okno.show();
    okno.aktiviraj();
    ok &= shrani(&okno, izhod, QStringLiteral("main.png"));
    // Triggering the menu action switches the window to the settings page before the grab.
    okno.ui()->Nastavitev1->trigger();
    ok &= shrani(&okno, izhod, QStringLiteral("settings.png"));
    {
        // The refresh page as a finished refresh leaves it.
        SplosneStrani &s = splosne->strani;
        // These fields are filled before the menu item is triggered, so that the page shows them
        // when it opens.
        s.edStrOsvezitev = QStringLiteral("/srv/zvt/prenos/KG000SS0.str");
        s.gbOsvezitev = QStringLiteral("KG000SS0");
        s.edKljucOsv = QStringLiteral("SIFRA_061");
        s.edAutoOsv = QString();
        s.btOsSplosnoEnabled = true;
        s.cbUpdateFields = {{QStringLiteral("NAZIV"), true}, {QStringLiteral("VELJA_OD"), true}, {QStringLiteral("CENA"), true},
                            {QStringLiteral("DATUM_IPL"), false}};
        // Seven counter strings, one left empty, as the refresh page displays them.
        splosne->stevci = {QStringLiteral("1250"), QStringLiteral("12"), QStringLiteral("31"), QStringLiteral("12"),
                           QStringLiteral("31"), QString(), QStringLiteral("2")};
        okno.ui()->mmOsvSplosne->trigger();
        ok &= shrani(&okno, izhod, QStringLiteral("general-refresh.png"));
    }

    {
        // The codebooks and print forms, prepared on the demo SOURCE and refreshed into TARGET
        // through their pages: the counters as the runs leave them.
        served::InstallOptions io;
        io.servedDir = QStringLiteral(ZVT_SOURCE_DIR "/served");
        // Both demos are installed under databases beside TESTDB, so that a login naming SOURCE or
        // TARGET finds them.
        for (auto [ime, demo] : {std::pair{"SOURCE", served::Demo::Source}, std::pair{"TARGET", served::Demo::Target}}) {
            io.directory = koren + QStringLiteral("/databases/") + QLatin1String(ime);
            io.demo = demo;
            served::install(io);
        }
        // The first Prijava1Click below uses the SOURCE entry and the second the TARGET entry; any
        // later login falls back to TESTDB.
        prijava.naslednje = {{QStringLiteral("VRBA"), QStringLiteral("DEMO"), QStringLiteral("SOURCE"), false},
                             {QStringLiteral("VRBA"), QStringLiteral("DEMO"), QStringLiteral("TARGET"), false}};
        okno.Prijava1Click();
        okno.ui()->mmPripraviSKS->trigger();
        // qobject_cast yields null if the current page is of another type; then no picture is
        // taken and ok is cleared.
        if (auto *s = qobject_cast<SksPreparationForm *>(okno.trenutnaStran())) {
            s->ui()->btPripravaSKS->click();
            ok &= shrani(&okno, izhod, QStringLiteral("sks-prepare.png"));
        } else {
            ok = false;
        }
        okno.ui()->mmPripraviObrazci->trigger();
        if (auto *s = qobject_cast<ObrPreparationForm *>(okno.trenutnaStran())) {
            s->ui()->btPripraviObr->click();
            ok &= shrani(&okno, izhod, QStringLiteral("obr-prepare.png"));
        } else {
            ok = false;
        }
        // The second login takes the TARGET entry, so the refreshes below run against the second
        // demo.
        okno.Prijava1Click();
        // A refresh ends on the start page; its menu item shows the counters again.
        okno.ui()->mmOsveziSKS->trigger();
        if (auto *s = qobject_cast<SksRefreshForm *>(okno.trenutnaStran())) {
            s->ui()->btOsveziSKS->click();
            okno.ui()->mmOsveziSKS->trigger();
            ok &= shrani(&okno, izhod, QStringLiteral("sks-refresh.png"));
        } else {
            ok = false;
        }
        okno.ui()->mmOsveziObr->trigger();
        if (auto *s = qobject_cast<ObrRefreshForm *>(okno.trenutnaStran())) {
            s->ui()->btOsveziOBR->click();
            okno.ui()->mmOsveziObr->trigger();
            ok &= shrani(&okno, izhod, QStringLiteral("obr-refresh.png"));
        } else {
            ok = false;
        }
    }

    {
        // The parent is the main window; "\r\n" splits the text into two lines.
        SporocilniDialog d(QStringLiteral("Napaka pri vpisu vrstice 0103 v KA000HED.\r\nNADALJEVANJE?"),
                           VrstaSporocila::Warning, mbYes | mbNo, &okno);
        d.show();
        ok &= shrani(&d, izhod, QStringLiteral("question.png"));
    }
    {
        // The viewer is given TihiUi, so any message it raises goes to stderr instead of a dialog.
        TfmDBF d(ui, &okno);
        d.odpri(vzorecDbf(koren + QStringLiteral("/prenos")), nullptr);
        // Moves to a record other than the first before the grab.
        d.pojdiNa(3);
        d.show();
        ok &= shrani(&d, izhod, QStringLiteral("dbf-viewer.png"));
    }
    okno.close();
    // Run only after the window has closed; 0 is returned only if every save succeeded and every
    // expected page opened.
    run.FormDestroy();
    return ok ? 0 : 1;
}
