/*
 * Writes each message and question to standard error in the local 8-bit encoding, flushed at once,
 * and decides from the environment whether this batch variant is needed.
 */
#include "runtime/RunUi.h"

#include <cstdio>

namespace zvt {

void BatchRunUi::showMessage(const QString &text, DialogKind)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

bool BatchRunUi::askYesNo(const QString &text, DialogKind)
{
    std::fprintf(stderr, "%s [Da]\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    // Answers Yes without reading any input, so a question never blocks an unattended run.
    return true;
}

bool isBatchEnvironment(const QProcessEnvironment &env)
{
    if (env.value(QStringLiteral("ZVT_BATCH")) == QLatin1String("1"))
        return true;
    if (env.value(QStringLiteral("QT_QPA_PLATFORM")) == QLatin1String("offscreen"))
        return true;
    return env.value(QStringLiteral("DISPLAY")).isEmpty() && env.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
}

}  // namespace zvt
