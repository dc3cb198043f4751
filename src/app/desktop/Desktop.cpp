#include "desktop/Desktop.h"

#include "core/Cancel.h"
#include "desktop/dialogs/DesktopRunUi.h"
#include "desktop/general/SplosneStrani.h"
#include "desktop/login/TfmConnectOn.h"
#include "desktop/main/TfmZVT.h"
#include "core/ZvtRun.h"

#include <QApplication>

#include <memory>

namespace zvt::desktop {

int runDesktop(int &argc, char **argv, const transfer::TransferRegistry &registry)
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

    // The families' pages come from their descriptors (PageFactory.h).
    TfmZVT okno(run, registry);
    dodajUrejevalnike(okno);
    ui.setParent(&okno);
    login.setParent(&okno);
    okno.show();
    // A signal stops a running transfer at its next row; the window then closes the ordinary
    // way, which switches the rollback segment back, and the program ends as after "Konec".
    namestiPrekinitevSignalov([&okno](int) { return !okno.prenosTece() && okno.close(); });
    // The first activation (login) also runs when the window manager does not activate it.
    okno.activateWindow();
    QMetaObject::invokeMethod(&okno, &TfmZVT::aktiviraj, Qt::QueuedConnection);
    app.exec();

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
