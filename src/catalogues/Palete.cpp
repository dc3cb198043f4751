/*
 * Moves palettes, their services and the palette–service links between the VRBA schema and three
 * DBF transfer files. The preparation selects the palettes listed by the groups read from the init
 * text and writes each to the palettes file; for a group marked for services it also writes that
 * palette's links and each of its services once, putting INFO_011 into the long-text store.
 * PreparationRun then commits the prepared files or abandons them. The refresh opens all three
 * files and runs the palettes, services and links stages in that order. Each stage inserts only
 * rows whose code the target lacks, resolving codes to keys by lookup, and StagedRefresh gathers
 * the counters and messages for the closing summary.
 */
#include "catalogues/Palete.h"

#include "catalogues/CatalogueRun.h"

#include "transfer/BoundValues.h"
#include "transfer/DbfCreation.h"
#include "transfer/InitText.h"
#include "transfer/PreparationRun.h"
#include "transfer/PreparedFiles.h"
#include "transfer/StagedRefresh.h"
#include "transfer/TransferContext.h"
#include "transfer/TransferDbf.h"
#include "transfer/TransferProgress.h"

#include "dbf/XBase.h"
#include "oracle/OracleQuery.h"
#include "oracle/OracleTypes.h"
#include "runtime/LongTextStore.h"
#include "runtime/Paths.h"
#include "runtime/RunUi.h"

#include <QHash>
#include <QSet>

namespace zvt::catalogues {

using namespace transfer;

namespace {

// One field of a palettes file and the column whose width it takes.
struct PalField {
    // `name` is the DBF field and `table`.`column` the dictionary column whose type and width it
    // copies; in every layout `name` equals `column`.
    QString name, table, column;
};

struct PalFile {
    QString name;
    // POPRAVI is not listed here; layoutFields and requiredFields add it in front.
    QList<PalField> fields;  // after POPRAVI
};

// File names without extension; the refresh opens them with ".dbf" appended.
const QString PalFileName = QStringLiteral("xp116pal");
const QString LinkFileName = QStringLiteral("xp116nhc");
const QString ServiceFileName = QStringLiteral("xp011nhc");

// The service columns that travel as they are, in the file's order after CODE_011.
const QStringList &serviceColumns()
{
    // Order matters three times: layouts() appends the service fields in this order, service()
    // writes the row in it, and services() declares the insert's variables from it. CODE_170 and
    // CODE_010 are codes that the refresh turns into SIFRA170 and SIFRA010, and INFO_011 goes
    // through the long-text store.
    static const QStringList c{"TYPE_011", "OPIS_011", "SSIF_K05", "KOL__011", "SSIF_P23", "SIFRA081", "SSIF_P11",
                               "SSIF_Z07", "CODE_170", "SSIF_Z17", "COEF_011", "SIFRA013", "KONTO011", "DATOD011",
                               "DATDO011", "SSIF_Z68", "SSIF_Z67", "DODOP011", "DEJOB011", "CODE_010", "STAT_011",
                               "DECL_011", "SSIF_P20", "INFO_011"};
    return c;
}

const QList<PalFile> &layouts()
{
    // Built once, on the first call, by the lambda that initialises the function-local static.
    static const QList<PalFile> l = [] {
        QList<PalFile> f{
            {PalFileName,
             {{"CODE_116", "KA116PAL", "CODE_116"},
              {"DESC_116", "KA116PAL", "DESC_116"},
              {"SERV_116", "KA116PAL", "SERV_116"},
              {"STAT_116", "KA116PAL", "STAT_116"},
              {"CODE_031", "KR031ORG", "CODE_031"}}},
            {LinkFileName, {{"CODE_116", "KA116PAL", "CODE_116"}, {"CODE_011", "KA011NHC", "CODE_011"}}},
            {ServiceFileName, {{"CODE_011", "KA011NHC", "CODE_011"}}},
        };
        for (const QString &c : serviceColumns()) {
            // Only the tax and article codes take their width from another table, PR170DK0 and
            // KA010RES; every other service column is measured in KA011NHC.
            const QString table = c == QLatin1String("CODE_170") ? QStringLiteral("PR170DK0")
                                  : c == QLatin1String("CODE_010") ? QStringLiteral("KA010RES")
                                                                   : QStringLiteral("KA011NHC");
            // Index 2 is the service file's entry, so reordering the initializer above would send
            // these fields to another file.
            f[2].fields << PalField{c, table, c};
        }
        return f;
    }();
    return l;
}

const QString LongTextTable = QStringLiteral("KA011NHC");
const QString LongTextColumn = QStringLiteral("INFO_011");

// The fields of a missing palettes file: POPRAVI C(1), then every field as wide as its column
// in the data dictionary (numbers and dates as text, a wide VARCHAR2 as C(255)).
QList<tipDBFStruktura> layoutFields(TransferContext &ctx, const PalFile &file, QString *error)
{
    // Caches each table's dictionary for this one call. The service file's 25 fields touch
    // KA011NHC, PR170DK0 and KA010RES, so the dictionary is queried three times.
    QHash<QString, QList<tipDBFStruktura>> dictionary;
    QList<tipDBFStruktura> out{{QStringLiteral("POPRAVI"), QStringLiteral("C"), 1, 0}};
    for (const PalField &f : file.fields) {
        const QString &table = f.table;
        if (!dictionary.contains(table))
            dictionary.insert(table, dictionaryFields(ctx, QStringLiteral("VRBA"), table));
        bool found = false;
        for (const tipDBFStruktura &d : dictionary.value(table)) {
            // Matched without regard to case; the copy keeps the dictionary's type, width and
            // decimals and only takes the file's field name.
            if (d.polje.compare(f.column, Qt::CaseInsensitive) == 0) {
                tipDBFStruktura e = d;
                e.polje = f.name;
                out << e;
                found = true;
                break;
            }
        }
        // One unknown column fails the whole layout. Because `out` always starts with POPRAVI, an
        // empty list means an error, which the caller's `fields` lambda reports as false.
        if (!found) {
            *error = QStringLiteral("stolpca VRBA.%1.%2 ni v slovarju baze").arg(table, f.column);
            return {};
        }
    }
    return out;
}

// The preparation requires POPRAVI (true); the refresh checks the files without it (false).
QList<RequiredField> requiredFields(const PalFile &file, bool withPopravi)
{
    QList<RequiredField> r;
    if (withPopravi)
        r << RequiredField{QStringLiteral("POPRAVI")};
    for (const PalField &f : file.fields)
        r << RequiredField{f.name};
    return r;
}

using Row = QList<QPair<QString, QString>>;

// Call open, then prepareStatements, then run; the caller reads `written` and `longTextsUsed`
// afterwards to sum the rows and to decide whether to save the long-text store.
class PalPreparation {
public:
    // The three datasets share the context's session; `m_dbf` keeps the tables returned by
    // `m_files.addFixed`, keyed by file name.
    PalPreparation(TransferContext &ctx, const PaletteGroups &groups) : m_ctx(ctx), m_groups(groups), m_files(ctx) {}

    // Checks or creates the three files, with every field, before any row is written.
    bool open(const QString &dir, QString *error)
    {
        // Stops at the first file that cannot be checked or created, so no row is written unless
        // all three are usable.
        for (const PalFile &layout : layouts()) {
            auto fields = [&](QList<tipDBFStruktura> &out, QString *why) {
                out = layoutFields(m_ctx, layout, why);
                return !out.isEmpty();
            };
            // The `fields` lambda supplies the layout for a file that has to be created; the
            // required fields, POPRAVI included, are checked as well.
            dbf::TXBase *t = m_files.addFixed(transferFilePath(dir, layout.name), fields, requiredFields(layout, true), error);
            if (!t)
                return false;
            m_dbf.insert(layout.name, t);
        }
        return true;
    }

    // Three read-only queries. The first takes the listed palettes, with the organisation code
    // outer-joined so that a palette without SIFRA031 still comes with an empty CODE_031. The
    // second takes one palette's links with their service codes. The third takes the services
    // linked to that palette, each once through the grouped subquery, with the article and tax
    // codes outer-joined.
    void prepareStatements()
    {
        auto set = [&](TOracleDataSet &q, const QStringList &lines) {
            q.SetReadOnly(true);
            q.SQL() = m_ctx.substituted(lines);
        };
        // The list is bound, never pasted: a quote in a code neither breaks nor changes the
        // statement. A palette without a code would be taken by every list ("" || ",").
        set(quDyn, {QStringLiteral("select pal.*,odd.code_031 from vrba.ka116pal pal,vrba.kr031org odd"),
                    QStringLiteral("  where instr(:seznam ,code_116||',')>0 and code_116 is not null"),
                    QStringLiteral("   and odd.sifra031(+)=pal.sifra031 ")});
        set(quDyn1, {QStringLiteral("select pov.*,sto.code_011 from vrba.po116nhc pov,vrba.ka011nhc sto"),
                     QStringLiteral("  where sifra116=:PALETA and "),
                     QStringLiteral("       sto.sifra011(+)=pov.sifra011 ")});
        set(quDyn2, {QStringLiteral("select sto.*,art.code_010,dav.code_170 from vrba.ka011nhc sto,vrba.ka010res art,vrba.pr170dk0 dav"),
                     QStringLiteral(" where sifra011 in (select sifra011 from vrba.po116nhc where sifra116=:PALETA group by sifra011) "),
                     QStringLiteral("      and art.sifra010(+)=sto.sifra010 and dav.sifra170(+)=sto.sifra170 ")});
    }

    // The palette loop; false when a signal stopped it.
    bool run(TransferResult &r)
    {
        // The list is matched by `instr(:seznam, code_116||',')`, so every code in it is followed
        // by a comma: "P1,P2," selects P1 and P2.
        quDyn.BindVariable(QStringLiteral("seznam"), otString, m_groups.seznam);
        quDyn.Open();
        while (!quDyn.Eof()) {
            // Checked before each palette; a stop leaves the rest unread, and the caller ends
            // through `end.stopped()`.
            if (m_ctx.stopSignal() != 0)
                return false;
            // `r.read` counts palettes only, not their links or services.
            ++r.read;
            palette(r);
            // -1 as the total, since the query's row count is not known in advance.
            m_ctx.progress().progress(r.read, -1);
            quDyn.Next();
        }
        quDyn.Close();
        return true;
    }

    // Rows appended per file name; pripraviPalete sums the three into `newRows`.
    QHash<QString, qint64> written;
    bool longTextsUsed = false;
    PreparedFiles &files() { return m_files; }

private:
    // Reads a column of the current row by name as text.
    static QString field(const TOracleDataSet &q, const char *name) { return q.FieldAsString(QLatin1String(name)); }

    // Every prepared row gets an empty POPRAVI in front. A RowError skips only this row: it is
    // counted in `r.errors`, shown by file and `what`, and false is returned.
    bool append(TransferResult &r, const QString &file, const QString &what, Row row)
    {
        row.prepend(qMakePair(QStringLiteral("POPRAVI"), QString()));
        try {
            PreparedFiles::appendRow(*m_dbf.value(file), row);
            ++written[file];
            m_ctx.progress().counter(file, Counter::Prepared, written[file]);
            return true;
        } catch (const RowError &e) {
            ++r.errors;
            m_ctx.ui().showMessage(file + QStringLiteral(": vrstica ") + what + QStringLiteral(" ni pripravljena: ") + e.message(),
                                   DialogKind::Error);
            return false;
        }
    }

    // The palette row is written whether or not its group exists. Links and services follow only
    // when `forCode` finds a group for the code and that group has `storitve` set.
    void palette(TransferResult &r)
    {
        const QString code = field(quDyn, "CODE_116");
        append(r, PalFileName, code,
               {{QStringLiteral("CODE_116"), code},
                {QStringLiteral("DESC_116"), field(quDyn, "DESC_116")},
                {QStringLiteral("SERV_116"), field(quDyn, "SERV_116")},
                {QStringLiteral("STAT_116"), field(quDyn, "STAT_116")},
                {QStringLiteral("CODE_031"), field(quDyn, "CODE_031")}});
        const tipGrupaStr *g = m_groups.forCode(code);
        if (!g || !g->storitve)
            return;
        // The palette's key binds both child queries below.
        const qint64 sifra = quDyn.FieldAsInteger(QStringLiteral("SIFRA116"));

        quDyn1.BindVariable(QStringLiteral("PALETA"), otInteger, sifra);
        quDyn1.Open();
        while (!quDyn1.Eof()) {
            const QString sto = field(quDyn1, "CODE_011");
            // The link is named "palette-service" in a message, e.g. "P1-S7".
            append(r, LinkFileName, code + QLatin1Char('-') + sto, {{QStringLiteral("CODE_116"), code}, {QStringLiteral("CODE_011"), sto}});
            quDyn1.Next();
        }
        quDyn1.Close();

        quDyn2.BindVariable(QStringLiteral("PALETA"), otInteger, sifra);
        quDyn2.Open();
        while (!quDyn2.Eof()) {
            const QString sto = field(quDyn2, "CODE_011");
            // A service of several palettes is written once.
            if (!m_services.contains(sto) && service(r, sto))
                m_services.insert(sto);
            quDyn2.Next();
        }
        quDyn2.Close();
    }

    // Builds the row from quDyn2's current row, CODE_011 first and then the service columns in
    // order; any failure is counted once and the row is not appended.
    bool service(TransferResult &r, const QString &code)
    {
        Row row{{QStringLiteral("CODE_011"), code}};
        try {
            for (const QString &c : serviceColumns()) {
                QString v = quDyn2.FieldAsString(c);
                // The text is kept in the long-text store under table + column + code, e.g.
                // "KA011NHCINFO_011S7", and the file receives the value the store returns in its
                // place.
                if (c == LongTextColumn) {
                    const LongTextStore::Result res =
                        m_ctx.longTexts().ShraniLongText(LongTextTable + LongTextColumn + code, v, LongTextField::Character);
                    // Thrown into the catch below, so the service is not appended and is reported
                    // by its code.
                    if (!res.ok)
                        throw RowError(c + QStringLiteral(": ") + res.error);
                    longTextsUsed = true;
                    v = res.value;
                }
                row << qMakePair(c, v);
            }
        } catch (const RowError &e) {
            ++r.errors;
            m_ctx.ui().showMessage(ServiceFileName + QStringLiteral(": vrstica ") + code + QStringLiteral(" ni pripravljena: ") + e.message(),
                                   DialogKind::Error);
            return false;
        }
        // append reports its own failures, so this error path never shows a message twice for the
        // same row.
        return append(r, ServiceFileName, code, row);
    }

    TransferContext &m_ctx;
    const PaletteGroups &m_groups;
    PreparedFiles m_files;
    QHash<QString, dbf::TXBase *> m_dbf;
    TOracleDataSet quDyn{&m_ctx.session()}, quDyn1{&m_ctx.session()}, quDyn2{&m_ctx.session()};
    QSet<QString> m_services;
};

// The refresh: three stages, each over its file, through the kernel's staged refresh.
class PalRefresh {
public:
    // `m_s` keeps the stage counters, the messages and whether the run goes on.
    explicit PalRefresh(TransferContext &ctx) : m_ctx(ctx), m_s(ctx) {}

    // uvoziPalete reads the counters and messages through this after the stages.
    StagedRefresh &staged() { return m_s; }
    // uvoziPalete reports these as untranslated and subtracts them from the errors.
    qint64 unresolved = 0;  // rows left out because a code has no local row

    // Opens and checks the three files before any row; false (shown) when one cannot be used.
    bool open(const QString &dir)
    {
        // The pairs are in the same order as layouts(), so `i` selects the matching layout for
        // checkFields.
        const struct {
            dbf::TXBase *table;
            const QString *name;
        } files[] = {{&taDBF, &PalFileName}, {&taDBF1, &LinkFileName}, {&taDBF2, &ServiceFileName}};
        int i = 0;
        for (const auto &f : files) {
            if (!OpenTransferDBF(m_ctx, *f.table, *f.name + QStringLiteral(".dbf"), QString(), dir))
                return false;
            // Checked without POPRAVI; a missing field is shown and stops the refresh before any
            // row.
            if (const QString why = checkFields(*f.table, requiredFields(layouts().at(i), false)); !why.isEmpty()) {
                m_ctx.ui().showMessage(why, DialogKind::Error);
                return false;
            }
            ++i;
        }
        QString why;
        // Loads the store's list after the files, so that services() can resolve INFO_011 markers.
        if (!m_ctx.longTexts().GetFileStringList(dir, &why)) {
            m_ctx.ui().showMessage(why, DialogKind::Error);
            return false;
        }
        return true;
    }

    void prepareStatements()
    {
        // All four statements use the context's session; only the three lookups are read-only,
        // since quInsert writes.
        TOracleSession *s = &m_ctx.session();
        for (TOracleStatement *q : std::initializer_list<TOracleStatement *>{&quDyn1, &quDyn2, &quDyn3, &quInsert})
            q->SetSession(s);
        for (TOracleDataSet *q : {&quDyn1, &quDyn2, &quDyn3})
            q->SetReadOnly(true);
    }

    // Inserts each palette whose code is missing, resolving CODE_031 to SIFRA031 first; a palette
    // that already exists is left unchanged, so this stage never counts "popr".
    void palettes()
    {
        set(quDyn2, {QStringLiteral("select sifra031 from vrba.kr031org where code_031=:code_031")});
        set(quDyn1, {QStringLiteral("select * from vrba.ka116pal where code_116=:code_116")});
        set(quInsert, {QStringLiteral("insert into vrba.ka116pal"),
                       QStringLiteral(" (SIFRA116, DATUMIPL, USER_IPL, CODE_116, DESC_116, SERV_116, STAT_116, SIFRA031)"),
                       QStringLiteral("  values"),
                       QStringLiteral(" (vrba.getSequence('KA116PAL'),sysdate,'INF',:CODE_116,:DESC_116,:SERV_116,:STAT_116,: SIFRA031)")});
        // quInsert is reused by every stage, so the previous stage's variables are dropped before
        // this stage declares its own.
        quInsert.DeleteVariables();
        for (const char *v : {"CODE_116", "DESC_116", "SERV_116", "STAT_116"})
            quInsert.DeclareVariable(QLatin1String(v), otString);
        quInsert.DeclareVariable(QStringLiteral("SIFRA031"), otInteger);

        walk(taDBF, PalFileName, PalStage, [&] {
            const QString code031 = dbfText(taDBF, QStringLiteral("CODE_031"));
            const QString code116 = dbfText(taDBF, QStringLiteral("CODE_116"));
            // All four texts are read before the checks, so a row that cannot be read fails before
            // it is counted.
            Row texts;
            for (const char *v : {"CODE_116", "DESC_116", "SERV_116", "STAT_116"})
                texts << qMakePair(QLatin1String(v), dbfText(taDBF, QLatin1String(v)));
            m_s.count(PalStage, Counter::Read);
            // A blank palette code is counted under "napak" and skipped before any lookup.
            if (blankCode(code116, PalStage, QStringLiteral("CODE_116"), PalFileName, taDBF))
                return;
            // 0 from key() means no organisation has that code; the row is then unresolved, not
            // failed.
            const qint64 odd = key(quDyn2, QStringLiteral("code_031"), code031, QStringLiteral("SIFRA031"));
            if (odd == 0) {
                unresolvedRow(PalStage, {QStringLiteral("Ni oddelka ") + code031});
                return;
            }
            // An existing palette is neither counted as new nor touched.
            if (exists(quDyn1, QStringLiteral("code_116"), code116))
                return;
            m_s.count(PalStage, Counter::New);
            for (const auto &t : texts)
                quInsert.SetVariable(t.first, t.second.isEmpty() ? QVariant() : QVariant(t.second));
            quInsert.SetVariable(QStringLiteral("SIFRA031"), odd);
            m_s.izvediInPotrdi(quInsert, PalStage, PalStage);
        });
    }

    // Three lookups: the tax key via quDyn3, the article key via quDyn2, and whether the service
    // already exists via quDyn1.
    void services()
    {
        set(quDyn3, {QStringLiteral("select sifra170 from vrba.pr170dk0 where code_170=:code_170")});
        set(quDyn2, {QStringLiteral("select sifra010 from vrba.ka010res where code_010=:code_010")});
        set(quDyn1, {QStringLiteral("select * from vrba.ka011nhc where code_011=:code_011")});
        set(quInsert, {QStringLiteral("insert into vrba.ka011nhc"),
                       QStringLiteral(" (SIFRA011, TYPE_011, OPIS_011, SSIF_K05, KOL__011, SSIF_P23, SIFRA081,"),
                       QStringLiteral("  SSIF_P11, SSIF_Z07, CODE_011, SIFRA170, SSIF_Z17, COEF_011, SIFRA013,"),
                       QStringLiteral("  KONTO011, DATUMIPL, USER_IPL, DATOD011, DATDO011, SSIF_Z68, SSIF_Z67,"),
                       QStringLiteral("  DODOP011, DEJOB011, SIFRA010, STAT_011, DECL_011, SSIF_P20, INFO_011)"),
                       QStringLiteral("  values"),
                       QStringLiteral(" (vrba.getSequence('KA011NHC'),:TYPE_011,:OPIS_011,:SSIF_K05,:KOL__011,:SSIF_P23,:SIFRA081,"),
                       QStringLiteral("  :SSIF_P11, :SSIF_Z07,:CODE_011,:SIFRA170,:SSIF_Z17,:COEF_011,:SIFRA013,"),
                       QStringLiteral("  :KONTO011,sysdate,'INF',:DATOD011,:DATDO011,:SSIF_Z68,:SSIF_Z67,"),
                       QStringLiteral("  :DODOP011,:DEJOB011,:SIFRA010,:STAT_011,:DECL_011,:SSIF_P20,:INFO_011 )")});
        quInsert.DeleteVariables();
        // `texts` holds CODE_011 and every string column. KOL__011 is declared as an integer and
        // the two dates as dates; CODE_170 and CODE_010 get no variable, since SIFRA170 and
        // SIFRA010 take their place.
        QStringList texts{QStringLiteral("CODE_011")};
        for (const QString &c : serviceColumns()) {
            if (c == QLatin1String("CODE_170") || c == QLatin1String("CODE_010"))
                continue;
            if (c == QLatin1String("KOL__011"))
                quInsert.DeclareVariable(c, otInteger);
            else if (c == QLatin1String("DATOD011") || c == QLatin1String("DATDO011"))
                quInsert.DeclareVariable(c, otDate);
            else {
                quInsert.DeclareVariable(c, otString);
                texts << c;
            }
        }
        quInsert.DeclareVariable(QStringLiteral("CODE_011"), otString);
        quInsert.DeclareVariable(QStringLiteral("SIFRA170"), otInteger);
        quInsert.DeclareVariable(QStringLiteral("SIFRA010"), otInteger);
        // Checked once per stage: a memo field ('M') and a character field mark a long text
        // differently.
        const int infoField = taDBF2.GetFieldNumberFromName(LongTextColumn.toStdString());
        const LongTextField infoKind = taDBF2.GetFieldTypeChar(infoField) == 'M' ? LongTextField::Memo : LongTextField::Character;

        // `texts` is captured by copy; everything else is captured by reference.
        walk(taDBF2, ServiceFileName, ServiceStage, [&, texts] {
            const QString code170 = dbfText(taDBF2, QStringLiteral("CODE_170"));
            const QString code010 = dbfText(taDBF2, QStringLiteral("CODE_010"));
            const QString code011 = dbfText(taDBF2, QStringLiteral("CODE_011"));
            m_s.count(ServiceStage, Counter::Read);
            if (blankCode(code011, ServiceStage, QStringLiteral("CODE_011"), ServiceFileName, taDBF2))
                return;
            // A blank tax code gives 0 and so makes the row unresolved; a tax is required, unlike
            // an article. For example, CODE_010 "" with CODE_170 "D1" found inserts the service
            // with a null SIFRA010, while CODE_170 "" is reported as "Ni davka ".
            const qint64 tax = code170.isEmpty() ? 0 : key(quDyn3, QStringLiteral("code_170"), code170, QStringLiteral("SIFRA170"));
            // A blank article code means a service without an article, not a missing one.
            const bool noArticle = code010.isEmpty();
            const qint64 article = noArticle ? 0 : key(quDyn2, QStringLiteral("code_010"), code010, QStringLiteral("SIFRA010"));
            // Both reasons are gathered, so one row can report a missing article and a missing tax
            // together.
            if ((!noArticle && article == 0) || tax == 0) {
                QStringList why;
                if (!noArticle && article == 0)
                    why << QStringLiteral("Ni artikla ") + code010;
                if (tax == 0)
                    why << QStringLiteral("Ni davka ") + code170;
                unresolvedRow(ServiceStage, why);
                return;
            }
            // An existing service is skipped without an update.
            if (exists(quDyn1, QStringLiteral("code_011"), code011))
                return;
            // Every value is read and checked before the row counts as new.
            QList<QPair<QString, QVariant>> values;
            for (const QString &t : texts) {
                QString v = dbfText(taDBF2, t);
                // Only a value the store marks as long is replaced; the text is looked up under
                // the same key that the preparation stored it under.
                if (t == LongTextColumn && LongTextStore::isMarker(v, infoKind))
                    v = longTextOf(m_ctx, LongTextTable + LongTextColumn + code011, LongTextColumn, v, infoKind);
                values << qMakePair(t, v.isEmpty() ? QVariant() : QVariant(v));
            }
            values << qMakePair(QStringLiteral("KOL__011"), celoAliNull(dbfText(taDBF2, QStringLiteral("KOL__011")), QStringLiteral("KOL__011")));
            for (const char *d : {"DATOD011", "DATDO011"}) {
                const QString v = dbfText(taDBF2, QLatin1String(d));
                // An empty date is bound as null; any other date text goes to the otDate variable
                // as the file holds it.
                values << qMakePair(QLatin1String(d), v.isEmpty() ? QVariant() : QVariant(v));
            }
            // SIFRA170 is never 0 here, because a zero tax returned above; SIFRA010 is null for a
            // service without an article.
            values << qMakePair(QStringLiteral("SIFRA170"), QVariant(tax))
                   << qMakePair(QStringLiteral("SIFRA010"), noArticle ? QVariant() : QVariant(article));
            m_s.count(ServiceStage, Counter::New);
            for (const auto &v : values)
                quInsert.SetVariable(v.first, v.second);
            m_s.izvediInPotrdi(quInsert, ServiceStage, ServiceStage);
        });
    }

    // Runs last, so that palettes and services inserted earlier in this run already resolve.
    void links()
    {
        // Every counter of this stage shows from its start.
        for (Counter c : {Counter::Read, Counter::New, Counter::Errors})
            m_ctx.progress().counter(LinkStage, c, 0);
        set(quDyn3, {QStringLiteral("select sifra116 from vrba.ka116pal where code_116=:code_116")});
        set(quDyn2, {QStringLiteral("select sifra011 from vrba.ka011nhc where code_011=:code_011")});
        set(quDyn1, {QStringLiteral("select * from vrba.po116nhc where sifra116=:sifra116 and sifra011=:sifra011")});
        set(quInsert, {QStringLiteral("insert into vrba.po116nhc"), QStringLiteral(" (SIFRA116, SIFRA011, IDPO_116)"),
                       QStringLiteral("  values"), QStringLiteral(" (:SIFRA116,:SIFRA011,vrba.getSequence('PO116NHC'))")});
        quInsert.DeleteVariables();
        // Both keys are declared as strings and set as decimal text, so the key 1234 is bound as
        // "1234".
        quInsert.DeclareVariable(QStringLiteral("SIFRA116"), otString);
        quInsert.DeclareVariable(QStringLiteral("SIFRA011"), otString);

        walk(taDBF1, LinkFileName, LinkStage, [&] {
            const QString code011 = dbfText(taDBF1, QStringLiteral("CODE_011"));
            const QString code116 = dbfText(taDBF1, QStringLiteral("CODE_116"));
            m_s.count(LinkStage, Counter::Read);
            // `||` stops at the first blank code, so a row with both codes blank reports only
            // CODE_116.
            if (blankCode(code116, LinkStage, QStringLiteral("CODE_116"), LinkFileName, taDBF1)
                || blankCode(code011, LinkStage, QStringLiteral("CODE_011"), LinkFileName, taDBF1))
                return;
            // Both lookups run before the check, so the message can name both missing codes.
            const qint64 sto = key(quDyn2, QStringLiteral("code_011"), code011, QStringLiteral("SIFRA011"));
            const qint64 pal = key(quDyn3, QStringLiteral("code_116"), code116, QStringLiteral("SIFRA116"));
            if (sto == 0 || pal == 0) {
                QStringList why;
                if (sto == 0)
                    why << QStringLiteral("Ni storitve ") + code011;
                if (pal == 0)
                    why << QStringLiteral("Ni palete ") + code116;
                unresolvedRow(LinkStage, why);
                return;
            }
            // The pair is the link's identity; a link already present is skipped uncounted.
            quDyn1.BindVariable(QStringLiteral("sifra116"), otInteger, pal);
            quDyn1.BindVariable(QStringLiteral("sifra011"), otInteger, sto);
            quDyn1.Open();
            const bool there = !quDyn1.Eof();
            quDyn1.Close();
            if (there)
                return;
            m_s.count(LinkStage, Counter::New);
            quInsert.SetVariable(QStringLiteral("SIFRA116"), QString::number(pal));
            quInsert.SetVariable(QStringLiteral("SIFRA011"), QString::number(sto));
            m_s.izvediInPotrdi(quInsert, LinkStage, LinkStage);
        });
    }

    // walk() closes each table when it finishes; this also closes the tables left open by a failed
    // open or an escaped database error.
    void close()
    {
        for (dbf::TXBase *t : {&taDBF, &taDBF1, &taDBF2})
            if (t->Active())
                t->Close();
    }

private:
    // Sets only the SQL; session and read-only mode are set in prepareStatements.
    template <class Q>
    void set(Q &q, const QStringList &lines)
    {
        q.SQL() = m_ctx.substituted(lines);
    }

    // Walks `table` from its first row while the run goes on; a row whose value cannot be read
    // or bound is counted under "napak" and named in the memo by file and row.
    template <class F>
    void walk(dbf::TXBase &table, const QString &file, const QString &stage, F row)
    {
        // A RowError from `row` is counted and the walk goes on with the next record. An
        // EOracleError escapes instead, ends the whole refresh and leaves the table open for
        // close().
        table.GotoBOF();
        qint64 n = 0;
        const qint64 total = table.RecordCount();
        while (m_s.goingOn() && !table.Eof()) {
            // The position `n` runs from 1 to RecordCount over the records visited.
            m_ctx.progress().progress(++n, total);
            try {
                row();
            } catch (const RowError &e) {
                m_s.count(stage, Counter::Errors);
                m_s.message(file + QStringLiteral(".dbf, vrstica %1: ").arg(table.Recno()) + e.message());
            }
            table.GotoNext();
        }
        table.Close();
    }

    // A row without its code is never inserted: counted under "napak" and named in the memo.
    bool blankCode(const QString &code, const QString &stage, const QString &field, const QString &file, dbf::TXBase &table)
    {
        if (!code.isEmpty())
            return false;
        m_s.count(stage, Counter::Errors);
        // e.g. "Prazna koda CODE_011 (xp011nhc.dbf, vrstica 12)".
        m_s.message(QStringLiteral("Prazna koda %1 (%2.dbf, vrstica %3)").arg(field, file).arg(table.Recno()));
        return true;
    }

    // Counted both under the stage's "napak" and in `unresolved`, so that uvoziPalete can tell the
    // two apart; each reason becomes its own message.
    void unresolvedRow(const QString &stage, const QStringList &why)
    {
        m_s.count(stage, Counter::Errors);
        ++unresolved;
        for (const QString &w : why)
            m_s.message(w);
    }

    // The key of the first row whose code equals `code`, 0 when none does.
    qint64 key(TOracleDataSet &q, const QString &var, const QString &code, const QString &column)
    {
        // The code is bound as a string; only the first row's key is read.
        q.BindVariable(var, otString, code);
        q.Open();
        const qint64 k = q.Eof() ? 0 : q.FieldAsInteger(column);
        q.Close();
        return k;
    }

    // True when at least one row has the code; the dataset is closed again before returning.
    bool exists(TOracleDataSet &q, const QString &var, const QString &code)
    {
        q.BindVariable(var, otString, code);
        q.Open();
        const bool there = !q.Eof();
        q.Close();
        return there;
    }

    TransferContext &m_ctx;
    StagedRefresh m_s;
    dbf::TXBase taDBF, taDBF1, taDBF2;
    TOracleDataSet quDyn1, quDyn2, quDyn3;
    TOracleQuery quInsert;
};

}  // namespace

// Same order as layouts(); pripraviPalete sums `written` over these names.
QStringList paletteFileNames()
{
    return {PalFileName, LinkFileName, ServiceFileName};
}

bool mmPrPaleteClick(TransferContext &ctx, PalPreparationPage &page, bool *found)
{
    // No file: an empty memo, not the text of an earlier folder.
    return loadPageInitText(ctx, PaletteInitFileName, page.mePalInit, found, true);
}

// Writes the page's init memo back to the palettes' init file.
bool btPrPalShrClick(TransferContext &ctx, const PalPreparationPage &page)
{
    return savePageInitText(ctx, PaletteInitFileName, page.mePalInit);
}

// Reads the groups from the init memo, then opens the files, loads the long-text list, prepares
// the queries and runs the palette loop. Each failure leaves through `end` with the matching
// result, and success commits.
TransferResult pripraviPalete(TransferContext &ctx, PalPreparationPage &page)
{
    TransferResult r;
    const QString dir = normalizirajMapo(ctx.transferDir());
    r.folder = dir;
    const PreparationStage stage(ctx, PalStage);

    // The groups give both the list of palette codes and, per group, whether services and links
    // are prepared.
    const PaletteGroups groups = preberiInicializacijoPalet(page.mePalInit);
    PalPreparation run(ctx, groups);
    // On a failure `end` calls abandon on the prepared files; on success it commits them to `dir`,
    // passing `longTextsUsed`.
    const QString unchanged = QStringLiteral("; datoteke palet so ostale nespremenjene.");
    // The store is saved only when a service's text went into it.
    PreparationRun end(ctx, r,
                       {.family = QStringLiteral("PALETE"),
                        .unchanged = unchanged,
                        .unchangedAfterError = unchanged,
                        .closingMessage = QStringLiteral("PRIPRAVA PALET NAREJENA!")},
                       [&] { run.files().abandon(); }, [&](QString *error) { return run.files().commit(dir, error, run.longTextsUsed); });
    QString why;
    try {
        // A file that cannot be checked or created refuses the run before any query is opened.
        if (!run.open(dir, &why))
            return end.refused(why);
        if (!ctx.longTexts().GetFileStringList(dir, &why))
            return end.refused(why);
        run.prepareStatements();
        if (!run.run(r))
            return end.stopped();
    } catch (const EOracleError &e) {
        // A database error anywhere in the preparation is reported through `end` with the
        // database's message.
        return end.databaseError(e.Message());
    }
    // `newRows` counts rows in all three files, while `r.read` counts palettes only.
    for (const QString &f : paletteFileNames())
        r.newRows += run.written.value(f);
    return end.commit();
}

// Runs mmPrPaleteClick to load the init file into the page and pripraviPalete to prepare from it.
TransferResult preparePalettesCommand(TransferContext &ctx, PalPreparationPage &page)
{
    return prepareFromInitFile(
        ctx, QStringLiteral("PALETE"), PaletteInitFileName, QStringLiteral("inicializacijo palet"),
        [&](bool *found) { return mmPrPaleteClick(ctx, page, found); }, [&] { return pripraviPalete(ctx, page); });
}

// Opens the three files, runs the three stages, then writes, logs and shows a summary; the result
// sums read and new rows over the stages and splits "napak" into errors and untranslated rows.
TransferResult uvoziPalete(TransferContext &ctx, PalRefreshPage &page)
{
    TransferResult r;
    initLogParameters(ctx);
    const QString dir = normalizirajMapo(ctx.transferDir());
    ctx.progress().started(PalStage);
    // The guard's destructor reports the end of progress on every return below.
    struct Finished {
        TransferContext &ctx;
        ~Finished() { ctx.progress().finished(); }
    } finished{ctx};
    page.meDyn.clear();

    PalRefresh run(ctx);
    StagedRefresh &s = run.staged();
    // The tables opened before the failure are closed; nothing is inserted and `ran` is false.
    if (!run.open(dir)) {
        run.close();
        r.ran = false;
        r.message = QStringLiteral("PALETE: datotek palet ni mogoče uporabiti; nič ni osveženo.");
        return r;
    }
    try {
        run.prepareStatements();
        // Services before links: a link to a service that is new in this run goes in now.
        run.palettes();
        run.services();
        run.links();
    } catch (const EOracleError &e) {
        // A lookup that fails ends the run; what was inserted is committed and summed up.
        run.close();
        // `ran` false keeps the closing dialog below from being shown; the summary is still
        // written and logged.
        r.ran = false;
        r.message = QStringLiteral("PALETE: ") + e.Message();
        s.message(r.message);
    }
    // Taken before the summary lines are appended to the memo, so it reflects only the stages'
    // messages.
    const bool hadMessages = !s.messages().isEmpty();

    // One tab-separated summary row, e.g. "palete  \t\t12\t3\t0\t1" for 12 read, 3 new, 0 changed
    // and 1 error.
    auto line = [&](const QString &head, const QString &stage) {
        return head + QStringLiteral("\t\t") + s.counterOrZero(stage, Counter::Read) + QLatin1Char('\t')
               + s.counterOrZero(stage, Counter::New) + QLatin1Char('\t') + s.counterOrZero(stage, Counter::Changed)
               + QLatin1Char('\t') + s.counterOrZero(stage, Counter::Errors);
    };
    // Header, a rule of 68 dashes, then palettes, links and services; this is not the order in
    // which the stages run.
    const QString summary = summaryText({QStringLiteral("tabela  \t\tvseh\tnovih\tpopr\tnapak"), QString(68, QLatin1Char('-')),
                                         line(QStringLiteral("palete  "), PalStage), line(QStringLiteral("povez.  "), LinkStage),
                                         line(QStringLiteral("storitve"), ServiceStage)});
    const bool written = s.writeSummaryFile(PaletteSummaryFileName, summary);
    page.meDyn = s.messages();
    // The memo receives the messages first and then the summary, one CRLF-separated line at a
    // time.
    page.meDyn << summary.split(QStringLiteral("\r\n"));
    s.logSummary(QStringLiteral(" REFRESH PALETE : "), summary);

    for (const QString &stage : {PalStage, LinkStage, ServiceStage}) {
        r.read += s.counterValue(stage, Counter::Read);
        r.newRows += s.counterValue(stage, Counter::New);
    }
    // Rows whose code the target lacks are left out, not failed; every other "napak" is an error.
    r.untranslated = run.unresolved;
    // Unresolved rows are moved out of the errors: 5 "napak" with 3 unresolved give 2 errors and 3
    // untranslated.
    r.errors += s.errors() - run.unresolved;
    if (!s.goingOn()) {
        r.stopped = true;
        // A signal stop names the signal number; any other stop is reported as "Ne".
        r.stopReason = s.stoppedBySignal() ? QStringLiteral("signal %1").arg(ctx.stopSignal()) : QStringLiteral("Ne");
    }
    // Shown only when attended and not ended by a database error. With messages, the summary file
    // is shown if it was written; without messages, only a closing notice appears.
    if (!ctx.unattended() && r.ran) {
        if (hadMessages && written)
            ctx.ui().pokaziRezultat(s.summaryPath());
        else if (!hadMessages)
            ctx.ui().showMessage(QStringLiteral("KONEC osveževanja PALET !"), DialogKind::Information);
    }
    return r;
}

}  // namespace zvt::catalogues
