// Refreshing the common codebooks (SKS) and the print forms (OBR) of many rows, end to end as
// build/zvt runs them: the source installation filled with SQL inserts in one transaction,
// PREPARE SKS / PREPARE OBR there, then REFRESH SKS / REFRESH OBR at the target twice (every row
// new; nothing changed). Each refresh is a whole run (login, journal row, log line, result file)
// and is set against the sqlite3 command-line shell loading the same rows in one transaction.
//
// The codebooks: --values N values (KG000SS0) under --headers H headers (KA000HED). The forms:
// --forms N forms (KA900REP), each with three items (KA901RAT) and, except every third form, two
// regions (KA902RPR).
//
// The lookups' columns are indexed (--no-indexes leaves the served schema as it is). The value
// lookup compares rTrim(kljuc000), which the index on (SIFRA000, KLJUC000) serves only by its
// code: each lookup reads every value of its header, so with few headers the SKS refresh grows
// with the square of the values.
//
// zvt_catalogue_bench [--values N] [--headers H] [--forms N] [--dir DIR] [--no-indexes]
#include "oracle/Allocator.h"
#include "oracle/Installer.h"
#include "core/LoginDialog.h"
#include "oracle/OracleQuery.h"
#include "oracle/OracleSession.h"
#include "runtime/Paths.h"
#include "runtime/RunUi.h"
#include "tools/zvt-install/ServedInstaller.h"
#include "zvt/Families.h"
#include "catalogues/Catalogues.h"
#include "core/ZvtRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

using namespace zvt;

namespace {

class TihUi : public RunUi {
public:
    void showMessage(const QString &text, DialogKind) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    bool askYesNo(const QString &, DialogKind) override { return true; }
};

QString root, prenos;

ZvtOkolje okolje()
{
    ZvtOkolje o;
    o.programPath = root + QStringLiteral("/zvt");
    o.settingsPath = root + QStringLiteral("/cfg/MONITOR.INI");
    o.databasesDir = root + QStringLiteral("/databases");
    o.currentDir = root;
    o.privzete = {prenos, root + QStringLiteral("/log/"), root + QStringLiteral("/repl/"), root + QStringLiteral("/repl/log/")};
    return o;
}

// One unattended run of a command list; gives the seconds it took. `counters` prints the
// family's page counters after the run.
double zazeni(const QStringList &ukazi, const std::function<QString(transfer::TransferRegistry &)> &counters)
{
    const QString pot = root + QStringLiteral("/ukazi.txt");
    writeTextFile(pot, ukazi);
    TihUi ui;
    BatchLoginDialog login;
    transfer::TransferRegistry registry;
    registerTransfers(registry);
    QElapsedTimer t;
    t.start();
    ZvtRun run(okolje(), ui, login, registry);
    run.FormCreate({QLatin1Char('@') + pot, QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("ALL"), prenos,
                    root + QStringLiteral("/log/")});
    run.FormActivate();
    if (!run.zaprto() && run.tiAutoStart)
        run.tiAutoStartTimer();
    run.FormClose();
    run.FormDestroy();
    const double s = double(t.nsecsElapsed()) / 1e9;
    std::printf("   %s: %.2f s, status %d, %s\n", qPrintable(ukazi.last()), s, int(run.izhodniStatus()), qPrintable(counters(registry)));
    if (int(run.izhodniStatus()) != 0) {
        std::fprintf(stderr, "%s ended with status %d; the figures would not be of a clean run.\n", qPrintable(ukazi.last()),
                     int(run.izhodniStatus()));
        std::exit(2);
    }
    return s;
}

QString sksCounters(transfer::TransferRegistry &r)
{
    const auto s = std::dynamic_pointer_cast<SksState>(r.byItem(QStringLiteral("SKS"))->state);
    const auto &p = s->osvezitev;
    return QStringLiteral("prepared %1/%2; headers read/ins/upd/err %3/%4/%5/%6; values %7/%8/%9/%10")
        .arg(s->priprava.edGlav, s->priprava.edVred, p.edStGlSKS, p.edInsGlSKS, p.edUpdGlSKS, p.edErrGlSKS, p.edStVrSKS, p.edInsVrSKS,
             p.edUpdVrSKS)
        .arg(p.edErrVrSKS);
}

QString obrCounters(transfer::TransferRegistry &r)
{
    const auto s = std::dynamic_pointer_cast<ObrState>(r.byItem(QStringLiteral("OBR"))->state);
    const auto &p = s->osvezitev;
    return QStringLiteral("prepared %1/%2/%3; read %4/%5/%6; ins %7/%8/%9; upd %10/%11/%12; err %13/%14/%15")
        .arg(s->priprava.ed900PrObr, s->priprava.ed901PrObr, s->priprava.ed902PrObr, p.edSt900, p.edSt901, p.edSt902, p.edIns900,
             p.edIns901, p.edIns902)
        .arg(p.edUp900, p.edUp901, p.edUp902, p.edErr900, p.edErr901, p.edErr902);
}

std::unique_ptr<TOracleSession> seja(const QString &baza)
{
    auto s = std::make_unique<TOracleSession>();
    s->SetDatabasesDirectory(root + QStringLiteral("/databases"));
    s->SetLogonUsername(QStringLiteral("VRBA"));
    s->SetLogonPassword(QStringLiteral("DEMO"));
    s->SetLogonDatabase(baza);
    s->SetConnected(true);
    return s;
}

qint64 steviloVrstic(const QString &baza, const QString &tabela)
{
    auto s = seja(baza);
    TOracleDataSet q(s.get());
    q.SQL() << QStringLiteral("select count(*) n from vrba.") + tabela;
    q.Open();
    return q.FieldAsInteger(QStringLiteral("N"));
}

// ---- The rows ----------------------------------------------------------------------------------

QString glava(int h) { return QStringLiteral("BENCH%1").arg(h, 2, 10, QLatin1Char('0')); }
QString kljuc(int i) { return QStringLiteral("K%1").arg(i, 8, 10, QLatin1Char('0')); }
QString opis(int i) { return QStringLiteral("Vrednost šifranta %1 za preizkus hitrosti").arg(i); }
QString obrazec(int f) { return QStringLiteral("Obrazec %1").arg(f, 6, 10, QLatin1Char('0')); }
constexpr int ItemsPerForm = 3, RegionsPerForm = 2;
bool imaRegije(int f) { return f % 3 != 0; }

// Every SQL statement that fills the source, in order; the floor loads the same rows.
QString n(qint64 v) { return QString::number(v); }

void vrsticeSks(int glav, int vrednosti, const std::function<void(const QString &)> &out)
{
    for (int h = 1; h <= glav; ++h)
        out(QStringLiteral("insert into vrba.KA000HED (sifra000,dol__000,desc_000,type_000,stat_000) values ('%1',8,'Glava %1','S','1')")
                .arg(glava(h)));
    for (int i = 1; i <= vrednosti; ++i)
        out(QStringLiteral("insert into vrba.KG000SS0 (id___000,sifra000,kljuc000,opis_000,opis1000,stat_000) values (%1,'%2','%3','%4','%5','1')")
                .arg(n(i), glava(1 + i % glav), kljuc(i), opis(i), n(i % 97)));
}

void vrsticeObr(int obrazcev, const std::function<void(const QString &)> &out)
{
    int item = 0, region = 0;
    for (int f = 1; f <= obrazcev; ++f) {
        out(QStringLiteral("insert into vrba.KA900REP (sifra900,desc_900,left_900,top_900,relx_900,rely_900,stat_900,sifrax03,code_900,"
                           "class900,name_900,activ900,name2900,param900) values (%1,'%2',%3,%4,100,200,'1',%5,'C%1','TfrmIzpis','Izpis %1',"
                           "'1','Drugi %1','p=%1')")
                .arg(n(f), obrazec(f), n(f % 50), n(f % 70), n(f % 9)));
        for (int k = 1; k <= ItemsPerForm; ++k) {
            ++item;
            out(QStringLiteral("insert into vrba.KA901RAT (sifra900,sifra901,type_901,axisx901,axisy901,leng_901,pict_901,font_901,cond_901,"
                               "ordin901,deflt901,info901,desc_901,ratid901,stat_901) values (%1,%2,'T',%3,%4,20,'X(20)','Arial 10',"
                               "'',%5,'','Postavka %3','Postavka %5 obrazca %1','R%2','1')")
                    .arg(n(f), n(item), n(10 * k), n(5 * k), n(k)));
        }
        if (imaRegije(f))
            for (int k = 1; k <= RegionsPerForm; ++k) {
                ++region;
                out(QStringLiteral("insert into vrba.KA902RPR (sifra900,sifra902,desc_902,init_902,left_902,top__902,relx_902,rely_902,stat_902)"
                                   " values (%1,%2,'Regija %3','x:=%3',%4,%5,50,60,'1')")
                        .arg(n(f), n(region), n(k), n(k * 100), n(k * 10)));
            }
    }
}

// The source filled through the access layer, one transaction.
void napolni(const std::function<void(const std::function<void(const QString &)> &)> &rows)
{
    auto s = seja(QStringLiteral("SOURCE"));
    TOracleQuery q(s.get());
    rows([&](const QString &sql) {
        q.SQL().clear();
        q.SQL() << sql;
        q.Execute();
    });
    s->Commit();
}

// ---- The floor: the sqlite3 shell loading the same rows in one transaction ----------------------

double floorRun(const QString &ime, const QStringList &ddl, const std::function<void(const std::function<void(const QString &)> &)> &rows)
{
    const QString script = root + QStringLiteral("/floor-") + ime + QStringLiteral(".sql");
    {
        QFile f(script);
        f.open(QIODevice::WriteOnly);
        for (const QString &d : ddl)
            f.write((d + QStringLiteral(";\n")).toUtf8());
        f.write("begin;\n");
        rows([&](const QString &sql) { f.write((QString(sql).remove(QStringLiteral("vrba.")) + QStringLiteral(";\n")).toUtf8()); });
        f.write("commit;\n");
    }
    const QString db = root + QStringLiteral("/floor-") + ime + QStringLiteral(".db");
    QFile::remove(db);
    QProcess sh;
    sh.setStandardInputFile(script);
    QElapsedTimer t;
    t.start();
    sh.start(QStringLiteral("sqlite3"), {db});
    sh.waitForFinished(-1);
    const double s = double(t.nsecsElapsed()) / 1e9;
    if (sh.exitStatus() != QProcess::NormalExit || sh.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3 floor %s failed: %s\n", qPrintable(ime), sh.readAllStandardError().constData());
        std::exit(3);
    }
    return s;
}

const QStringList SksFloorDdl{
    QStringLiteral("create table KA000HED (SIFRA000 text not null, DOL__000 integer, DESC_000 text, TYPE_000 text, PROD1000 text, "
                   "PROD2000 text, PROD3000 text, PROD4000 text, STAT_000 text, DATUMIPL text, USER_IPL text)"),
    QStringLiteral("create table KG000SS0 (ID___000 integer primary key, SIFRA000 text not null, KLJUC000 text, OPIS_000 text, "
                   "OPIS1000 text, STAT_000 text, DATUMIPL text, USER_IPL text)")};
const QStringList ObrFloorDdl{
    QStringLiteral("create table KA900REP (SIFRA900 integer primary key, DESC_900 text, LEFT_900 integer, TOP_900 integer, RELX_900 "
                   "integer, RELY_900 integer, STAT_900 text, SIFRAX03 integer, CODE_900 text, CLASS900 text, NAME_900 text, ACTIV900 "
                   "text, NAME2900 text, PARAM900 text)"),
    QStringLiteral("create table KA901RAT (SIFRA900 integer not null, SIFRA901 integer primary key, TYPE_901 text, AXISX901 integer, "
                   "AXISY901 integer, LENG_901 integer, PICT_901 text, FONT_901 text, COND_901 text, ORDIN901 integer, DEFLT901 text, "
                   "INFO901 text, DESC_901 text, RATID901 text, STAT_901 text)"),
    QStringLiteral("create table KA902RPR (SIFRA900 integer not null, SIFRA902 integer primary key, DESC_902 text, INIT_902 text, "
                   "LEFT_902 integer, TOP__902 integer, RELX_902 integer, RELY_902 integer, STAT_902 text, DATUMIPL text, USER_IPL text)")};

// The lookups' columns indexed, as on the served system's databases; the served schema's
// embedded script declares no indexes.
const QStringList Indexes{QStringLiteral("create index BENCH_KA000HED on KA000HED (SIFRA000)"),
                          QStringLiteral("create index BENCH_KG000SS0 on KG000SS0 (SIFRA000, KLJUC000)"),
                          QStringLiteral("create index BENCH_KA900REP on KA900REP (DESC_900)"),
                          QStringLiteral("create index BENCH_KA901RAT on KA901RAT (SIFRA900, ORDIN901)"),
                          QStringLiteral("create index BENCH_KA902RPR on KA902RPR (SIFRA900, DESC_902)")};

void vrstica(const char *run, qint64 rows, double s, double floor)
{
    std::printf("| %s | %lld | %.2f | %.0f | %.2f | %.0f | %.1f |\n", run, static_cast<long long>(rows), s, double(rows) / s, floor,
                double(rows) / floor, s / floor);
}

}  // namespace

int main(int argc, char **argv)
{
    oracle::tuneAllocatorForTransfers();
    QCoreApplication app(argc, argv);
    // Each run's line as soon as it ends: a full-size SKS run takes minutes.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int vrednosti = 100000, glav = 4, obrazcev = 10000;
    bool indeksi = true;
    QString mapa;
    const QStringList a = app.arguments();
    for (int i = 1; i < a.size(); ++i) {
        if (a[i] == QLatin1String("--no-indexes"))
            indeksi = false;
        else if (i + 1 >= a.size())
            break;
        else if (a[i] == QLatin1String("--values"))
            vrednosti = std::max(1, a[++i].toInt());
        else if (a[i] == QLatin1String("--headers"))
            glav = std::max(1, a[++i].toInt());
        else if (a[i] == QLatin1String("--forms"))
            obrazcev = std::max(1, a[++i].toInt());
        else if (a[i] == QLatin1String("--dir"))
            mapa = a[++i];
    }
    QTemporaryDir tmp(mapa.isEmpty() ? QDir::tempPath() + QStringLiteral("/zvt-catalogue-bench-XXXXXX")
                                     : mapa + QStringLiteral("/zvt-catalogue-bench-XXXXXX"));
    root = tmp.path();
    prenos = root + QStringLiteral("/prenos/");
    for (const char *d : {"prenos", "log", "cfg", "databases"})
        QDir().mkpath(root + QLatin1Char('/') + QLatin1String(d));

    for (const char *baza : {"SOURCE", "TARGET"}) {
        served::InstallOptions o;
        o.servedDir = QStringLiteral(ZVT_SOURCE_DIR "/served");
        o.directory = root + QStringLiteral("/databases/") + QLatin1String(baza);
        served::install(o);
        if (indeksi)
            for (const QString &ddl : Indexes)
                oracle::runDdl(o.directory, QStringLiteral("VRBA"), ddl);
    }

    auto sks = [&](const std::function<void(const QString &)> &out) { vrsticeSks(glav, vrednosti, out); };
    auto obr = [&](const std::function<void(const QString &)> &out) { vrsticeObr(obrazcev, out); };
    QElapsedTimer t;
    t.start();
    napolni(sks);
    napolni(obr);
    std::printf("Catalogues: %d headers, %d values; %d forms (%s%s)\nSource filled in %.2f s\n", glav, vrednosti, obrazcev,
                qPrintable(root),
                indeksi ? ", lookup indexes" : ", no indexes", double(t.nsecsElapsed()) / 1e9);

    const qint64 sksRows = glav + qint64(vrednosti);
    qint64 obrRows = 0;
    obr([&](const QString &) { ++obrRows; });

    zazeni({QStringLiteral("CONNECT VRBA DEMO SOURCE"), QStringLiteral("PREPARE SKS")}, sksCounters);
    const QStringList osveziSks{QStringLiteral("CONNECT VRBA DEMO TARGET"), QStringLiteral("REFRESH SKS")};
    const double sksNew = zazeni(osveziSks, sksCounters);
    const double sksSame = zazeni(osveziSks, sksCounters);
    const double sksFloor = floorRun(QStringLiteral("sks"), SksFloorDdl, sks);
    std::printf("   target: KA000HED %lld, KG000SS0 %lld rows; floor %.2f s\n",
                static_cast<long long>(steviloVrstic(QStringLiteral("TARGET"), QStringLiteral("KA000HED"))),
                static_cast<long long>(steviloVrstic(QStringLiteral("TARGET"), QStringLiteral("KG000SS0"))), sksFloor);

    zazeni({QStringLiteral("CONNECT VRBA DEMO SOURCE"), QStringLiteral("PREPARE OBR")}, obrCounters);
    const QStringList osveziObr{QStringLiteral("CONNECT VRBA DEMO TARGET"), QStringLiteral("REFRESH OBR")};
    const double obrNew = zazeni(osveziObr, obrCounters);
    const double obrSame = zazeni(osveziObr, obrCounters);
    const double obrFloor = floorRun(QStringLiteral("obr"), ObrFloorDdl, obr);
    std::printf("   target: KA900REP %lld, KA901RAT %lld, KA902RPR %lld rows; floor %.2f s\n",
                static_cast<long long>(steviloVrstic(QStringLiteral("TARGET"), QStringLiteral("KA900REP"))),
                static_cast<long long>(steviloVrstic(QStringLiteral("TARGET"), QStringLiteral("KA901RAT"))),
                static_cast<long long>(steviloVrstic(QStringLiteral("TARGET"), QStringLiteral("KA902RPR"))), obrFloor);

    std::printf("\n| Run | Rows | ZVT s | ZVT rows/s | Floor s | Floor rows/s | ZVT / floor |\n|---|---|---|---|---|---|---|\n");
    vrstica("REFRESH SKS, all new", sksRows, sksNew, sksFloor);
    vrstica("REFRESH SKS, unchanged", sksRows, sksSame, sksFloor);
    vrstica("REFRESH OBR, all new", obrRows, obrNew, obrFloor);
    vrstica("REFRESH OBR, unchanged", obrRows, obrSame, obrFloor);
    return 0;
}
