// zvt-dbf: looks into and edits DBF transfer files from the command line.
//
// Every value goes through the code-page conversion point, so the tool shows and writes
// exactly what a transfer would. Any error, including the ones the table object only
// records silently, ends the run with status 1 and a message naming the file and field.
#pragma once

#include <QByteArray>
#include <QList>

#include <cstdio>

namespace zvt::tools {

// Runs one zvt-dbf command. `args` excludes the program name and are taken as
// UTF-8 (file names are passed on as they are). Returns the exit status:
// 0 done, 1 an error or a usage error.
int runZvtDbf(const QList<QByteArray> &args, std::FILE *out, std::FILE *err);

}  // namespace zvt::tools
