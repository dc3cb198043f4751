// The desktop's entry: builds the application, the dialogs and the main window over one run
// of run control, and runs until the window closes.
#pragma once

#include "TransferRegistry.h"

#include <QStringList>

namespace zvt {
class SplosniPrenos;
}

namespace zvt::desktop {

// Runs ZVT interactively (no command-line parameters, a display present). Creates the
// QApplication itself, so the caller must not have created one. `registry` holds the
// transfers that are built; `splosne` is the general-table transfer whose pages the window
// shows (the desktop keeps one of its own when none is given). Returns the program's exit
// status: 0, or 1 when the first login was left unconnected.
int runDesktop(int &argc, char **argv, const TransferRegistry &registry, SplosniPrenos *splosne = nullptr);

// Hooks for transfers that take them as plain functions, acting on the running desktop (and
// doing nothing without one): the result viewer "Spremembe" after "PREGLED?" was answered
// Yes, and the progress between rows, which also lets "Prekini" be pressed.
void pokaziRezultat(const QString &pot);
void napredek(qint64 opravljeno, qint64 skupaj);

}  // namespace zvt::desktop
