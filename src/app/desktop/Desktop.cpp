#include "Desktop.h"

#include "Cancel.h"
#include "DesktopRunUi.h"
#include "SplosneStrani.h"
#include "SplosneTabele.h"
#include "TfmConnectOn.h"
#include "TfmZVT.h"
#include "ZvtRun.h"

#include <QApplication>

#include <memory>

namespace zvt::desktop {

namespace {

// The desktop's dialogs while runDesktop runs.
DesktopRunUi *g_ui = nullptr;

}  // namespace

void pokaziRezultat(const QString &pot)
{
    if (g_ui)
        g_ui->pokaziRezultat(pot);
}

void napredek(qint64 opravljeno, qint64 skupaj)
{
    if (g_ui)
        g_ui->napredek(opravljeno, skupaj);
}

int runDesktop(int &argc, char **argv, const TransferRegistry &registry, SplosniPrenos *splosne)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zvt"));
    QApplication::setApplicationDisplayName(QStringLiteral("ZVT"));

    DesktopRunUi ui;
    ZvtRun *runKazalec = nullptr;
    DesktopLoginDialog login([&runKazalec] { return runKazalec ? runKazalec->osOracle.AliasList() : QStringList(); });
    ZvtRun run(ZvtOkolje::zaProgram(QCoreApplication::applicationFilePath()), ui, login, registry);
    runKazalec = &run;
    try {
        run.FormCreate({});
    } catch (const std::exception &e) {
        ui.showMessage(QString::fromLocal8Bit(e.what()), DialogKind::Error);
        return int(IzhodniStatus::Neuspeh);
    }

    TfmZVT okno(run, registry);
    std::unique_ptr<SplosniPrenos> lastneSplosne;
    if (!splosne) {
        lastneSplosne = std::make_unique<SplosniPrenos>();
        splosne = lastneSplosne.get();
    }
    dodajSplosneStrani(okno, *splosne);
    dodajUrejevalnike(okno);
    ui.setParent(&okno);
    ui.setNapredek([&okno](qint64 opravljeno, qint64 skupaj) { okno.napredek(opravljeno, skupaj); });
    login.setParent(&okno);
    g_ui = &ui;
    okno.show();
    // A signal stops a running transfer at its next row; the window then closes the ordinary
    // way, which switches the rollback segment back, and the program ends as after "Konec".
    namestiPrekinitevSignalov([&okno](int) { return !okno.prenosTece() && okno.close(); });
    // The first activation (login) also runs when the window manager does not activate it.
    okno.activateWindow();
    QMetaObject::invokeMethod(&okno, &TfmZVT::aktiviraj, Qt::QueuedConnection);
    app.exec();
    g_ui = nullptr;

    try {
        run.FormDestroy();
    } catch (const std::exception &e) {
        ui.setParent(nullptr);
        ui.showMessage(QString::fromLocal8Bit(e.what()), DialogKind::Error);
        run.oznaciStatus(IzhodniStatus::Neuspeh);
    }
    return int(run.izhodniStatus());
}

}  // namespace zvt::desktop
