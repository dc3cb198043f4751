// The layer against the SQLite C API on the same work, in one program:
// existence lookups by code and single-row inserts, each committed, as the
// refreshes do them. Prints a table of seconds and the ratio.
//
//   zvt_oracle_bench [--rows N] [--dir DIR]
#include "Installer.h"
#include "OracleQuery.h"
#include "OracleSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <sqlite3.h>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a) { return std::chrono::duration<double>(Clock::now() - a).count(); }

const char *kTable =
    "create table ka000hed (sifra000 varchar2(10) not null, dol__000 integer, desc_000 varchar2(40),"
    " type_000 char(1), stat_000 char(1), datumipl date, user_ipl varchar2(30), primary key (sifra000))";

QString code(int i) { return QStringLiteral("C%1").arg(i, 7, 10, QLatin1Char('0')); }

void check(int rc, sqlite3 *db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

struct Figures {
    double lookups = 0, inserts = 0;
    long found = 0;
};

// The direct work: prepared statements, BEGIN/INSERT/COMMIT per row.
Figures direct(const QString &file, int rows)
{
    Figures f;
    sqlite3 *db = nullptr;
    check(sqlite3_open(file.toUtf8().constData(), &db), db);
    check(sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr), db);
    sqlite3_stmt *ins, *begin, *commit, *sel;
    check(sqlite3_prepare_v2(db, "INSERT INTO KA000HED (SIFRA000, DOL__000, DESC_000, TYPE_000, STAT_000, DATUMIPL, USER_IPL)"
                                 " VALUES (?1, ?2, ?3, 'S', '1', ?4, ?5)", -1, &ins, nullptr), db);
    check(sqlite3_prepare_v2(db, "BEGIN", -1, &begin, nullptr), db);
    check(sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr), db);
    check(sqlite3_prepare_v2(db, "SELECT * FROM KA000HED WHERE SIFRA000 = ?1 AND STAT_000 = '1'", -1, &sel, nullptr), db);
    auto t = Clock::now();
    for (int i = 0; i < rows; ++i) {
        const QByteArray c = code(i).toUtf8();
        check(sqlite3_step(begin), db);
        sqlite3_reset(begin);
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
    f.inserts = seconds(t);
    t = Clock::now();
    for (int i = 0; i < rows; ++i) {
        // every other code exists
        const QByteArray c = code(i % 2 ? i : rows + i).toUtf8();
        sqlite3_bind_text(sel, 1, c.constData(), int(c.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(sel) == SQLITE_ROW)
            ++f.found;
        sqlite3_reset(sel);
    }
    f.lookups = seconds(t);
    for (sqlite3_stmt *s : {ins, begin, commit, sel})
        sqlite3_finalize(s);
    sqlite3_close(db);
    return f;
}

// The same work through the layer, with the program's own SQL.
Figures layer(const QString &databases, int rows)
{
    Figures f;
    TOracleSession session;
    session.SetDatabasesDirectory(databases);
    session.SetLogonUsername(QStringLiteral("VRBA"));
    session.SetLogonPassword(QStringLiteral("bench"));
    session.SetLogonDatabase(QStringLiteral("LAYER"));
    session.SetConnected(true);
    TOracleQuery ins(&session);
    ins.SQL() << QStringLiteral("insert into vrba.ka000hed (sifra000,dol__000,desc_000,type_000,stat_000,datumipl,user_ipl)")
              << QStringLiteral(" values (:sifra000,:dol__000,:desc_000,'S','1',to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'),:user_ipl) ");
    ins.DeclareVariable(QStringLiteral("sifra000"), otString);
    ins.DeclareVariable(QStringLiteral("dol__000"), otInteger);
    ins.DeclareVariable(QStringLiteral("desc_000"), otString);
    ins.DeclareVariable(QStringLiteral("datumipl"), otString);
    ins.DeclareVariable(QStringLiteral("user_ipl"), otString);
    auto t = Clock::now();
    for (int i = 0; i < rows; ++i) {
        ins.SetVariable(QStringLiteral("sifra000"), code(i));
        ins.SetVariable(QStringLiteral("dol__000"), i);
        ins.SetVariable(QStringLiteral("desc_000"), QStringLiteral("opis vrednosti"));
        ins.SetVariable(QStringLiteral("datumipl"), QStringLiteral("05.03.2021 10:11:12"));
        ins.SetVariable(QStringLiteral("user_ipl"), QStringLiteral("VRBA"));
        ins.Execute();
        session.Commit();
    }
    f.inserts = seconds(t);
    TOracleDataSet sel(&session);
    sel.SQL() << QStringLiteral("select * from vrba.ka000hed where sifra000=:s000 and stat_000='1'");
    sel.DeclareVariable(QStringLiteral("s000"), otString);
    t = Clock::now();
    for (int i = 0; i < rows; ++i) {
        sel.SetVariable(QStringLiteral("s000"), code(i % 2 ? i : rows + i));
        sel.Open();
        if (!sel.Eof())
            ++f.found;
        sel.Close();
    }
    f.lookups = seconds(t);
    session.SetConnected(false);
    return f;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int rows = 100000;
    QString dir;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--rows"))
            rows = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--dir"))
            dir = args[i + 1];
    }
    QTemporaryDir tmp(dir.isEmpty() ? QDir::tempPath() + QStringLiteral("/zvt-oracle-bench-XXXXXX")
                                    : dir + QStringLiteral("/zvt-oracle-bench-XXXXXX"));
    const QString databases = tmp.filePath(QStringLiteral("databases"));
    try {
        // Two installations of one table each, created by the installer, so
        // that both sides work on the same file layout (WAL).
        for (const char *alias : {"layer", "direct"}) {
            const QString inst = databases + QLatin1Char('/') + QLatin1String(alias);
            zvt::oracle::createSchema(inst, QStringLiteral("VRBA"), QStringLiteral("bench"));
            zvt::oracle::runDdl(inst, QStringLiteral("VRBA"), QString::fromLatin1(kTable));
        }
        const Figures d = direct(databases + QStringLiteral("/direct/VRBA.db"), rows);
        const Figures l = layer(databases, rows);
        if (d.found != l.found) {
            std::fprintf(stderr, "found %ld rows directly, %ld through the layer\n", d.found, l.found);
            return 1;
        }
        std::printf("| Work (%d rows) | layer s | SQLite C API s | ratio |\n|---|---|---|---|\n", rows);
        std::printf("| existence lookups | %.3f | %.3f | %.2f |\n", l.lookups, d.lookups, l.lookups / d.lookups);
        std::printf("| single-row inserts, each committed | %.3f | %.3f | %.2f |\n", l.inserts, d.inserts,
                    l.inserts / d.inserts);
    } catch (const EOracleError &e) {
        std::fprintf(stderr, "%s\n", e.Message().toUtf8().constData());
        return 1;
    }
    return 0;
}
