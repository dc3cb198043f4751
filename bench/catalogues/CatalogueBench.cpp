// Refreshing the catalogue families of many rows, end to end as build/zvt runs them: the source
// installation filled with SQL inserts in one transaction, PREPARE there (the analyses through
// their page's operation, as no command prepares them), then REFRESH at the target twice (every
// row new; nothing new or changed). Each refresh is a whole run (login, journal row, log line,
// result file) and is set against the sqlite3 command-line shell loading the same rows in one
// transaction.
//
// The codebooks: --values N values (KG000SS0) under --headers H headers (KA000HED). The forms:
// --forms N forms (KA900REP), each with three items (KA901RAT) and, except every third form, two
// regions (KA902RPR). The parameters: --parameters N parameters (KA007PAR), each with three
// values (PR107PAR) and each value with one extension (PR207EXT). The analyses: --analyses N
// definitions (PR908CXR), each with an XML text (I_XML_X03) of --xml-kb K kilobytes. The palettes:
// --services N services (KA011NHC) in palettes (KA116PAL) of 100 services each, one link
// (PO116NHC) per service, with departments, articles and taxes that both installations know by
// code; the palettes text names every palette with STORITVE. --only LIST runs only the named
// families (sks,obr,param,ana,pal).
//
// The lookups' columns are indexed (--no-indexes leaves the served schema as it is). The value
// lookup compares rTrim(kljuc000), which the index on (SIFRA000, KLJUC000) serves only by its
// code: each lookup reads every value of its header, so with few headers the SKS refresh grows
// with the square of the values.
//
// zvt_catalogue_bench [--values N] [--headers H] [--forms N] [--parameters N] [--analyses N]
//                     [--xml-kb K] [--services N] [--only LIST] [--dir DIR] [--no-indexes]
#include "support/BenchRun.h"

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
#include "dbf/XBase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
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
    return bench::benchEnvironment(root, prenos);
}

// One unattended run of a command list; gives the seconds it took. `counters` prints the
// family's page counters after the run.
double zazeni(const QStringList &ukazi, const std::function<QString(transfer::TransferRegistry &)> &counters)
{
    TihUi ui;
    transfer::TransferRegistry registry;
    registerTransfers(registry);
    const bench::CommandFileRun run = bench::runCommandFile(root, prenos, ukazi, ui, registry);
    std::printf("   %s: %.2f s, status %d, %s\n", qPrintable(ukazi.last()), run.seconds, run.status, qPrintable(counters(registry)));
    if (run.status != 0) {
        std::fprintf(stderr, "%s ended with status %d; the figures would not be of a clean run.\n", qPrintable(ukazi.last()), run.status);
        std::exit(2);
    }
    return run.seconds;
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

QString parCounters(transfer::TransferRegistry &r)
{
    const auto s = std::dynamic_pointer_cast<ParState>(r.byItem(QStringLiteral("PARAM"))->state);
    const auto &p = s->osvezitev;
    return QStringLiteral("prepared %1/%2/%3; read %4/%5/%6; ins %7/%8/%9; err %10/%11/%12")
        .arg(s->priprava.ed007PrPar, s->priprava.ed107PrPar, s->priprava.ed207PrPar, p.edSt007, p.edSt107, p.edSt207, p.edIns007,
             p.edIns107, p.edIns207)
        .arg(p.edErr007, p.edErr107, p.edErr207);
}

QString anaCounters(transfer::TransferRegistry &r)
{
    const auto s = std::dynamic_pointer_cast<AnaState>(r.byItem(QStringLiteral("ANALIZEHC"))->state);
    const auto &p = s->osvezitev;
    return QStringLiteral("definitions read/ins/upd/err %1/%2/%3/%4; xml %5/%6/%7/%8")
        .arg(p.ed908Vseh, p.ed908Novih, p.ed908Popr, p.ed908Nap, p.edXMLVseh, p.edXMLNovih, p.edXMLPopr, p.edXMLNap);
}

// The palettes report through their summary: its three stage lines (all, new, changed, errors).
QString palCounters(transfer::TransferRegistry &r)
{
    const auto s = std::dynamic_pointer_cast<PalState>(r.byItem(QStringLiteral("PALETE"))->state);
    QStringList stages;
    for (const QString &l : s->osvezitev.meDyn) {
        const QString t = l.trimmed();
        if (t.startsWith(QLatin1String("palete")) || t.startsWith(QLatin1String("povez.")) || t.startsWith(QLatin1String("storitve")))
            stages << t.simplified();
    }
    const int messages = int(s->osvezitev.meDyn.size()) - 8;  // the summary is a blank, five lines and a blank
    return stages.join(QStringLiteral("; ")) + QStringLiteral("; %1 memo lines").arg(std::max(0, messages));
}

// The rows of the three palettes files the preparation wrote.
QString palPrepared(transfer::TransferRegistry &)
{
    QStringList l;
    for (const QString &name : catalogues::paletteFileNames()) {
        dbf::TXBase t;
        t.SetFilename((prenos + name + QStringLiteral(".DBF")).toStdString());
        t.Open();
        l << QStringLiteral("%1 %2").arg(name).arg(t.RecordCount());
        t.Close();
    }
    return QStringLiteral("prepared ") + l.join(QStringLiteral(", "));
}

// The analyses' preparation as their page runs it (no command prepares them): logged in to
// SOURCE, the page's operation over the family's state.
double pripraviAnalize()
{
    const QString pot = root + QStringLiteral("/ukazi.txt");
    writeTextFile(pot, {QStringLiteral("CONNECT VRBA DEMO SOURCE")});
    TihUi ui;
    BatchLoginDialog login;
    transfer::TransferRegistry registry;
    registerTransfers(registry);
    ZvtRun run(okolje(), ui, login, registry);
    run.FormCreate({QLatin1Char('@') + pot, QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("ALL"), prenos,
                    root + QStringLiteral("/log/")});
    run.FormActivate();
    run.currSaveDir = prenos;
    const auto s = std::dynamic_pointer_cast<AnaState>(registry.byItem(QStringLiteral("ANALIZEHC"))->state);
    QElapsedTimer t;
    t.start();
    const transfer::TransferResult r = catalogues::pripraviAnalize(run, s->priprava);
    const double sec = double(t.nsecsElapsed()) / 1e9;
    std::printf("   analyses prepared: %.2f s, %s/%s rows\n", sec, qPrintable(s->priprava.edAHC908), qPrintable(s->priprava.edAHCXML));
    if (!r.clean()) {
        std::fprintf(stderr, "The analyses preparation did not end clean.\n");
        std::exit(2);
    }
    run.FormClose();
    run.FormDestroy();
    return sec;
}

std::unique_ptr<TOracleSession> seja(const QString &baza)
{
    return bench::demoSession(root, baza);
}

// The shortest and longest XML text of the target, to show that the texts arrived whole.
QString dolzineXml()
{
    auto s = seja(QStringLiteral("TARGET"));
    TOracleDataSet q(s.get());
    q.SQL() << QStringLiteral("select min(length(xml__003)) lo, max(length(xml__003)) hi from vrba.i_xml_x03");
    q.Open();
    return QStringLiteral("XML %1..%2 characters").arg(q.FieldAsString(QStringLiteral("LO")), q.FieldAsString(QStringLiteral("HI")));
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

constexpr int ValuesPerParameter = 3;

void vrsticePar(int parametrov, const std::function<void(const QString &)> &out)
{
    int value = 0;
    for (int p = 1; p <= parametrov; ++p) {
        out(QStringLiteral("insert into vrba.KA007PAR (sifra007,app__007,class007,attr_007,desc_007,depen007,pcode007,descl007,stat_007) "
                           "values (%1,'ZVT','BENCH%2','ATTR%3','Parameter %3 za preizkus hitrosti','0000','P%3','Daljši opis parametra %3','1')")
                .arg(n(p), n(p % 100), QStringLiteral("%1").arg(p, 6, 10, QLatin1Char('0'))));
        for (int k = 1; k <= ValuesPerParameter; ++k) {
            ++value;
            out(QStringLiteral("insert into vrba.PR107PAR (sifra107,sifra007,app__007,class007,attr_007,depen107,wksid107,sifrax31,userdef1,"
                               "tip__x31,val1_107,stat_107) values (%1,%2,'ZVT','BENCH%3','ATTR%4','%5','WKS%6',%6,'','T','Vrednost %1','1')")
                    .arg(n(value), n(p), n(p % 100), QStringLiteral("%1").arg(p, 6, 10, QLatin1Char('0')),
                         QStringLiteral("%1").arg(k - 1, 4, 10, QLatin1Char('0')), n(k)));
            out(QStringLiteral("insert into vrba.PR207EXT (sifra207,sifra107,val1_207,stat_207) values (%1,%1,'Razširitev vrednosti %1','1')")
                    .arg(n(value)));
        }
    }
}

// An XML text of about `kb` kilobytes, its own for every definition.
QString xmlBesedilo(int d, int kb)
{
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><analiza verzija=\"2\"><naslov>Analiza %1</naslov><stolpci>").arg(d);
    for (int c = 1; x.size() < kb * 1024 - 40; ++c)
        x += QStringLiteral("<stolpec zap=\"%1\" ime=\"S%1\" naziv=\"Šifra oddelka %2\" tip=\"C\" sirina=\"10\"/>").arg(c).arg(d);
    return x + QStringLiteral("</stolpci></analiza>");
}

constexpr int HcCode = 9001;

// The definitions and their XML rows. The XML texts go as literals for the floor; the source
// binds them (`xml` is called with the key and the text instead of the insert).
void vrsticeAna(int analiz, int kb, const std::function<void(const QString &)> &out,
                const std::function<void(int, const QString &)> &xml = {})
{
    out(QStringLiteral("insert into vrba.KA055HC0 (sifra055,code_055,desc_055,stat_055) values (%1,'HCB','Enota za preizkus','1')").arg(HcCode));
    for (int d = 1; d <= analiz; ++d) {
        if (xml) {
            xml(d, xmlBesedilo(d, kb));
        } else {
            out(QStringLiteral("insert into vrba.I_XML_X03 (sifrax03,type_x03,xml__003,stat_x03) values (%1,'ANALIZA','%2','1')")
                    .arg(n(d), xmlBesedilo(d, kb)));
        }
        out(QStringLiteral("insert into vrba.PR908CXR (sifra908,sifra055,sifrax03,desc_908,type_908,stat_908,user_ipl,code_908) "
                           "values (%1,%2,%1,'Analiza %1 za preizkus hitrosti','AN','1','VRBA','A%3')")
                .arg(n(d), n(HcCode), QStringLiteral("%1").arg(d, 7, 10, QLatin1Char('0'))));
    }
}

constexpr int ServicesPerPalette = 100, Departments = 10, Articles = 10, Taxes = 3;

QString paletteCode(int p) { return QStringLiteral("P%1").arg(p, 6, 10, QLatin1Char('0')); }
QString serviceCode(int s) { return QStringLiteral("S%1").arg(s, 8, 10, QLatin1Char('0')); }
int paletteOf(int service) { return (service + ServicesPerPalette - 1) / ServicesPerPalette; }

// The departments, articles and taxes the palettes and services name, keyed from `base` so
// that the two installations number them differently.
void paletteCodebookRows(int base, const std::function<void(const QString &)> &out)
{
    for (int d = 1; d <= Departments; ++d)
        out(QStringLiteral("insert into vrba.KR031ORG (sifra031,code_031,desc_031,stat_031) values (%1,'D%2','Oddelek %2','1')")
                .arg(n(base + d)).arg(d, 3, 10, QLatin1Char('0')));
    for (int a = 1; a <= Articles; ++a)
        out(QStringLiteral("insert into vrba.KA010RES (sifra010,code_010,desc_010) values (%1,'A%2','Artikel %2')")
                .arg(n(base + a)).arg(a, 3, 10, QLatin1Char('0')));
    for (int t = 1; t <= Taxes; ++t)
        out(QStringLiteral("insert into vrba.PR170DK0 (sifra170,code_170,stop_170) values (%1,'DDV%2',%3)").arg(n(base + t), n(t), n(t * 5)));
}

// The palettes, their links and services at the source (keys of the source's own numbering).
// Every fifth service has no article (a blank CODE_010 in the file, NULL at the target).
void paletteRows(int services, const std::function<void(const QString &)> &out)
{
    paletteCodebookRows(0, out);
    const int palettes = paletteOf(services);
    for (int p = 1; p <= palettes; ++p)
        out(QStringLiteral("insert into vrba.KA116PAL (sifra116,code_116,desc_116,serv_116,stat_116,sifra031) values (%1,'%2','Paleta %2 za "
                           "preizkus hitrosti','D','1',%3)")
                .arg(n(p), paletteCode(p), n(1 + p % Departments)));
    for (int s = 1; s <= services; ++s) {
        out(QStringLiteral("insert into vrba.KA011NHC (sifra011,code_011,type_011,opis_011,ssif_k05,kol__011,ssif_p23,sifra081,ssif_p11,"
                           "sifra170,ssif_z17,coef_011,sifra013,konto011,datod011,dodop011,dejob011,sifra010,stat_011,decl_011,info_011) "
                           "values (%1,'%2','S','Storitev %2 za preizkus hitrosti','302001',%3,'%2','T','01',%4,'1','1.00','01','760100',"
                           "to_date('01.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'),'N','N',%5,'1','Storitev %2','Opis storitve %2')")
                .arg(n(s), serviceCode(s), n(1 + s % 3), n(1 + s % Taxes), s % 5 == 0 ? QStringLiteral("NULL") : n(1 + s % Articles)));
        out(QStringLiteral("insert into vrba.PO116NHC (idpo_116,sifra116,sifra011) values (%1,%2,%1)").arg(n(s), n(paletteOf(s))));
    }
}

// The palettes text: every palette a group of its own, its links and services carried.
QStringList paletteText(int services)
{
    QStringList l;
    for (int p = 1; p <= paletteOf(services); ++p) {
        if (p > 1)
            l << QStringLiteral("###");
        l << paletteCode(p) + QStringLiteral(" STORITVE");
    }
    return l;
}

// The source filled through the access layer, one transaction.
void napolni(const std::function<void(const std::function<void(const QString &)> &)> &rows, const QString &baza = QStringLiteral("SOURCE"))
{
    auto s = seja(baza);
    TOracleQuery q(s.get());
    rows([&](const QString &sql) {
        q.SQL().clear();
        q.SQL() << sql;
        q.Execute();
    });
    s->Commit();
}

// The analyses at the source, their XML texts bound as CLOBs.
void napolniAnalize(int analiz, int kb)
{
    auto s = seja(QStringLiteral("SOURCE"));
    TOracleQuery q(s.get()), x(s.get());
    x.SQL() << QStringLiteral("insert into vrba.I_XML_X03 (sifrax03,type_x03,xml__003,stat_x03) values (:sifrax03,'ANALIZA',:xml,'1')");
    x.DeclareVariable(QStringLiteral("sifrax03"), otInteger);
    x.DeclareVariable(QStringLiteral("xml"), otCLOB);
    vrsticeAna(
        analiz, kb,
        [&](const QString &sql) {
            q.SQL().clear();
            q.SQL() << sql;
            q.Execute();
        },
        [&](int d, const QString &text) {
            x.SetVariable(QStringLiteral("sifrax03"), d);
            x.SetVariable(QStringLiteral("xml"), text);
            x.Execute();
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
        // A date goes in as its text: the shell has no to_date.
        static const QRegularExpression toDate(QStringLiteral("to_date\\(('[^']*'),'[^']*'\\)"));
        rows([&](const QString &sql) {
            f.write((QString(sql).remove(QStringLiteral("vrba.")).replace(toDate, QStringLiteral("\\1")) + QStringLiteral(";\n")).toUtf8());
        });
        f.write("commit;\n");
    }
    const QString db = root + QStringLiteral("/floor-") + ime + QStringLiteral(".db");
    const double s = bench::timeSqliteShell(script, db, qPrintable(ime));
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

const QStringList ParFloorDdl{
    QStringLiteral("create table KA007PAR (SIFRA007 integer primary key, APP__007 text, CLASS007 text, ATTR_007 text, DESC_007 text, "
                   "DEPEN007 text, PCODE007 text, DESCL007 text, STAT_007 text, DATUMIPL text, USER_IPL text)"),
    QStringLiteral("create table PR107PAR (SIFRA107 integer primary key, SIFRA007 integer not null, APP__007 text, CLASS007 text, "
                   "ATTR_007 text, DEPEN107 text, WKSID107 text, SIFRAX31 integer, USERDEF1 text, TIP__X31 text, VAL1_107 text, "
                   "STAT_107 text, DATUMIPL text, USER_IPL text)"),
    QStringLiteral("create table PR207EXT (SIFRA207 integer primary key, SIFRA107 integer not null, VAL1_207 text, STAT_207 text, "
                   "DATUMIPL text, USER_IPL text)")};
const QStringList AnaFloorDdl{
    QStringLiteral("create table KA055HC0 (SIFRA055 integer primary key, CODE_055 text, DESC_055 text, STAT_055 text)"),
    QStringLiteral("create table PR908CXR (SIFRA908 integer primary key, SIFRD908 integer, SIFRA055 integer, SIFRAX03 integer, "
                   "DESC_908 text, TYPE_908 text, FILTR908 text, DATE_908 text, STAT_908 text, DATUMIPL text, USER_IPL text, CODE_908 text)"),
    QStringLiteral("create table I_XML_X03 (SIFRAX03 integer primary key, TYPE_X03 text, XML__003 text, STAT_X03 text, DATUMIPL text, "
                   "USER_IPL text)")};

const QStringList PalFloorDdl{
    QStringLiteral("create table KR031ORG (SIFRA031 integer primary key, CODE_031 text, DESC_031 text, STAT_031 text)"),
    QStringLiteral("create table KA010RES (SIFRA010 integer primary key, CODE_010 text, DESC_010 text)"),
    QStringLiteral("create table PR170DK0 (SIFRA170 integer primary key, CODE_170 text, STOP_170 real)"),
    QStringLiteral("create table KA116PAL (SIFRA116 integer primary key, CODE_116 text, DESC_116 text, SERV_116 text, STAT_116 text, "
                   "SIFRA031 integer, DATUMIPL text, USER_IPL text)"),
    QStringLiteral("create table PO116NHC (IDPO_116 integer primary key, SIFRA116 integer not null, SIFRA011 integer not null)"),
    QStringLiteral("create table KA011NHC (SIFRA011 integer primary key, CODE_011 text, TYPE_011 text, OPIS_011 text, SSIF_K05 text, "
                   "KOL__011 integer, SSIF_P23 text, SIFRA081 text, SSIF_P11 text, SSIF_Z07 text, SIFRA170 integer, SSIF_Z17 text, "
                   "COEF_011 text, SIFRA013 text, KONTO011 text, DATUMIPL text, USER_IPL text, DATOD011 text, DATDO011 text, "
                   "SSIF_Z68 text, SSIF_Z67 text, DODOP011 text, DEJOB011 text, SIFRA010 integer, STAT_011 text, DECL_011 text, "
                   "SSIF_P20 text, INFO_011 text)")};

// The lookups' columns indexed, as on the served system's databases; the served schema's
// embedded script declares no indexes.
const QStringList Indexes{QStringLiteral("create index BENCH_KA000HED on KA000HED (SIFRA000)"),
                          QStringLiteral("create index BENCH_KG000SS0 on KG000SS0 (SIFRA000, KLJUC000)"),
                          QStringLiteral("create index BENCH_KA900REP on KA900REP (DESC_900)"),
                          QStringLiteral("create index BENCH_KA901RAT on KA901RAT (SIFRA900, ORDIN901)"),
                          QStringLiteral("create index BENCH_KA902RPR on KA902RPR (SIFRA900, DESC_902)"),
                          QStringLiteral("create index BENCH_KA007PAR on KA007PAR (CLASS007, ATTR_007)"),
                          QStringLiteral("create index BENCH_PR107PAR on PR107PAR (SIFRA007)"),
                          QStringLiteral("create index BENCH_PR207EXT on PR207EXT (SIFRA107)"),
                          QStringLiteral("create index BENCH_PR908CXR on PR908CXR (CODE_908)"),
                          QStringLiteral("create index BENCH_KA055HC0 on KA055HC0 (CODE_055)"),
                          QStringLiteral("create index BENCH_KR031ORG on KR031ORG (CODE_031)"),
                          QStringLiteral("create index BENCH_KA010RES on KA010RES (CODE_010)"),
                          QStringLiteral("create index BENCH_PR170DK0 on PR170DK0 (CODE_170)"),
                          QStringLiteral("create index BENCH_KA116PAL on KA116PAL (CODE_116)"),
                          QStringLiteral("create index BENCH_KA011NHC on KA011NHC (CODE_011)"),
                          QStringLiteral("create index BENCH_PO116NHC on PO116NHC (SIFRA116, SIFRA011)")};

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
    int vrednosti = 100000, glav = 4, obrazcev = 10000, parametrov = 10000, analiz = 1000, xmlKb = 20, services = 50000;
    QStringList druzine{QStringLiteral("sks"), QStringLiteral("obr"), QStringLiteral("param"), QStringLiteral("ana"), QStringLiteral("pal")};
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
        else if (a[i] == QLatin1String("--parameters"))
            parametrov = std::max(1, a[++i].toInt());
        else if (a[i] == QLatin1String("--analyses"))
            analiz = std::max(1, a[++i].toInt());
        else if (a[i] == QLatin1String("--xml-kb"))
            xmlKb = std::max(1, a[++i].toInt());
        else if (a[i] == QLatin1String("--services"))
            services = std::max(1, a[++i].toInt());
        else if (a[i] == QLatin1String("--only"))
            druzine = a[++i].split(QLatin1Char(','));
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
    auto par = [&](const std::function<void(const QString &)> &out) { vrsticePar(parametrov, out); };
    auto ana = [&](const std::function<void(const QString &)> &out) { vrsticeAna(analiz, xmlKb, out); };
    auto pal = [&](const std::function<void(const QString &)> &out) { paletteRows(services, out); };
    const auto runs = [&](const char *family) { return druzine.contains(QLatin1String(family)); };
    QElapsedTimer t;
    t.start();
    if (runs("sks"))
        napolni(sks);
    if (runs("obr"))
        napolni(obr);
    if (runs("param"))
        napolni(par);
    if (runs("ana")) {
        napolniAnalize(analiz, xmlKb);
        // The unit the definitions name is the target's too; only the definitions travel.
        napolni([](const std::function<void(const QString &)> &out) {
            out(QStringLiteral("insert into vrba.KA055HC0 (sifra055,code_055,desc_055,stat_055) values (%1,'HCB','Enota za preizkus','1')")
                    .arg(HcCode));
        }, QStringLiteral("TARGET"));
    }
    if (runs("pal")) {
        napolni(pal);
        // The target knows the departments, articles and taxes by code, under keys of its own.
        napolni([](const std::function<void(const QString &)> &out) { paletteCodebookRows(500, out); }, QStringLiteral("TARGET"));
        writeTextFile(prenos + QStringLiteral("xp_palet.str"), paletteText(services));
    }
    std::printf("Catalogues: %d headers, %d values; %d forms; %d parameters; %d analyses of %d KB; %d services in %d palettes "
                "(%s%s: %s)\nSource filled in %.2f s\n",
                glav, vrednosti, obrazcev, parametrov, analiz, xmlKb, services, paletteOf(services), qPrintable(root),
                indeksi ? ", lookup indexes" : ", no indexes",
                qPrintable(druzine.join(QLatin1Char(','))), double(t.nsecsElapsed()) / 1e9);

    const auto rowsOf = [](const std::function<void(const std::function<void(const QString &)> &)> &rows) {
        qint64 k = 0;
        rows([&](const QString &) { ++k; });
        return k;
    };
    const auto target = [](std::initializer_list<const char *> tables) {
        QStringList l;
        for (const char *table : tables)
            l << QStringLiteral("%1 %2").arg(QLatin1String(table)).arg(steviloVrstic(QStringLiteral("TARGET"), QLatin1String(table)));
        return l.join(QStringLiteral(", "));
    };
    struct Line {
        QString run;
        qint64 rows;
        double s, floor;
    };
    QList<Line> lines;
    const QString connectTarget = QStringLiteral("CONNECT VRBA DEMO TARGET");

    if (runs("sks")) {
        zazeni({QStringLiteral("CONNECT VRBA DEMO SOURCE"), QStringLiteral("PREPARE SKS")}, sksCounters);
        const QStringList osvezi{connectTarget, QStringLiteral("REFRESH SKS")};
        const double fresh = zazeni(osvezi, sksCounters), same = zazeni(osvezi, sksCounters);
        const double floor = floorRun(QStringLiteral("sks"), SksFloorDdl, sks);
        std::printf("   target: %s; floor %.2f s\n", qPrintable(target({"KA000HED", "KG000SS0"})), floor);
        const qint64 rows = glav + qint64(vrednosti);
        lines << Line{QStringLiteral("REFRESH SKS, all new"), rows, fresh, floor} << Line{QStringLiteral("REFRESH SKS, unchanged"), rows, same, floor};
    }
    if (runs("obr")) {
        zazeni({QStringLiteral("CONNECT VRBA DEMO SOURCE"), QStringLiteral("PREPARE OBR")}, obrCounters);
        const QStringList osvezi{connectTarget, QStringLiteral("REFRESH OBR")};
        const double fresh = zazeni(osvezi, obrCounters), same = zazeni(osvezi, obrCounters);
        const double floor = floorRun(QStringLiteral("obr"), ObrFloorDdl, obr);
        std::printf("   target: %s; floor %.2f s\n", qPrintable(target({"KA900REP", "KA901RAT", "KA902RPR"})), floor);
        const qint64 rows = rowsOf(obr);
        lines << Line{QStringLiteral("REFRESH OBR, all new"), rows, fresh, floor} << Line{QStringLiteral("REFRESH OBR, unchanged"), rows, same, floor};
    }
    if (runs("param")) {
        zazeni({QStringLiteral("CONNECT VRBA DEMO SOURCE"), QStringLiteral("PREPARE PARAM")}, parCounters);
        // The parameters' files lie below the print forms' path field, which the transfer
        // directory fills; the second run finds every parameter and looks at nothing else.
        const QStringList osvezi{connectTarget, QStringLiteral("REFRESH PARAM")};
        const double fresh = zazeni(osvezi, parCounters), same = zazeni(osvezi, parCounters);
        const double floor = floorRun(QStringLiteral("param"), ParFloorDdl, par);
        std::printf("   target: %s; floor %.2f s\n", qPrintable(target({"KA007PAR", "PR107PAR", "PR207EXT"})), floor);
        const qint64 rows = rowsOf(par);
        lines << Line{QStringLiteral("REFRESH PARAM, all new"), rows, fresh, floor}
              << Line{QStringLiteral("REFRESH PARAM, all present"), rows, same, floor};
    }
    if (runs("ana")) {
        pripraviAnalize();
        // Every definition found counts as changed and is overwritten, XML included.
        const QStringList osvezi{connectTarget, QStringLiteral("REFRESH ANALIZEHC")};
        const double fresh = zazeni(osvezi, anaCounters), same = zazeni(osvezi, anaCounters);
        const double floor = floorRun(QStringLiteral("ana"), AnaFloorDdl, ana);
        std::printf("   target: %s, %s; floor %.2f s\n", qPrintable(target({"PR908CXR", "I_XML_X03"})), qPrintable(dolzineXml()), floor);
        const qint64 rows = 2 * qint64(analiz);
        lines << Line{QStringLiteral("REFRESH ANALIZEHC, all new"), rows, fresh, floor}
              << Line{QStringLiteral("REFRESH ANALIZEHC, all overwritten"), rows, same, floor};
    }

    if (runs("pal")) {
        zazeni({QStringLiteral("CONNECT VRBA DEMO SOURCE"), QStringLiteral("PREPARE PALETE")}, palPrepared);
        // The second run finds every palette, service and link and inserts nothing.
        const QStringList osvezi{connectTarget, QStringLiteral("REFRESH PALETE")};
        const double fresh = zazeni(osvezi, palCounters), same = zazeni(osvezi, palCounters);
        const double floor = floorRun(QStringLiteral("pal"), PalFloorDdl, pal);
        std::printf("   target: %s; floor %.2f s\n", qPrintable(target({"KA116PAL", "PO116NHC", "KA011NHC"})), floor);
        // The rows that travel: palettes, links and services (the codebooks they name are not counted).
        const qint64 rows = paletteOf(services) + 2 * qint64(services);
        lines << Line{QStringLiteral("REFRESH PALETE, all new"), rows, fresh, floor}
              << Line{QStringLiteral("REFRESH PALETE, all present"), rows, same, floor};
    }

    std::printf("\n| Run | Rows | ZVT s | ZVT rows/s | Floor s | Floor rows/s | ZVT / floor |\n|---|---|---|---|---|---|---|\n");
    for (const Line &l : lines)
        vrstica(qPrintable(l.run), l.rows, l.s, l.floor);
    return 0;
}
