// What every end-to-end benchmark does around its own figures: an installation's settings
// below a scratch folder, one unattended run of a command file as `zvt @FILE` runs it, and a
// session on a demo installation for setting up and checking rows.
#pragma once

#include "core/LoginDialog.h"
#include "core/ZvtRun.h"
#include "oracle/EmbeddedBackend.h"
#include "oracle/OracleSession.h"
#include "runtime/Paths.h"
#include "runtime/RunUi.h"
#include "transfer/TransferRegistry.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace zvt::bench {

// The settings of a bench run below `root`, with `transferDir` as the transfer directory.
inline ZvtOkolje benchEnvironment(const QString &root, const QString &transferDir)
{
    ZvtOkolje o;
    o.programPath = root + QStringLiteral("/zvt");
    o.settingsPath = root + QStringLiteral("/cfg/MONITOR.INI");
    o.databasesDir = root + QStringLiteral("/databases");
    o.currentDir = root;
    o.privzete = {transferDir, root + QStringLiteral("/log/"), root + QStringLiteral("/repl/"), root + QStringLiteral("/repl/log/")};
    return o;
}

struct CommandFileRun {
    double seconds = 0;
    int status = 0;  // the run's exit status
};

// Writes `commands` to "ukazi.txt" below `root` and runs it unattended as a process of its own
// would (`zvt @FILE NULL NULL ALL DIR LOGDIR`), nothing derived at an earlier run's logon.
// `registry` keeps the pages' counters for the caller to print.
inline CommandFileRun runCommandFile(const QString &root, const QString &transferDir, const QStringList &commands, RunUi &ui,
                                     transfer::TransferRegistry &registry)
{
    const QString path = root + QStringLiteral("/ukazi.txt");
    writeTextFile(path, commands);
    BatchLoginDialog login;
    oracle::forgetDerivedPasswords();
    QElapsedTimer t;
    t.start();
    ZvtRun run(benchEnvironment(root, transferDir), ui, login, registry);
    run.FormCreate({QLatin1Char('@') + path, QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("ALL"), transferDir,
                    root + QStringLiteral("/log/")});
    run.FormActivate();
    if (!run.zaprto() && run.tiAutoStart)
        run.tiAutoStartTimer();
    run.FormClose();
    run.FormDestroy();
    return {double(t.nsecsElapsed()) / 1e9, int(run.izhodniStatus())};
}

// A session as VRBA on demo installation `database` below `root`.
inline std::unique_ptr<TOracleSession> demoSession(const QString &root, const QString &database)
{
    auto s = std::make_unique<TOracleSession>();
    s->SetDatabasesDirectory(root + QStringLiteral("/databases"));
    s->SetLogonUsername(QStringLiteral("VRBA"));
    s->SetLogonPassword(QStringLiteral("DEMO"));
    s->SetLogonDatabase(database);
    s->SetConnected(true);
    return s;
}

// The bulk floor: the sqlite3 shell reading `script` into a new database `db`; the seconds it
// took. A shell that fails ends the program, naming `what`.
inline double timeSqliteShell(const QString &script, const QString &db, const char *what)
{
    QFile::remove(db);
    QProcess sh;
    sh.setStandardInputFile(script);
    QElapsedTimer t;
    t.start();
    sh.start(QStringLiteral("sqlite3"), {db});
    sh.waitForFinished(-1);
    const double s = double(t.nsecsElapsed()) / 1e9;
    if (sh.exitStatus() != QProcess::NormalExit || sh.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3 floor %s failed: %s\n", what, sh.readAllStandardError().constData());
        std::exit(3);
    }
    return s;
}

}  // namespace zvt::bench
