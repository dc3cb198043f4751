// The groups transfer end to end, as build/zvt runs it: the source installation filled with
// SQL inserts in one transaction, PREPARE GRUPE there over a groups text that lists every group,
// then REFRESH GRUPE at the target three times: every row new; nothing new (only the HCs, which
// are always written again); and after a tenth of the group-activity links was dropped at the
// source and PREPARE ran again, so the closing pass deletes them at the target. Each run is a
// whole run (login, journal row, log line, summary file) and is set against the sqlite3
// command-line shell loading as many rows in one transaction.
//
// --groups N groups (KA061GRP, at most 99, the groups text's limit), each with --activities A
// activities of its own (KA060AK0, PO061GRP) with one service each (KA062NHC) and one unit link
// (PO061SPG); every third group is of kind H with --hcs H HCs (KA055HC0, PO065HC0), each with
// its laboratory row (KA055LAB) and one service (KA062NHH). Units and services are the same in
// both installations. The stamping triggers are switched off while the target is written
// (CURR_TRIGGERS=D), so the carried stamps make the second run find nothing changed.
//
// zvt_groups_bench [--groups N] [--activities A] [--hcs H] [--dir DIR] [--no-indexes]
#include "support/BenchRun.h"

#include "oracle/Allocator.h"
#include "oracle/Installer.h"
#include "core/LoginDialog.h"
#include "oracle/OracleQuery.h"
#include "oracle/OracleSession.h"
#include "runtime/Paths.h"
#include "runtime/RunLog.h"
#include "runtime/RunUi.h"
#include "tools/zvt-install/ServedInstaller.h"
#include "zvt/Families.h"
#include "core/ZvtRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace zvt;

namespace {

class QuietUi : public RunUi {
public:
    void showMessage(const QString &text, DialogKind) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    bool askYesNo(const QString &text, DialogKind) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return true;
    }
};

QString root, prenos;

// The summary rows of the last refresh: "TABLE all/new/changed/errors", and the rows read.
QString summaryCounts(qint64 *read)
{
    QStringList lines, out;
    readTextLines(potRezultata(prenos, QStringLiteral("napGrupe.txt")), lines);
    *read = 0;
    for (const QString &l : lines) {
        const QStringList f = l.trimmed().split(QLatin1Char('\t'), Qt::SkipEmptyParts);
        if (f.size() < 4 || f.first() == QLatin1String("tabela"))
            continue;
        *read += f.at(1).toLongLong();
        out << f.first().trimmed() + QLatin1Char(' ') + f.mid(1).join(QLatin1Char('/'));
    }
    qint64 deleted = 0;
    for (const QString &l : lines)
        deleted += l.startsWith(QLatin1String("BRISANO ")) ? 1 : 0;
    return out.join(QStringLiteral(", ")) + QStringLiteral("; deleted %1").arg(deleted);
}

// One unattended run of a command list; gives the seconds it took. A run that does not end
// with status 0 ends the benchmark: its figures would not be of a clean run.
double run(const QStringList &commands, qint64 *read = nullptr)
{
    QuietUi ui;
    transfer::TransferRegistry registry;
    registerTransfers(registry);
    const bench::CommandFileRun zvt = bench::runCommandFile(root, prenos, commands, ui, registry);
    QString counts;
    if (read)
        counts = summaryCounts(read);
    std::printf("   %s: %.2f s, status %d%s%s\n", qPrintable(commands.last()), zvt.seconds, zvt.status, counts.isEmpty() ? "" : ", ",
                qPrintable(counts));
    if (zvt.status != 0) {
        std::fprintf(stderr, "%s ended with status %d; the figures would not be of a clean run.\n", qPrintable(commands.last()), zvt.status);
        std::exit(2);
    }
    return zvt.seconds;
}

std::unique_ptr<TOracleSession> session(const QString &database)
{
    return bench::demoSession(root, database);
}

void execute(const QString &database, const std::function<void(const std::function<void(const QString &)> &)> &rows)
{
    auto s = session(database);
    TOracleQuery q(s.get());
    rows([&](const QString &sql) {
        q.SQL().clear();
        q.SQL() << sql;
        q.Execute();
    });
    s->Commit();
}

// ---- The rows -----------------------------------------------------------------------------

using Out = std::function<void(const QString &)>;
QString n(qint64 v) { return QString::number(v); }
constexpr int Units = 10, Services = 50;
const QString Stamp = QStringLiteral("to_date('15.01.2025 07:45:00','DD.MM.YYYY HH24:MI:SS')");

QString groupCode(int g) { return QStringLiteral("G%1").arg(g, 3, 10, QLatin1Char('0')); }
bool kindH(int g) { return g % 3 == 0; }

// Units and services: the same in both installations, not transferred.
void sharedRows(const Out &out)
{
    for (int u = 1; u <= Units; ++u)
        out(QStringLiteral("insert into vrba.KR031ORG (sifra031,code_031,desc_031,stat_031) values (%1,'U%2','Enota %1','1')")
                .arg(n(u), QStringLiteral("%1").arg(u, 2, 10, QLatin1Char('0'))));
    for (int s = 1; s <= Services; ++s)
        out(QStringLiteral("insert into vrba.KA011NHC (sifra011,code_011,type_011,opis_011) values (%1,'S%2','ST','Storitev %1')")
                .arg(n(s), QStringLiteral("%1").arg(s, 3, 10, QLatin1Char('0'))));
}

// The transferred rows of the source, one statement a row.
void sourceRows(int groups, int activities, int hcs, const Out &out)
{
    int activity = 0, hc = 0;
    for (int g = 1; g <= groups; ++g) {
        out(QStringLiteral("insert into vrba.KA061GRP (sifra061,code_061,desc_061,level231,empty061,type_061,stat_061,datumipl,user_ipl) "
                           "values (%1,'%2','Skupina %1','1','N','%3','1',%4,'VRBA')")
                .arg(n(g), groupCode(g), kindH(g) ? QStringLiteral("H") : QStringLiteral("A"), Stamp));
        out(QStringLiteral("insert into vrba.PO061SPG (idpo_061,sifra061,sifra031,ordr_061,perf_061,datumipl,user_ipl) "
                           "values (%1,%1,%2,1,'D',%3,'VRBA')")
                .arg(n(g), n(1 + g % Units), Stamp));
        for (int a = 1; a <= activities; ++a) {
            ++activity;
            out(QStringLiteral("insert into vrba.KA060AK0 (sifra060,code_060,sifra031,tip__060,opis_060,traj_060,stat_060,info_060,datumipl,user_ipl) "
                               "values (%1,'A%2',%3,'A','Aktivnost %1 skupine %4',30,'1','Navodilo za aktivnost %1',%5,'VRBA')")
                    .arg(n(activity), QStringLiteral("%1").arg(activity, 6, 10, QLatin1Char('0')), n(1 + activity % Units), groupCode(g),
                         Stamp));
            out(QStringLiteral("insert into vrba.PO061GRP (idpo_061,sifra061,sifra060,datumipl,user_ipl) values (%1,%2,%1,%3,'VRBA')")
                    .arg(n(activity), n(g), Stamp));
            out(QStringLiteral("insert into vrba.KA062NHC (sifra062,sifra060,sifra011,kol1_062,stat_062,datumipl,user_ipl) "
                               "values (%1,%1,%2,1,'1',%3,'VRBA')")
                    .arg(n(activity), n(1 + activity % Services), Stamp));
        }
        if (!kindH(g))
            continue;
        for (int h = 1; h <= hcs; ++h) {
            ++hc;
            out(QStringLiteral("insert into vrba.KA055HC0 (sifra055,code_055,konc_055,type_055,desc_055,stat_055,datumipl,user_ipl) "
                               "values (%1,'H%2','D','HC','Zdravstvena storitev %1','1',%3,'VRBA')")
                    .arg(n(hc), QStringLiteral("%1").arg(hc, 6, 10, QLatin1Char('0')), Stamp));
            out(QStringLiteral("insert into vrba.PO065HC0 (idpo_065,sifra061,sifra055,ordin065,card_065,datumipl,user_ipl) "
                               "values (%1,%2,%1,%3,1,%4,'VRBA')")
                    .arg(n(hc), n(g), n(h), Stamp));
            out(QStringLiteral("insert into vrba.KA055LAB (sifra055,izvid055,refmi055,refma055,stdec055,datumipl,user_ipl) "
                               "values (%1,'D',1.5,9.75,2,%2,'VRBA')")
                    .arg(n(hc), Stamp));
            out(QStringLiteral("insert into vrba.KA062NHH (sifra062,sifra055,sifra011,kol1_062,stat_062,datumipl,user_ipl) "
                               "values (%1,%1,%2,1,'1',%3,'VRBA')")
                    .arg(n(hc), n(1 + hc % Services), Stamp));
        }
    }
}

// The lookup and link columns indexed, as on the served system's databases; the served
// schema's embedded script declares no indexes.
const QStringList Indexes{
    QStringLiteral("create index BENCH_KA061GRP on KA061GRP (CODE_061)"),
    QStringLiteral("create index BENCH_KA060AK0 on KA060AK0 (CODE_060)"),
    QStringLiteral("create index BENCH_KR031ORG on KR031ORG (CODE_031)"),
    QStringLiteral("create index BENCH_KA011NHC on KA011NHC (CODE_011)"),
    QStringLiteral("create index BENCH_KA055HC0 on KA055HC0 (CODE_055)"),
    QStringLiteral("create index BENCH_PO061GRP on PO061GRP (SIFRA061, SIFRA060)"),
    QStringLiteral("create index BENCH_PO061SPG on PO061SPG (SIFRA061, SIFRA031)"),
    QStringLiteral("create index BENCH_PO065HC0 on PO065HC0 (SIFRA061, SIFRA055)"),
    QStringLiteral("create index BENCH_PO055SHC on PO055SHC (SIFRA055, SIFNA055)"),
    QStringLiteral("create index BENCH_PO055SHC2 on PO055SHC (SIFNA055)"),
    QStringLiteral("create index BENCH_KA062NHC on KA062NHC (SIFRA060, SIFRA011)"),
    QStringLiteral("create index BENCH_KA062NHH on KA062NHH (SIFRA055, SIFRA011)"),
    QStringLiteral("create index BENCH_KA055LAB on KA055LAB (SIFRA055)")};

// ---- The floor: the sqlite3 shell loading as many rows in one transaction ---------------------

// The tables are made from the inserts' column lists (sqlite3 takes columns without types).
double floorRun(qint64 rows, const std::function<void(const Out &)> &source)
{
    const QString script = root + QStringLiteral("/floor.sql");
    const QString db = root + QStringLiteral("/floor.db");
    static const QRegularExpression insert(QStringLiteral("^insert into vrba\\.(\\w+) \\(([^)]*)\\)"));
    QSet<QString> tables;
    QByteArray ddl, body;
    qint64 written = 0;
    // As many rows as the refresh read: the source rows again, cycling with new keys if needed.
    for (int round = 0; written < rows; ++round) {
        source([&](const QString &sql) {
            if (written >= rows)
                return;
            const auto m = insert.match(sql);
            if (!tables.contains(m.captured(1))) {
                tables.insert(m.captured(1));
                ddl += "create table " + m.captured(1).toUtf8() + " (" + m.captured(2).toUtf8() + ");\n";
            }
            QString s = QString(sql).remove(QStringLiteral("vrba."));
            s.replace(QStringLiteral("to_date('15.01.2025 07:45:00','DD.MM.YYYY HH24:MI:SS')"), QStringLiteral("'2025-01-15 07:45:00'"));
            if (round > 0)
                s.replace(QRegularExpression(QStringLiteral("values \\((\\d+)")), QStringLiteral("values (%1\\1").arg(round));
            body += s.toUtf8() + ";\n";
            ++written;
        });
    }
    QFile f(script);
    f.open(QIODevice::WriteOnly);
    f.write(ddl + "begin;\n" + body + "commit;\n");
    f.close();
    const double s = bench::timeSqliteShell(script, db, "groups");
    return s;
}

// `floorRows` the floor loaded in `floor` seconds; the last column sets the two rates side by side.
void line(const char *what, qint64 rows, double s, qint64 floorRows, double floor)
{
    const double rate = double(rows) / s, floorRate = double(floorRows) / floor;
    std::printf("| %s | %lld | %.2f | %.0f | %.2f | %.0f | %.1f |\n", what, static_cast<long long>(rows), s, rate, floor, floorRate,
                floorRate / rate);
}

}  // namespace

int main(int argc, char **argv)
{
    oracle::tuneAllocatorForTransfers();
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int groups = 99, activities = 200, hcs = 30;
    bool indexes = true;
    QString dir;
    const QStringList a = app.arguments();
    for (int i = 1; i < a.size(); ++i) {
        if (a[i] == QLatin1String("--no-indexes"))
            indexes = false;
        else if (i + 1 >= a.size())
            break;
        else if (a[i] == QLatin1String("--groups"))
            groups = std::clamp(a[++i].toInt(), 1, 99);
        else if (a[i] == QLatin1String("--activities"))
            activities = std::max(1, a[++i].toInt());
        else if (a[i] == QLatin1String("--hcs"))
            hcs = std::max(1, a[++i].toInt());
        else if (a[i] == QLatin1String("--dir"))
            dir = a[++i];
    }
    QTemporaryDir tmp((dir.isEmpty() ? QDir::tempPath() : dir) + QStringLiteral("/zvt-groups-bench-XXXXXX"));
    root = tmp.path();
    prenos = root + QStringLiteral("/prenos/");
    for (const char *d : {"prenos", "log", "cfg", "databases"})
        QDir().mkpath(root + QLatin1Char('/') + QLatin1String(d));
    writeTextFile(root + QStringLiteral("/cfg/MONITOR.INI"), {QStringLiteral("[ZVT]"), QStringLiteral("CURR_TRIGGERS=D")});

    for (const char *database : {"SOURCE", "TARGET"}) {
        served::InstallOptions o;
        o.servedDir = QStringLiteral(ZVT_SOURCE_DIR "/served");
        o.directory = root + QStringLiteral("/databases/") + QLatin1String(database);
        served::install(o);
        if (indexes)
            for (const QString &ddl : Indexes)
                oracle::runDdl(o.directory, QStringLiteral("VRBA"), ddl);
        execute(QLatin1String(database), sharedRows);
    }
    const auto source = [&](const Out &out) { sourceRows(groups, activities, hcs, out); };
    QElapsedTimer t;
    t.start();
    execute(QStringLiteral("SOURCE"), source);
    // Every group, all its activities, with services.
    QStringList text;
    for (int g = 1; g <= groups; ++g)
        text << QStringLiteral("###") << groupCode(g) + QStringLiteral(" STORITVE");
    writeTextFile(prenos + QStringLiteral("xg_grupe.str"), text);
    std::printf("Groups: %d groups x %d activities with a service each, %d of kind H with %d HCs and laboratory rows "
                "(%s%s)\nSource filled in %.2f s\n",
                groups, activities, (groups / 3), hcs, qPrintable(root), indexes ? ", lookup indexes" : ", no indexes",
                double(t.nsecsElapsed()) / 1e9);

    const QStringList prepare{QStringLiteral("CONNECT VRBA DEMO SOURCE"), QStringLiteral("PREPARE GRUPE")};
    const QStringList refresh{QStringLiteral("CONNECT VRBA DEMO TARGET"), QStringLiteral("REFRESH GRUPE")};
    qint64 rowsFresh = 0, rowsSame = 0, rowsDropped = 0;
    const double prepared = run(prepare);
    const double fresh = run(refresh, &rowsFresh);
    const double same = run(refresh, &rowsSame);
    // A tenth of the group-activity links goes at the source; the pass deletes them at the target.
    execute(QStringLiteral("SOURCE"), [](const Out &out) { out(QStringLiteral("delete from vrba.PO061GRP where mod(idpo_061,10)=0")); });
    const double preparedAgain = run(prepare);
    const double dropped = run(refresh, &rowsDropped);
    const double floor = floorRun(rowsFresh, source);

    std::printf("\n| Run | Rows | ZVT s | ZVT rows/s | Floor s | Floor rows/s | Floor / ZVT rate |\n|---|---|---|---|---|---|---|\n");
    line("PREPARE GRUPE", rowsFresh, prepared, rowsFresh, floor);
    line("REFRESH GRUPE, all new", rowsFresh, fresh, rowsFresh, floor);
    line("REFRESH GRUPE, unchanged", rowsSame, same, rowsFresh, floor);
    line("PREPARE GRUPE, 10% links dropped", rowsDropped, preparedAgain, rowsFresh, floor);
    line("REFRESH GRUPE, 10% links deleted", rowsDropped, dropped, rowsFresh, floor);
    return 0;
}
