// The cancel request of a run ("Prekini"): set by the page's button, or by SIGINT and
// SIGTERM in a run from the command line, and tested by every transfer before its next row.
#pragma once

namespace zvt {

// Installs handlers for SIGINT and SIGTERM that only raise the cancel request, so the run
// stops at its next row and still switches triggers and the rollback segment back and saves
// the long-text store before the program ends.
void namestiPrekinitevSignalov();

// True once SIGINT or SIGTERM arrived.
bool signalPrekinitve();

// The signal that raised the request, 0 when none did.
int signalStopped();

// Clears the request (for tests).
void ponastaviSignalPrekinitve();

}  // namespace zvt
