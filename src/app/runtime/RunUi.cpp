#include "RunUi.h"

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
    return true;
}

}  // namespace zvt
