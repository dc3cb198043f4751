/*
 * Passes every argument after the program name, as bytes, to runZvtDbf, whose result becomes the
 * exit status.
 */
#include "tools/zvt-dbf/DbfTool.h"

int main(int argc, char **argv)
{
    QList<QByteArray> args;
    for (int i = 1; i < argc; ++i)
        args << QByteArray(argv[i]);
    return zvt::tools::runZvtDbf(args, stdout, stderr);
}
