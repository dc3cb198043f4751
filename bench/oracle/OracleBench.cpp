// The layer against the SQLite C API on the same work, in one program:
// existence lookups by code and single-row inserts, each committed, as the
// refreshes do them. Prints a table of seconds and the ratio.
//
//   zvt_oracle_bench [--rows N] [--dir DIR]
#include "oracle/Installer.h"
#include "oracle/OracleQuery.h"
#include "oracle/OracleSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <sqlite3.h>

namespace {

using Clock = std::chrono::steady_clock;

// Seconds elapsed since `a`, read from the steady clock so that changes to the system clock do not
// enter the figures.
double seconds(Clock::time_point a) { return std::chrono::duration<double>(Clock::now() - a).count(); }

// Run by the installer in both installations; the primary key on sifra000 makes each lookup an
// index probe, and inserting a code twice would fail.
const char *kTable =
    "create table ka000hed (sifra000 varchar2(10) not null, dol__000 integer, desc_000 varchar2(40),"
    " type_000 char(1), stat_000 char(1), datumipl date, user_ipl varchar2(30), primary key (sifra000))";

// Fixed-width codes: code(42) gives "C0000042"; above 9999999 the number simply grows wider.
QString code(int i) { return QStringLiteral("C%1").arg(i, 7, 10, QLatin1Char('0')); }

void check(int rc, sqlite3 *db)
{
    // SQLITE_DONE and SQLITE_ROW are the normal results of sqlite3_step, so they pass too;
    // anything else prints the connection's last error and ends the program with status 1.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

// Seconds summed over all slices for one side, and how many lookups found a row.
struct Figures {
    double lookups = 0, inserts = 0;
    long found = 0;
};

// The direct work: prepared statements, BEGIN/INSERT/COMMIT per row.
class Direct {
public:
    explicit Direct(const QString &file)
    {
        // Opens the file the installer created for the "direct" installation; sqlite3_open sets
        // `db` even when it fails, so check can still report the message.
        check(sqlite3_open(file.toUtf8().constData(), &db), db);
        // Set on this connection only; it governs how often each per-row commit waits for the
        // disk.
        check(sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr), db);
        // The constant columns match the layer's SQL, and the date is bound already in the form
        // the layer's to_date produces from its text.
        check(sqlite3_prepare_v2(db, "INSERT INTO KA000HED (SIFRA000, DOL__000, DESC_000, TYPE_000, STAT_000, DATUMIPL, USER_IPL)"
                                     " VALUES (?1, ?2, ?3, 'S', '1', ?4, ?5)", -1, &ins, nullptr), db);
        // BEGIN and COMMIT are prepared once and stepped for every row, so no SQL is parsed inside
        // the timed loops.
        check(sqlite3_prepare_v2(db, "BEGIN", -1, &begin, nullptr), db);
        check(sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr), db);
        check(sqlite3_prepare_v2(db, "SELECT * FROM KA000HED WHERE SIFRA000 = ?1 AND STAT_000 = '1'", -1, &sel, nullptr), db);
    }
    ~Direct()
    {
        // Every statement is finalized before the connection is closed.
        for (sqlite3_stmt *s : {ins, begin, commit, sel})
            sqlite3_finalize(s);
        sqlite3_close(db);
    }
    void insert(int i)
    {
        const QByteArray c = code(i).toUtf8();
        // Each row gets its own transaction; every statement is reset after stepping so that it
        // can be stepped again on the next call.
        check(sqlite3_step(begin), db);
        sqlite3_reset(begin);
        // SQLITE_TRANSIENT makes SQLite copy the code, since `c` is destroyed when the call
        // returns.
        sqlite3_bind_text(ins, 1, c.constData(), int(c.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(ins, 2, i);
        sqlite3_bind_text(ins, 3, "opis vrednosti", -1, SQLITE_STATIC);
        sqlite3_bind_text(ins, 4, "2021-03-05 10:11:12", -1, SQLITE_STATIC);
        sqlite3_bind_text(ins, 5, "VRBA", -1, SQLITE_STATIC);
        check(sqlite3_step(ins), db);
        sqlite3_reset(ins);
        check(sqlite3_step(commit), db);
        sqlite3_reset(commit);
    }
    bool lookup(const QString &key)
    {
        const QByteArray c = key.toUtf8();
        sqlite3_bind_text(sel, 1, c.constData(), int(c.size()), SQLITE_TRANSIENT);
        // One step is enough: a row means the code exists, and the reset ends the read before the
        // next call.
        const bool found = sqlite3_step(sel) == SQLITE_ROW;
        sqlite3_reset(sel);
        return found;
    }

private:
    sqlite3 *db = nullptr;
    sqlite3_stmt *ins = nullptr, *begin = nullptr, *commit = nullptr, *sel = nullptr;
};

// The same work through the layer, with the program's own SQL.
class Layer {
public:
    // `ins` and `sel` are bound to `session` in the initialiser list, so `session` must be
    // declared before them; the session is connected before any SQL is set.
    explicit Layer(const QString &databases) : ins(&session), sel(&session)
    {
        session.SetDatabasesDirectory(databases);
        session.SetLogonUsername(QStringLiteral("VRBA"));
        session.SetLogonPassword(QStringLiteral("bench"));
        session.SetLogonDatabase(QStringLiteral("LAYER"));
        session.SetConnected(true);
        ins.SQL() << QStringLiteral("insert into vrba.ka000hed (sifra000,dol__000,desc_000,type_000,stat_000,datumipl,user_ipl)")
                  << QStringLiteral(" values (:sifra000,:dol__000,:desc_000,'S','1',to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'),:user_ipl) ");
        ins.DeclareVariable(QStringLiteral("sifra000"), otString);
        ins.DeclareVariable(QStringLiteral("dol__000"), otInteger);
        ins.DeclareVariable(QStringLiteral("desc_000"), otString);
        ins.DeclareVariable(QStringLiteral("datumipl"), otString);
        ins.DeclareVariable(QStringLiteral("user_ipl"), otString);
        sel.SQL() << QStringLiteral("select * from vrba.ka000hed where sifra000=:s000 and stat_000='1'");
        sel.DeclareVariable(QStringLiteral("s000"), otString);
    }
    // Disconnects explicitly; the queries are destroyed after this body and before the session, in
    // reverse order of declaration.
    ~Layer() { session.SetConnected(false); }
    void insert(int i)
    {
        ins.SetVariable(QStringLiteral("sifra000"), code(i));
        ins.SetVariable(QStringLiteral("dol__000"), i);
        ins.SetVariable(QStringLiteral("desc_000"), QStringLiteral("opis vrednosti"));
        ins.SetVariable(QStringLiteral("datumipl"), QStringLiteral("05.03.2021 10:11:12"));
        ins.SetVariable(QStringLiteral("user_ipl"), QStringLiteral("VRBA"));
        // Executes then commits, one transaction per row as on the direct side.
        ins.Execute();
        session.Commit();
    }
    bool lookup(const QString &key)
    {
        sel.SetVariable(QStringLiteral("s000"), key);
        sel.Open();
        // After Open, Eof means the query returned no row.
        const bool found = !sel.Eof();
        sel.Close();
        return found;
    }

private:
    TOracleSession session;
    TOracleQuery ins;
    TOracleDataSet sel;
};

// Both sides run in alternating slices, so that other load on the machine
// falls on both alike.
void run(Direct &d, Layer &l, int rows, Figures &fd, Figures &fl)
{
    const int slices = 20;
    // At least one row per slice: 100000 rows give 20 slices of 5000, while 45 rows give slices of
    // 2, 23 in all, the last holding one row.
    const int per = std::max(1, rows / slices);
    for (int from = 0; from < rows; from += per) {
        const int to = std::min(rows, from + per);
        auto t = Clock::now();
        for (int i = from; i < to; ++i)
            d.insert(i);
        fd.inserts += seconds(t);
        t = Clock::now();
        for (int i = from; i < to; ++i)
            l.insert(i);
        fl.inserts += seconds(t);
    }
    // every other code exists
    for (int from = 0; from < rows; from += per) {
        const int to = std::min(rows, from + per);
        auto t = Clock::now();
        for (int i = from; i < to; ++i)
            fd.found += d.lookup(code(i % 2 ? i : rows + i));
        fd.lookups += seconds(t);
        t = Clock::now();
        for (int i = from; i < to; ++i)
            fl.found += l.lookup(code(i % 2 ? i : rows + i));
        fl.lookups += seconds(t);
    }
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int rows = 100000;
    QString dir;
    const QStringList args = app.arguments();
    // A flag counts only when a value follows it; a flag given last is ignored.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--rows"))
            rows = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--dir"))
            dir = args[i + 1];
    }
    // The trailing XXXXXX is replaced by QTemporaryDir with a unique name; the folder goes with
    // `tmp` when main returns.
    QTemporaryDir tmp(dir.isEmpty() ? QDir::tempPath() + QStringLiteral("/zvt-oracle-bench-XXXXXX")
                                    : dir + QStringLiteral("/zvt-oracle-bench-XXXXXX"));
    const QString databases = tmp.filePath(QStringLiteral("databases"));
    try {
        // Two installations of one table each, created by the installer, so
        // that both sides work on the same file layout (WAL).
        for (const char *alias : {"layer", "direct"}) {
            // databases/layer and databases/direct, one installation for each side.
            const QString inst = databases + QLatin1Char('/') + QLatin1String(alias);
            zvt::oracle::createSchema(inst, QStringLiteral("VRBA"), QStringLiteral("bench"));
            zvt::oracle::runDdl(inst, QStringLiteral("VRBA"), QString::fromLatin1(kTable));
        }
        Figures d, l;
        {
            Direct direct(databases + QStringLiteral("/direct/VRBA.db"));
            Layer layer(databases);
            run(direct, layer, rows, d, l);
        }
        // Differing counts mean the two sides did not do the same work, so no timings are printed.
        if (d.found != l.found) {
            std::fprintf(stderr, "found %ld rows directly, %ld through the layer\n", d.found, l.found);
            return 1;
        }
        std::printf("| Work (%d rows) | layer s | SQLite C API s | ratio |\n|---|---|---|---|\n", rows);
        // The ratio is layer over direct: above 1 the layer is slower.
        std::printf("| existence lookups | %.3f | %.3f | %.2f |\n", l.lookups, d.lookups, l.lookups / d.lookups);
        std::printf("| single-row inserts, each committed | %.3f | %.3f | %.2f |\n", l.inserts, d.inserts,
                    l.inserts / d.inserts);
    } catch (const EOracleError &e) {
        // Errors raised by the installer or through the layer end up here.
        std::fprintf(stderr, "%s\n", e.Message().toUtf8().constData());
        return 1;
    }
    return 0;
}
