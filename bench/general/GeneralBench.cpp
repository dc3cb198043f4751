// Preparing and refreshing a general table of many rows, end to end as build/zvt runs it:
// PREPARE at a source installation, then three REFRESH runs at a target (every row new;
// nothing changed; a tenth of the rows changed). The floor is the sqlite3 command-line shell
// loading the same rows in one transaction.
//
// zvt_general_bench [--rows N] [--dir DIR]
#include "Installer.h"
#include "LoginDialog.h"
#include "OracleQuery.h"
#include "OracleSession.h"
#include "Paths.h"
#include "Priprava.h"
#include "RunUi.h"
#include "ServedInstaller.h"
#include "Families.h"
#include "XBase.h"
#include "SplosneTabele.h"
#include "ZvtRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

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

// One unattended run of a command list; gives the seconds it took and the result counters.
double zazeni(const QStringList &ukazi)
{
    const QString pot = root + QStringLiteral("/ukazi.txt");
    writeTextFile(pot, ukazi);
    TihUi ui;
    BatchLoginDialog login;
    transfer::TransferRegistry registry;
    registerTransfers(registry);
    SplosniPrenos &splosne = *std::dynamic_pointer_cast<SplosniPrenos>(registry.general().state);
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
    std::printf("   %s: status %d, counters read/new/changed/inserted/updated/errors %s/%s/%s/%s/%s/%s\n",
                qPrintable(ukazi.last()), int(run.izhodniStatus()), qPrintable(splosne.stevci.vseh), qPrintable(splosne.stevci.novih),
                qPrintable(splosne.stevci.razlicnih), qPrintable(splosne.stevci.dodanih), qPrintable(splosne.stevci.popravljenih),
                qPrintable(splosne.stevci.napak));
    return s;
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

QString naziv(int i) { return QStringLiteral("Artikel številka %1 za preizkus hitrosti").arg(i); }

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int vrstic = 100000;
    QString mapa;
    const QStringList a = app.arguments();
    for (int i = 1; i + 1 < a.size(); ++i) {
        if (a[i] == QLatin1String("--rows"))
            vrstic = a[++i].toInt();
        else if (a[i] == QLatin1String("--dir"))
            mapa = a[++i];
    }
    QTemporaryDir tmp(mapa.isEmpty() ? QDir::tempPath() + QStringLiteral("/zvt-general-bench-XXXXXX")
                                     : mapa + QStringLiteral("/zvt-general-bench-XXXXXX"));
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
    {
        auto s = seja(QStringLiteral("SOURCE"));
        TOracleQuery q(s.get());
        q.SQL() << QStringLiteral("insert into VRBA.BENCH_T values (:id,:koda,:naziv,:cena,to_date(:datum,'DD.MM.YYYY'),'1')");
        q.DeclareVariable(QStringLiteral("id"), otInteger);
        for (const char *v : {"koda", "naziv", "cena", "datum"})
            q.DeclareVariable(QLatin1String(v), otString);
        for (int i = 1; i <= vrstic; ++i) {
            q.SetVariable(QStringLiteral("id"), i);
            q.SetVariable(QStringLiteral("koda"), QStringLiteral("K%1").arg(i, 7, 10, QLatin1Char('0')));
            q.SetVariable(QStringLiteral("naziv"), naziv(i));
            q.SetVariable(QStringLiteral("cena"), QString::number(i % 1000) + QStringLiteral(".25"));
            q.SetVariable(QStringLiteral("datum"), QStringLiteral("%1.%2.2025").arg(1 + i % 28).arg(1 + i % 12));
            q.Execute();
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
    const double tVstavi = zazeni(osvezitev);
    const double tNic = zazeni(osvezitev);
    {
        auto s = seja(QStringLiteral("TARGET"));
        TOracleQuery q(s.get());
        q.SQL() << QStringLiteral("update VRBA.BENCH_T set NAZIV='spremenjeno' where mod(to_number(substr(KODA,2)),10)=0");
        q.Execute();
        s->Commit();
    }
    const double tDeset = zazeni(osvezitev);

    // The floor: the sqlite3 shell loads the same rows in one transaction.
    const QString sqlPot = root + QStringLiteral("/floor.sql");
    {
        QFile f(sqlPot);
        f.open(QIODevice::WriteOnly);
        f.write("create table BENCH_T (ID integer primary key, KODA text not null unique, NAZIV text, CENA real, DATUM text, STAT text);\nbegin;\n");
        for (int i = 1; i <= vrstic; ++i)
            f.write(QStringLiteral("insert into BENCH_T values (%1,'K%2','%3',%4.25,'2025-%5-%6 00:00:00','1');\n")
                        .arg(i)
                        .arg(i, 7, 10, QLatin1Char('0'))
                        .arg(naziv(i))
                        .arg(i % 1000)
                        .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                        .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                        .toUtf8());
        f.write("commit;\n");
    }
    QProcess sh;
    sh.setStandardInputFile(sqlPot);
    QElapsedTimer t;
    t.start();
    sh.start(QStringLiteral("sqlite3"), {root + QStringLiteral("/floor.db")});
    sh.waitForFinished(-1);
    const double tFloor = double(t.nsecsElapsed()) / 1e9;

    auto vrsta = [&](const char *kaj, double s) { std::printf("| %s | %.2f | %.0f |\n", kaj, s, vrstic / s); };
    std::printf("\n| Run | s | rows/s |\n|---|---|---|\n");
    vrsta("PREPARE (DBF written)", tPriprava);
    vrsta("REFRESH, every row new (insert + commit each)", tVstavi);
    vrsta("REFRESH, nothing changed", tNic);
    vrsta("REFRESH, 10% changed (update + commit each)", tDeset);
    vrsta("floor: sqlite3 shell, same rows in one transaction", tFloor);
    return 0;
}
