// The cancel request of a run ("Prekini"): set by the page's button, or by SIGINT, SIGTERM
// and SIGHUP, and tested by every transfer before its next row.
#pragma once

#include <functional>

namespace zvt {

// Installs handlers for SIGINT, SIGTERM and SIGHUP that only raise the cancel request, so the
// run stops at its next row and still switches triggers and the rollback segment back and
// saves the long-text store before the program ends. SIGPIPE is ignored: a closed standard
// error or pipe must not end a transfer halfway; the write fails instead.
//
// `inEventLoop`, when given, is called from the event loop of the calling thread after a
// signal arrived (the handler itself may do nothing more than set a flag), and again every
// 100 ms until it returns true: the desktop closes its window there once no transfer runs
// any more. It needs a QCoreApplication.
void namestiPrekinitevSignalov(std::function<bool(int signal)> inEventLoop = {});

// True once one of those signals arrived.
bool signalPrekinitve();

// The number of the signal that raised the request (SIGINT, SIGTERM or SIGHUP), 0 when none
// did, so the run can say why it stopped.
int signalStopped();

// Clears the request (for tests).
void ponastaviSignalPrekinitve();

}  // namespace zvt
