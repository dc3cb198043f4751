// The demo installations of the served system, made once per test program and copied for each
// test that changes them.
#pragma once

#include "tools/zvt-install/ServedInstaller.h"

#include <QString>

namespace zvt::test {

// The folder of a pristine demo installation, made on first use; never to be changed.
QString pristineDemo(served::Demo demo);

// Copies a pristine demo installation into `directory` (created when missing). False when a
// file could not be copied.
bool copyDemo(served::Demo demo, const QString &directory);

}  // namespace zvt::test
