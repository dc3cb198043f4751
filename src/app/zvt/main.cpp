// ZVT: carries reference data of the health-care information system between installations
// through DBF transfer files.
//
// This build runs command lists unattended: "zvt @file [source] [destination] [include]
// [transfer dir] [log dir]" or a single command made of parameters 1 to 4. Messages go to
// standard error and questions take their default answer. Without parameters the desktop
// window starts when a display is there and ZVT_BATCH is not set; otherwise such a start
// says so and ends.
#include "oracle/Allocator.h"
#include "core/Cancel.h"
#include "desktop/Desktop.h"
#include "zvt/Families.h"
#include "core/LoginDialog.h"
#include "runtime/RunUi.h"
#include "transfer/TransferRegistry.h"
#include "core/ZvtRun.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <exception>

int main(int argc, char *argv[])
{
    // Transactions come and go by the thousand in a refresh: the heap is kept, not trimmed
    // and grown again each time.
    zvt::oracle::tuneAllocatorForTransfers();
    zvt::transfer::TransferRegistry registry;
    zvt::registerTransfers(registry);
    if (argc <= 1 && !zvt::isBatchEnvironment())
        return zvt::desktop::runDesktop(argc, argv, registry);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zvt"));
    const QStringList parametri = app.arguments().mid(1);

    if (parametri.isEmpty()) {
        std::fputs("ZVT: namizje brez zaslona (ali z ZVT_BATCH=1) ni na voljo. Zaženite ZVT z ukazno datoteko "
                   "(zvt @datoteka ...) ali z enim ukazom.\n"
                   "ZVT: the desktop is not available without a display (or with ZVT_BATCH=1). Start ZVT with a "
                   "command file (zvt @file ...) or with a single command.\n",
                   stderr);
        return int(zvt::IzhodniStatus::Neuspeh);
    }
    // With parameters the run is unattended whether or not a display is there: no dialog of
    // this build could wait for a user.
    zvt::namestiPrekinitevSignalov();

    zvt::BatchRunUi ui;
    zvt::BatchLoginDialog login;

    zvt::ZvtRun run(zvt::ZvtOkolje::zaProgram(QCoreApplication::applicationFilePath()), ui, login, registry);
    try {
        run.FormCreate(parametri);
        run.FormActivate();
        if (!run.zaprto() && run.tiAutoStart) {
            QTimer::singleShot(500, &app, [&] {
                try {
                    run.tiAutoStartTimer();
                } catch (const std::exception &e) {
                    ui.showMessage(QString::fromLocal8Bit(e.what()), zvt::DialogKind::Error);
                    run.oznaciStatus(zvt::IzhodniStatus::Neuspeh);
                }
                QCoreApplication::quit();
            });
            app.exec();
        } else if (!run.zaprto()) {
            // Nothing can run: the login did not lead to a session that a list could use.
            run.oznaciStatus(zvt::IzhodniStatus::Neuspeh);
        }
    } catch (const std::exception &e) {
        // Whatever escaped the run's own handling still ends it in order below.
        ui.showMessage(QString::fromLocal8Bit(e.what()), zvt::DialogKind::Error);
        run.oznaciStatus(zvt::IzhodniStatus::Neuspeh);
    }
    run.FormClose();
    run.FormDestroy();
    return int(run.izhodniStatus());
}
