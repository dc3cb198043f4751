// Preparing and refreshing a general table of many rows, end to end as build/zvt runs it:
// PREPARE at a source installation, then three REFRESH runs at a target (every row new;
// nothing changed; a tenth of the rows changed), each against its floor:
//  - the insert run against the per-row floor: plain SQLite C API code doing the same work per
//    row (existence query, the getSequence counter's update, insert, a commit per row; or, in
//    the batched mode, a commit every 1,000 rows), statements prepared once, same WAL and
//    synchronous settings, same allocator settings (one process); and a second per-row floor
//    whose counter commits on a connection of its own, as a getSequence committed as an
//    autonomous transaction of its own would (two commits per new row);
//  - the other runs against the sqlite3 command-line shell loading the same rows in one
//    transaction.
// The rows are cut into slices (the DBF file of each slice holds its part of the records);
// the two sides take turns slice by slice, so that other load on the machine falls on both.
// Every slice is a whole zvt run, with the login, the journal row, the log line, the result
// file and the checkpoint on close; so the per-row floor runs twice: kept open across its
// slices, and opened and closed per slice (the same checkpoint on close each time).
// Every round starts from a fresh target; a figure is the median of the rounds.
//
// Before the rounds, what a run costs whatever its rows: refreshes of an empty file and of one
// new row against the floor's run of the same; with the slices' times this gives the fixed
// cost per run and the cost per row. --fixed-only stops after that (for profiling a short
// run: --fixed-runs N of each).
//
// --memory runs every refresh whole, each in a process of its own, and reports its peak
// resident memory.
//
// --keep leaves the folder with the installations, the DBF file of all rows and the empty
// target (target-empty) in place, for profiling one refresh on its own:
// copy target-empty over databases/TARGET, then run zvt_general_bench --child FOLDER.
//
// zvt_general_bench [--rows N] [--dir DIR] [--slices S] [--rounds R] [--fixed-runs N]
//                   [--fixed-only] [--memory] [--keep]
#include "support/BenchRun.h"

#include "oracle/Allocator.h"
#include "oracle/EmbeddedBackend.h"
#include "oracle/Installer.h"
#include "core/LoginDialog.h"
#include "oracle/OracleQuery.h"
#include "oracle/OracleSession.h"
#include "runtime/Paths.h"
#include "general/Priprava.h"
#include "runtime/RunUi.h"
#include "tools/zvt-install/ServedInstaller.h"
#include "zvt/Families.h"
#include "dbf/XBase.h"
#include "general/SplosneTabele.h"
#include "core/ZvtRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>

extern char **environ;

using namespace zvt;

namespace {

class TihUi : public RunUi {
public:
    void showMessage(const QString &text, DialogKind) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    bool askYesNo(const QString &, DialogKind) override { return true; }
};

QString root, prenos;
bool tiho = false;

// One unattended run of a command list; gives the seconds it took and the result counters.
double zazeni(const QStringList &ukazi)
{
    TihUi ui;
    transfer::TransferRegistry registry;
    registerTransfers(registry);
    SplosniPrenos &splosne = *std::dynamic_pointer_cast<SplosniPrenos>(registry.general().state);
    const bench::CommandFileRun run = bench::runCommandFile(root, prenos, ukazi, ui, registry);
    if (tiho)
        return run.seconds;
    std::printf("   %s: status %d, counters read/new/changed/inserted/updated/errors %s/%s/%s/%s/%s/%s\n",
                qPrintable(ukazi.last()), run.status, qPrintable(splosne.stevci.vseh), qPrintable(splosne.stevci.novih),
                qPrintable(splosne.stevci.razlicnih), qPrintable(splosne.stevci.dodanih), qPrintable(splosne.stevci.popravljenih),
                qPrintable(splosne.stevci.napak));
    return run.seconds;
}

std::unique_ptr<TOracleSession> seja(const QString &baza)
{
    return bench::demoSession(root, baza);
}

QString naziv(int i) { return QStringLiteral("Artikel številka %1 za preizkus hitrosti").arg(i); }
QString koda(int i) { return QStringLiteral("K%1").arg(i, 7, 10, QLatin1Char('0')); }
QString cena(int i) { return QString::number(i % 1000) + QStringLiteral(".25"); }

// ---- The per-row floor: the refresh's work per row on the SQLite C API -------------------------

struct Floor {
    sqlite3 *db = nullptr;
    sqlite3_stmt *begin = nullptr, *commit = nullptr, *exists = nullptr, *counter = nullptr, *counterRead = nullptr,
                 *insert = nullptr, *savepoint = nullptr, *release = nullptr;
    // The counter on a connection of its own, committed at once: getSequence as an autonomous
    // transaction of its own, the cost of a second commit per new row.
    sqlite3 *own = nullptr;
    sqlite3_stmt *ownCounter = nullptr;
    QString path;
    bool withOwn = false;

    static void must(int rc, sqlite3 *db, const char *what)
    {
        if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
            std::fprintf(stderr, "floor: %s: %s\n", what, sqlite3_errmsg(db));
            std::exit(3);
        }
    }
    // A fresh file with the table, its index and the counter table; the connection stays open.
    void open(const QString &file, bool ownCounterConnection = false)
    {
        path = file;
        withOwn = ownCounterConnection;
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
        must(sqlite3_open(path.toUtf8().constData(), &db), db, "open");
        must(sqlite3_exec(db,
                          "PRAGMA journal_mode=WAL;"
                          // The tables as the installation has them: the numbered key is a
                          // primary key of its own (not the row id), beside the unique code.
                          "CREATE TABLE BENCH_T (ID NUMBER NOT NULL, KODA VARCHAR2 NOT NULL, NAZIV VARCHAR2, CENA NUMBER,"
                          " DATUM DATE, STAT VARCHAR2, PRIMARY KEY (ID));"
                          "CREATE UNIQUE INDEX BENCH_T_KODA ON BENCH_T (KODA);"
                          "CREATE TABLE KA999SEQ (TABLE_NAME VARCHAR2 NOT NULL, LAST_VAL NUMBER NOT NULL, STEP_VAL NUMBER NOT NULL,"
                          " PRIMARY KEY (TABLE_NAME));"
                          "INSERT INTO KA999SEQ VALUES ('BENCH_T', 0, 1);",
                          nullptr, nullptr, nullptr),
             db, "schema");
        sqlite3_close(db);
        db = nullptr;
        connect();
    }
    // What a run pays to reach its file: open, set up the connection, prepare the statements.
    void connect()
    {
        must(sqlite3_open(path.toUtf8().constData(), &db), db, "open");
        must(sqlite3_exec(db, "PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr), db, "pragma");
        auto prep = [&](const char *sql, sqlite3_stmt **st) {
            must(sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr), db, sql);
        };
        prep("BEGIN", &begin);
        prep("COMMIT", &commit);
        prep("SELECT * FROM BENCH_T WHERE KODA = ?1", &exists);
        // The counter's update and a read of the new value: cheaper than UPDATE ... RETURNING,
        // which collects its rows in a temporary table.
        prep("UPDATE KA999SEQ SET LAST_VAL = LAST_VAL + STEP_VAL WHERE TABLE_NAME = 'BENCH_T'", &counter);
        prep("SELECT LAST_VAL FROM KA999SEQ WHERE TABLE_NAME = 'BENCH_T'", &counterRead);
        prep("INSERT INTO BENCH_T VALUES (?1, ?2, ?3, ?4, ?5, '1')", &insert);
        // In a batch every row has its savepoint, so that a failed row is undone alone.
        prep("SAVEPOINT row", &savepoint);
        prep("RELEASE row", &release);
        if (withOwn) {
            must(sqlite3_open(path.toUtf8().constData(), &own), own, "open");
            must(sqlite3_exec(own, "PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr), own, "pragma");
            must(sqlite3_prepare_v3(own,
                                    "UPDATE KA999SEQ SET LAST_VAL = LAST_VAL + STEP_VAL WHERE TABLE_NAME = 'BENCH_T' RETURNING LAST_VAL",
                                    -1, SQLITE_PREPARE_PERSISTENT, &ownCounter, nullptr),
                 own, "counter");
        }
    }
    // What a run pays at its end: the last connection's close checkpoints the WAL into the file,
    // syncs it and deletes the WAL, as every zvt run's close does.
    void disconnect()
    {
        for (sqlite3_stmt *st : {begin, commit, exists, counter, counterRead, insert, savepoint, release, ownCounter})
            sqlite3_finalize(st);
        begin = commit = exists = counter = counterRead = insert = savepoint = release = ownCounter = nullptr;
        if (own)
            must(sqlite3_close(own), own, "close");
        must(sqlite3_close(db), db, "close");
        own = db = nullptr;
    }
    static void step(sqlite3_stmt *st, sqlite3 *db)
    {
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        must(rc, db, sqlite3_sql(st));
        sqlite3_reset(st);
    }
    // Rows first..last (1-based), a commit every `every` rows (and in a batch the savepoint
    // after each row that lets a later row be undone alone); with `autonomous` the existence
    // query runs before the row's transaction and the counter commits on its own connection.
    void rows(int first, int last, int every, bool autonomous = false)
    {
        int inBatch = 0;
        for (int i = first; i <= last; ++i) {
            if (inBatch == 0 && !autonomous)
                step(begin, db);
            const QByteArray k = koda(i).toUtf8(), n = naziv(i).toUtf8(), c = cena(i).toUtf8();
            const QByteArray d = QStringLiteral("2025-%1-%2 00:00:00").arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(1 + i % 28, 2, 10, QLatin1Char('0')).toUtf8();
            sqlite3_bind_text(exists, 1, k.constData(), int(k.size()), SQLITE_STATIC);
            if (sqlite3_step(exists) == SQLITE_ROW) {
                std::fprintf(stderr, "floor: %s exists\n", k.constData());
                std::exit(3);
            }
            sqlite3_reset(exists);
            sqlite3_int64 id;
            if (autonomous) {
                must(sqlite3_step(ownCounter), own, "counter");
                id = sqlite3_column_int64(ownCounter, 0);
                step(ownCounter, own);
                step(begin, db);
            } else {
                step(counter, db);
                must(sqlite3_step(counterRead), db, "counter");
                id = sqlite3_column_int64(counterRead, 0);
                step(counterRead, db);
            }
            sqlite3_bind_int64(insert, 1, id);
            sqlite3_bind_text(insert, 2, k.constData(), int(k.size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, 3, n.constData(), int(n.size()), SQLITE_STATIC);
            sqlite3_bind_double(insert, 4, c.toDouble());
            sqlite3_bind_text(insert, 5, d.constData(), int(d.size()), SQLITE_STATIC);
            step(insert, db);
            if (++inBatch >= every) {
                step(commit, db);
                inBatch = 0;
            } else {
                // The row is done: its savepoint moves past it.
                if (inBatch > 1)
                    step(release, db);
                step(savepoint, db);
            }
        }
        if (inBatch > 0)
            step(commit, db);
    }
    // One slice as a run of its own: reach the file, do the rows, close with the checkpoint.
    void slice(int first, int last, int every)
    {
        connect();
        rows(first, last, every);
        disconnect();
    }
    void close()
    {
        if (db)
            disconnect();
        *this = Floor();
    }
};

// ---- The bulk floor: the sqlite3 shell loading rows in one transaction --------------------------

QString bulkScript(int first, int last)
{
    const QString pot = root + QStringLiteral("/bulk-%1.sql").arg(first);
    QFile f(pot);
    f.open(QIODevice::WriteOnly);
    f.write("create table BENCH_T (ID integer primary key, KODA text not null unique, NAZIV text, CENA real, DATUM text, STAT text);\nbegin;\n");
    for (int i = first; i <= last; ++i)
        f.write(QStringLiteral("insert into BENCH_T values (%1,'%2','%3',%4,'2025-%5-%6 00:00:00','1');\n")
                    .arg(i)
                    .arg(koda(i), naziv(i), cena(i))
                    .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                    .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                    .toUtf8());
    f.write("commit;\n");
    return pot;
}

double bulk(const QString &script)
{
    return bench::timeSqliteShell(script, root + QStringLiteral("/bulk.db"), "bulk");
}

// ---- Slices of the DBF file --------------------------------------------------------------------

// Writes the records first..last (1-based) of `whole` as a DBF file of their own.
void dbfSlice(const QByteArray &whole, int first, int last, const QString &path)
{
    auto u16 = [&](int at) { return int(uchar(whole[at])) | int(uchar(whole[at + 1])) << 8; };
    const int header = u16(8), record = u16(10);
    QByteArray out = whole.left(header);
    const quint32 n = quint32(last - first + 1);
    for (int b = 0; b < 4; ++b)
        out[4 + b] = char((n >> (8 * b)) & 0xff);
    out += whole.mid(header + qsizetype(record) * (first - 1), qsizetype(record) * n);
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(out);
}

void copyTarget(const QString &from, const QString &to)
{
    QDir(to).removeRecursively();
    QDir().mkpath(to);
    for (const QString &f : QDir(from).entryList(QDir::Files))
        QFile::copy(from + QLatin1Char('/') + f, to + QLatin1Char('/') + f);
}

void changeTenth()
{
    auto s = seja(QStringLiteral("TARGET"));
    TOracleQuery q(s.get());
    q.SQL() << QStringLiteral("update VRBA.BENCH_T set NAZIV='spremenjeno' where mod(to_number(substr(KODA,2)),10)=0");
    q.Execute();
    s->Commit();
}

// One refresh run in a process of its own; its seconds and peak resident memory (MB).
std::pair<double, double> refreshInChild(const char *self, int rows)
{
    const QByteArray r = root.toLocal8Bit(), n = QByteArray::number(rows);
    const char *argv[] = {self, "--child", r.constData(), "--rows", n.constData(), nullptr};
    pid_t pid;
    QElapsedTimer t;
    t.start();
    if (posix_spawn(&pid, self, nullptr, nullptr, const_cast<char **>(argv), environ) != 0) {
        std::perror("posix_spawn");
        std::exit(3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double s = double(t.nsecsElapsed()) / 1e9;
    QFile peak(root + QStringLiteral("/peak.txt"));
    peak.open(QIODevice::ReadOnly);
    const double kb = QString::fromLatin1(peak.readAll()).section(QLatin1Char(' '), 0, 0).toDouble();
    return {s, kb / 1024.0};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char **argv)
{
    oracle::tuneAllocatorForTransfers();
    QCoreApplication app(argc, argv);
    int vrstic = 100000, slices = 10, rounds = 3, fixedRuns = 7;
    bool memory = false, fixedOnly = false, keep = false;
    QString mapa, child;
    const QStringList a = app.arguments();
    for (int i = 1; i < a.size(); ++i) {
        if (a[i] == QLatin1String("--memory"))
            memory = true;
        else if (a[i] == QLatin1String("--fixed-only"))
            fixedOnly = true;
        else if (a[i] == QLatin1String("--keep"))
            keep = true;
        else if (i + 1 >= a.size())
            break;
        else if (a[i] == QLatin1String("--rows"))
            vrstic = a[++i].toInt();
        else if (a[i] == QLatin1String("--dir"))
            mapa = a[++i];
        else if (a[i] == QLatin1String("--slices"))
            slices = std::max(1, a[++i].toInt());
        else if (a[i] == QLatin1String("--rounds"))
            rounds = std::max(1, a[++i].toInt());
        else if (a[i] == QLatin1String("--fixed-runs"))
            fixedRuns = std::max(1, a[++i].toInt());
        else if (a[i] == QLatin1String("--child"))
            child = a[++i];
    }
    if (!child.isEmpty()) {
        root = child;
        prenos = root + QStringLiteral("/prenos/");
        zazeni({QStringLiteral("CONNECT VRBA DEMO TARGET"), QStringLiteral("REFRESH BENCH_T")});
        // The peak of this process's own memory: a spawned process's ru_maxrss starts from its
        // parent's, which shared its memory until the exec.
        QFile status(QStringLiteral("/proc/self/status"));
        status.open(QIODevice::ReadOnly);
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:")) {
                QFile out(root + QStringLiteral("/peak.txt"));
                out.open(QIODevice::WriteOnly | QIODevice::Truncate);
                out.write(line.mid(6).trimmed());
            }
        return 0;
    }
    if (!mapa.isEmpty())
        QDir().mkpath(mapa);
    QTemporaryDir tmp(mapa.isEmpty() ? QDir::tempPath() + QStringLiteral("/zvt-general-bench-XXXXXX")
                                     : mapa + QStringLiteral("/zvt-general-bench-XXXXXX"));
    tmp.setAutoRemove(!keep);
    root = tmp.path();
    prenos = root + QStringLiteral("/prenos/");
    for (const char *d : {"prenos", "log", "cfg", "databases"})
        QDir().mkpath(root + QLatin1Char('/') + QLatin1String(d));

    const char *ddl = "create table BENCH_T (ID NUMBER(10) not null, KODA VARCHAR2(10) not null, NAZIV VARCHAR2(60), "
                      "CENA NUMBER(12,2), DATUM DATE, STAT VARCHAR2(1), primary key (ID))";
    for (const char *baza : {"SOURCE", "TARGET"}) {
        served::InstallOptions o;
        o.servedDir = QStringLiteral(ZVT_SOURCE_DIR "/served");
        o.directory = root + QStringLiteral("/databases/") + QLatin1String(baza);
        served::install(o);
        oracle::runDdl(o.directory, QStringLiteral("VRBA"), QLatin1String(ddl));
        // The key is indexed, as the served system's tables are.
        oracle::runDdl(o.directory, QStringLiteral("VRBA"), QStringLiteral("create unique index BENCH_T_KODA on BENCH_T (KODA)"));
    }
    const QString target = root + QStringLiteral("/databases/TARGET"), pristine = root + QStringLiteral("/target-empty");
    copyTarget(target, pristine);
    {
        auto s = seja(QStringLiteral("SOURCE"));
        TOracleQuery q(s.get());
        q.SQL() << QStringLiteral("insert into VRBA.BENCH_T values (:id,:koda,:naziv,:cena,to_date(:datum,'DD.MM.YYYY'),'1')");
        q.DeclareVariable(QStringLiteral("id"), otInteger);
        for (const char *v : {"koda", "naziv", "cena", "datum"})
            q.DeclareVariable(QLatin1String(v), otString);
        for (int i = 1; i <= vrstic; ++i) {
            q.SetVariable(QStringLiteral("id"), i);
            q.SetVariable(QStringLiteral("koda"), koda(i));
            q.SetVariable(QStringLiteral("naziv"), naziv(i));
            q.SetVariable(QStringLiteral("cena"), cena(i));
            q.SetVariable(QStringLiteral("datum"), QStringLiteral("%1.%2.2025").arg(1 + i % 28).arg(1 + i % 12));
            q.Execute();
            if (i % 10000 == 0)
                s->Commit();
        }
        s->Commit();
    }
    writeTextFile(prenos + QStringLiteral("BENCH_T.str"),
                  {QStringLiteral("TABELA=VRBA.BENCH_T"), QStringLiteral("KLJUC=KODA VARCHAR2"),
                   QStringLiteral("AUTO=ID begin:naslednji:=vrba.getSequence('BENCH_T');end;"), QStringLiteral("STRUKTURA"),
                   QStringLiteral("KODA,,VARCHAR2,10,,,,"), QStringLiteral("NAZIV,U,VARCHAR2,60,,,,"), QStringLiteral("CENA,U,NUMBER,12,2,,,"),
                   QStringLiteral("DATUM,U,DATE,19,,,,"), QStringLiteral("STAT,U,VARCHAR2,1,,,,")});
    {
        std::vector<std::string> polja;
        SplosnaStruktura opis;
        opis.aKolone[0] = {QStringLiteral("KODA"), false, QStringLiteral("VARCHAR2"), 10, 0, 0, {}, {}};
        opis.aKolone[1] = {QStringLiteral("NAZIV"), true, QStringLiteral("VARCHAR2"), 60, 0, 0, {}, {}};
        opis.aKolone[2] = {QStringLiteral("CENA"), true, QStringLiteral("NUMBER"), 12, 2, 0, {}, {}};
        opis.aKolone[3] = {QStringLiteral("DATUM"), true, QStringLiteral("DATE"), 19, 0, 0, {}, {}};
        opis.aKolone[4] = {QStringLiteral("STAT"), true, QStringLiteral("VARCHAR2"), 1, 0, 0, {}, {}};
        for (const transfer::tipDBFStruktura &e : poljaStrukture(opis, false))
            polja.push_back((e.polje + QLatin1Char('=') + e.tip + QString::number(e.dolzina)).toStdString());
        dbf::TXBase t;
        t.DBFCreate((prenos + QStringLiteral("BENCH_T.DBF")).toStdString(), polja);
    }

    std::printf("General table of %d rows (%s)\n", vrstic, qPrintable(root));
    const QStringList priprava{QStringLiteral("CONNECT VRBA DEMO SOURCE"), QStringLiteral("PREPARE BENCH_T")};
    const QStringList osvezitev{QStringLiteral("CONNECT VRBA DEMO TARGET"), QStringLiteral("REFRESH BENCH_T")};
    const double tPriprava = zazeni(priprava);
    std::printf("PREPARE: %.2f s\n", tPriprava);
    const QString dbfPot = prenos + QStringLiteral("BENCH_T.DBF");
    QByteArray whole;
    {
        QFile f(dbfPot);
        f.open(QIODevice::ReadOnly);
        whole = f.readAll();
    }

    if (memory) {
        // Whole runs, each in a process of its own.
        copyTarget(pristine, target);
        const auto ins = refreshInChild(argv[0], vrstic);
        const auto same = refreshInChild(argv[0], vrstic);
        changeTenth();
        const auto tenth = refreshInChild(argv[0], vrstic);
        std::printf("\n| Rows | Phase | s | peak resident MB (VmHWM) |\n|---|---|---|---|\n");
        std::printf("| %d | every row new | %.2f | %.1f |\n", vrstic, ins.first, ins.second);
        std::printf("| %d | nothing changed | %.2f | %.1f |\n", vrstic, same.first, same.second);
        std::printf("| %d | 10%% changed | %.2f | %.1f |\n", vrstic, tenth.first, tenth.second);
        return 0;
    }

    // Slices: the DBF files and the bulk scripts, made before any timing.
    std::vector<std::pair<int, int>> parts;
    for (int k = 0; k < slices; ++k) {
        const int first = int(qint64(vrstic) * k / slices) + 1, last = int(qint64(vrstic) * (k + 1) / slices);
        if (first <= last)
            parts.emplace_back(first, last);
    }
    std::vector<QString> scripts;
    for (size_t k = 0; k < parts.size(); ++k) {
        dbfSlice(whole, parts[k].first, parts[k].second, root + QStringLiteral("/slice-%1.DBF").arg(k));
        scripts.push_back(bulkScript(parts[k].first, parts[k].second));
    }
    auto useSlice = [&](size_t k) {
        QFile::remove(dbfPot);
        QFile::copy(root + QStringLiteral("/slice-%1.DBF").arg(k), dbfPot);
    };
    auto timed = [](auto &&work) {
        QElapsedTimer t;
        t.start();
        work();
        return double(t.nsecsElapsed()) / 1e9;
    };

    // What a run costs whatever its rows: refreshes of an empty file and of one new row, taking
    // turns with the floor's run of the same (open, prepare, the rows, close with the checkpoint).
    std::vector<double> zEmpty, zOne, fEmpty, fOne;
    {
        copyTarget(pristine, target);
        const QString emptyDbf = root + QStringLiteral("/slice-empty.DBF");
        dbfSlice(whole, 1, 0, emptyDbf);
        Floor floorRun;
        floorRun.open(root + QStringLiteral("/floor-fixed.db"));
        floorRun.disconnect();
        tiho = true;
        for (int i = 1; i <= fixedRuns; ++i) {
            QFile::remove(dbfPot);
            QFile::copy(emptyDbf, dbfPot);
            zEmpty.push_back(zazeni(osvezitev));
            fEmpty.push_back(timed([&] { floorRun.slice(1, 0, 1); }));
            dbfSlice(whole, i, i, dbfPot);
            zOne.push_back(zazeni(osvezitev));
            fOne.push_back(timed([&] { floorRun.slice(i, i, 1); }));
        }
        tiho = false;
        floorRun.close();
        std::printf("Fixed cost of one run, medians of %d: ZVT empty %.1f ms, 1 row %.1f ms; floor run empty %.1f ms, 1 row %.1f ms\n",
                    fixedRuns, 1e3 * median(zEmpty), 1e3 * median(zOne), 1e3 * median(fEmpty), 1e3 * median(fOne));
        if (fixedOnly)
            return 0;
    }

    // The insert runs: the floor kept open across its slices (as it always was) and the floor
    // that opens and closes its file per slice, as each zvt run does; per-slice times are kept
    // for the per-row slope.
    std::vector<double> zIns, fIns, fInsRun, fAuto, zSame, bSame, zTenth, bTenth, zBatch, fBatch, fBatchRun;
    std::vector<double> zSliceIns, fSliceInsRun, zSliceBatch, fSliceBatchRun;
    for (int round = 0; round < rounds; ++round) {
        for (const bool batched : {false, true}) {
            copyTarget(pristine, target);
            if (batched)
                qputenv("ZVT_COMMIT_EVERY", "1000");
            const int every = batched ? 1000 : 1;
            Floor floor, floorRun, floorAuto;
            floor.open(root + QStringLiteral("/floor.db"));
            floorRun.open(root + QStringLiteral("/floor-run.db"));
            floorRun.disconnect();
            if (!batched)
                floorAuto.open(root + QStringLiteral("/floor-auto.db"), true);
            double z = 0, f = 0, fr = 0, fa = 0;
            for (size_t k = 0; k < parts.size(); ++k) {
                useSlice(k);
                const double zs = zazeni(osvezitev);
                z += zs;
                f += timed([&] { floor.rows(parts[k].first, parts[k].second, every); });
                const double frs = timed([&] { floorRun.slice(parts[k].first, parts[k].second, every); });
                fr += frs;
                if (!batched)
                    fa += timed([&] { floorAuto.rows(parts[k].first, parts[k].second, 1, true); });
                (batched ? zSliceBatch : zSliceIns).push_back(zs);
                (batched ? fSliceBatchRun : fSliceInsRun).push_back(frs);
            }
            floor.close();
            floorRun.close();
            if (!batched) {
                floorAuto.close();
                fAuto.push_back(fa);
            }
            qunsetenv("ZVT_COMMIT_EVERY");
            (batched ? zBatch : zIns).push_back(z);
            (batched ? fBatch : fIns).push_back(f);
            (batched ? fBatchRun : fInsRun).push_back(fr);
        }
        // The target now holds every row (from the batched insert run).
        for (const bool changed : {false, true}) {
            if (changed)
                changeTenth();
            double z = 0, b = 0;
            for (size_t k = 0; k < parts.size(); ++k) {
                useSlice(k);
                z += zazeni(osvezitev);
                b += bulk(scripts[k]);
            }
            (changed ? zTenth : zSame).push_back(z);
            (changed ? bTenth : bSame).push_back(b);
        }
        std::printf("round %d: insert %.2f/%.2f/%.2f/%.2f, batched %.2f/%.2f/%.2f, unchanged %.2f/%.2f, 10%% %.2f/%.2f\n", round + 1,
                    zIns.back(), fIns.back(), fInsRun.back(), fAuto.back(), zBatch.back(), fBatch.back(), fBatchRun.back(),
                    zSame.back(), bSame.back(), zTenth.back(), bTenth.back());
    }

    auto vrsta = [&](const char *kaj, const std::vector<double> &z, const std::vector<double> &f, const char *floorName) {
        const double mz = median(z), mf = median(f);
        std::printf("| %s | %.2f | %.0f | %s | %.2f | %.2f |\n", kaj, mz, vrstic / mz, floorName, mf, mz / mf);
    };
    std::printf("\n%d rows, %zu slices, medians of %d rounds\n\n| Run | ZVT s | rows/s | floor | floor s | ratio |\n|---|---|---|---|---|---|\n",
                vrstic, parts.size(), rounds);
    vrsta("REFRESH, every row new (commit per row)", zIns, fIns, "per-row C, commit per row, kept open");
    vrsta("REFRESH, every row new (commit per row)", zIns, fInsRun, "per-row C, commit per row, opened and closed per slice");
    vrsta("REFRESH, every row new (commit per row)", zIns, fAuto, "per-row C, counter committed on its own");
    vrsta("REFRESH, every row new (COMMIT_EVERY=1000)", zBatch, fBatch, "per-row C, commit per 1,000, kept open");
    vrsta("REFRESH, every row new (COMMIT_EVERY=1000)", zBatch, fBatchRun, "per-row C, commit per 1,000, opened and closed per slice");
    vrsta("REFRESH, nothing changed", zSame, bSame, "sqlite3 shell bulk load");
    vrsta("REFRESH, 10% changed (update + commit each)", zTenth, bTenth, "sqlite3 shell bulk load");

    // Per run and per row: the fixed part from the one-row runs, the slope between one row and
    // a slice's rows.
    const double sliceRows = double(parts.front().second - parts.front().first + 1);
    auto slope = [&](const std::vector<double> &perSlice, double one) {
        return sliceRows > 1 ? 1e6 * (median(perSlice) - one) / (sliceRows - 1) : 0.0;
    };
    std::printf("\n| Side | per run, empty (ms) | per run, 1 row (ms) | per row, commit per row (us) | per row, commit per 1,000 (us) |\n"
                "|---|---|---|---|---|\n");
    std::printf("| ZVT | %.1f | %.1f | %.1f | %.1f |\n", 1e3 * median(zEmpty), 1e3 * median(zOne), slope(zSliceIns, median(zOne)),
                slope(zSliceBatch, median(zOne)));
    std::printf("| per-row C, opened and closed per run | %.1f | %.1f | %.1f | %.1f |\n", 1e3 * median(fEmpty), 1e3 * median(fOne),
                slope(fSliceInsRun, median(fOne)), slope(fSliceBatchRun, median(fOne)));
    return 0;
}
