/*
 * Copies print forms between Oracle and DBF files: each form in KA900REP owns items in KA901RAT
 * and regions in KA902RPR, all tied by SIFRA900. Preparation reads the active rows of the three
 * Oracle tables and writes each form followed by its items and regions into three DBF files. The
 * refresh, built on CatalogueRun, takes the current record of the forms file, finds its form in
 * Oracle by DESC_900, inserts it or updates it, then handles its children in the item and region
 * files. Items are matched by ORDIN901 and regions by DESC_902 under the form's Oracle key. A
 * check-only run counts and reports changes without writing.
 */
#include "catalogues/Obrazci.h"

#include "catalogues/CatalogueFiles.h"
#include "catalogues/CatalogueRun.h"

#include "transfer/KeyTranslation.h"
#include "transfer/Numbering.h"
#include "transfer/TransferContext.h"
#include "transfer/TransferDbf.h"
#include "transfer/TransferProgress.h"

#include "oracle/OracleQuery.h"
#include "oracle/OracleSession.h"
#include "runtime/RunUi.h"

namespace zvt::catalogues {

using namespace transfer;

namespace {

// The table names serve both as the DBF file names and as the keys under which counters, page
// texts and result lines are kept.
const QString Forms = QStringLiteral("KA900REP");
const QString Items = QStringLiteral("KA901RAT");
const QString Regions = QStringLiteral("KA902RPR");

// Columns copied into the prepared forms file; the row lambda puts POPRAVI ahead of them.
const QStringList FormFields{QStringLiteral("SIFRA900"), QStringLiteral("DESC_900"), QStringLiteral("LEFT_900"), QStringLiteral("TOP_900"),
                             QStringLiteral("RELX_900"), QStringLiteral("RELY_900"), QStringLiteral("SIFRAX03"), QStringLiteral("CODE_900"),
                             QStringLiteral("CLASS900"), QStringLiteral("NAME_900"), QStringLiteral("ACTIV900"), QStringLiteral("NAME2900"),
                             QStringLiteral("PARAM900")};
// SIFRA900 ties each item to its form, and ChildSearch finds the items by it during a refresh.
const QStringList ItemFields{QStringLiteral("SIFRA900"), QStringLiteral("SIFRA901"), QStringLiteral("TYPE_901"), QStringLiteral("AXISX901"),
                             QStringLiteral("AXISY901"), QStringLiteral("LENG_901"), QStringLiteral("PICT_901"), QStringLiteral("FONT_901"),
                             QStringLiteral("COND_901"), QStringLiteral("ORDIN901"), QStringLiteral("DEFLT901"), QStringLiteral("INFO901"),
                             QStringLiteral("DESC_901"), QStringLiteral("RATID901")};
const QStringList RegionFields{QStringLiteral("SIFRA900"), QStringLiteral("SIFRA902"), QStringLiteral("DESC_902"), QStringLiteral("INIT_902"),
                               QStringLiteral("LEFT_902"), QStringLiteral("TOP__902"), QStringLiteral("RELX_902"), QStringLiteral("RELY_902")};

// The compared columns, in the order they are compared; the others bound with them.
const QStringList FormCompared{QStringLiteral("LEFT_900"), QStringLiteral("TOP_900"), QStringLiteral("RELX_900"), QStringLiteral("RELY_900"),
                               QStringLiteral("SIFRAX03"), QStringLiteral("CODE_900"), QStringLiteral("CLASS900"), QStringLiteral("NAME_900"),
                               QStringLiteral("ACTIV900"), QStringLiteral("NAME2900"), QStringLiteral("PARAM900")};
// SIFRA900, SIFRA901 and ORDIN901 are not compared: ORDIN901 is how an item is looked up, and the
// keys come from Oracle.
const QStringList ItemCompared{QStringLiteral("TYPE_901"), QStringLiteral("AXISX901"), QStringLiteral("AXISY901"), QStringLiteral("LENG_901"),
                               QStringLiteral("PICT_901"), QStringLiteral("FONT_901"), QStringLiteral("COND_901"), QStringLiteral("DEFLT901"),
                               QStringLiteral("DESC_901"), QStringLiteral("INFO901"),  QStringLiteral("RATID901")};
// DESC_902 is left out because it is the region's lookup key, so a found region always has the
// same description.
const QStringList RegionCompared{QStringLiteral("INIT_902"), QStringLiteral("LEFT_902"), QStringLiteral("TOP__902"), QStringLiteral("RELX_902"),
                                 QStringLiteral("RELY_902")};

// Numeric columns: declared integer, a blank field bound as NULL.
const QStringList IntegerColumns{QStringLiteral("LEFT_900"), QStringLiteral("TOP_900"), QStringLiteral("RELX_900"), QStringLiteral("RELY_900"),
                                 QStringLiteral("SIFRAX03"), QStringLiteral("AXISX901"), QStringLiteral("AXISY901"), QStringLiteral("LENG_901"),
                                 QStringLiteral("LEFT_902"), QStringLiteral("TOP__902"), QStringLiteral("RELX_902"), QStringLiteral("RELY_902")};

}  // namespace

// An empty text or a lone "%" gives no filter; any other text becomes an in-list joined ahead of
// the stat_900 condition, so "3,7" gives "sifra900 in (3,7) and ".
QString obrazciFilter(const QString &text)
{
    if (text.isEmpty() || text == QLatin1String("%"))
        return {};
    return QStringLiteral("sifra900 in (") + text + QStringLiteral(") and ");
}

// The page counters are cleared first, so a run that fails to create its files leaves them empty,
// not holding the last run's numbers.
TransferResult pripraviObrazce(TransferContext &ctx, ObrPreparationPage &page)
{
    TransferResult r;
    page.ed900PrObr.clear();
    page.ed901PrObr.clear();
    page.ed902PrObr.clear();
    const QString dir = ctx.transferDir();
    r.folder = dir;
    CatalogueFiles files(ctx, dir);
    // The creates short-circuit: if KA900REP cannot be created the other two are never tried, and
    // the result is marked as not run.
    if (!files.create(Forms) || !files.create(Items) || !files.create(Regions)) {
        r.ran = false;
        return r;
    }
    // The ending object closes the run with the family's texts, choosing the unchanged-files
    // wording when the run ends in an error.
    PreparationRun end = files.ending(r, {.family = QStringLiteral("OBR"),
                                          .unchanged = QStringLiteral("; datoteke KA900REP, KA901RAT in KA902RPR so ostale nespremenjene."),
                                          .unchangedAfterError = QStringLiteral("; datoteke obrazcev so ostale nespremenjene.")});
    ButtonOff button(page.btPripraviObrEnabled);
    ctx.progress().progress(0, -1);
    // When cbUpdate is set, every prepared row carries "*" in POPRAVI, which is the mark a later
    // refresh needs before it updates a changed row.
    const QString mark = page.cbUpdate ? QStringLiteral("*") : QString();

    // The two child queries are built once with a sifra900 variable and reopened for each form the
    // main query returns.
    TOracleDataSet quDyn(&ctx.session()), quDyn1(&ctx.session()), quDyn2(&ctx.session());
    quDyn1.SQL() << QStringLiteral("select * from vrba.ka901rat where sifra900=:sifra900 and stat_901='1' order by sifra901");
    quDyn2.SQL() << QStringLiteral("select * from vrba.ka902rpr where sifra900=:sifra900 and stat_902='1' order by sifra902");
    quDyn1.DeclareVariable(QStringLiteral("sifra900"), otInteger);
    quDyn2.DeclareVariable(QStringLiteral("sifra900"), otInteger);
    quDyn.SQL() << QStringLiteral("select * from vrba.ka900rep where ") + obrazciFilter(page.edFilterObr)
                       + QStringLiteral("stat_900='1' order by sifra900");
    qint64 forms = 0, items = 0, regions = 0;

    // Every field is taken as text, whatever its Oracle type; POPRAVI comes first in each row.
    auto row = [&](TOracleDataSet &q, const QStringList &fields) {
        QList<QPair<QString, QString>> values{{QStringLiteral("POPRAVI"), mark}};
        for (const QString &f : fields)
            values << qMakePair(f, q.FieldAsString(f));
        return values;
    };
    // A failed row is counted in errors and shown, but the run goes on with the next row.
    auto rowFailed = [&](const QString &table, const QString &key, const QString &why) {
        ++r.errors;
        ctx.ui().showMessage(table + QStringLiteral(": vrstica ") + key + QStringLiteral(" ni pripravljena: ") + why, DialogKind::Error);
    };
    // The children of a form, one query per table.
    auto children = [&](TOracleDataSet &q, qint64 form, const QString &table, const QStringList &fields, const QString &keyField,
                        qint64 &counter, QString &shown) {
        // The child key joins form and child, so item 3 of form 12 is reported as "12|3".
        q.SetVariable(QStringLiteral("sifra900"), form);
        q.Open();
        while (!q.Eof()) {
            ++r.read;
            const QString key = QString::number(form) + QLatin1Char('|') + q.FieldAsString(keyField);
            try {
                files.appendRow(table, key, row(q, fields));
                ++counter;
                shown = QString::number(counter);
                ctx.progress().counter(table, Counter::Prepared, counter);
            } catch (const RowError &e) {
                rowFailed(table, key, e.message());
            }
            q.Next();
        }
        q.Close();
    };

    // Only an Oracle error aborts the whole preparation; a RowError costs just its row.
    try {
        quDyn.Open();
        while (!quDyn.Eof()) {
            // Cancel is checked only between forms, so a form that was started always gets all its
            // children written.
            if (ctx.cancelRequested()) {
                r.stopped = true;
                break;
            }
            // read counts forms and children alike, so the progress figure is the total of rows
            // read, not of forms.
            ++r.read;
            const qint64 form = quDyn.FieldAsInteger(QStringLiteral("SIFRA900"));
            const QString key = QString::number(form);
            bool written = false;
            try {
                files.appendRow(Forms, key, row(quDyn, FormFields));
                ++forms;
                page.ed900PrObr = QString::number(forms);
                ctx.progress().counter(Forms, Counter::Prepared, forms);
                written = true;
            } catch (const RowError &e) {
                rowFailed(Forms, key, e.message());
            }
            // Children without their form would never be reached by a refresh.
            if (written) {
                // Items before regions for each form; both are skipped when the form row itself
                // failed.
                children(quDyn1, form, Items, ItemFields, QStringLiteral("SIFRA901"), items, page.ed901PrObr);
                children(quDyn2, form, Regions, RegionFields, QStringLiteral("SIFRA902"), regions, page.ed902PrObr);
            }
            ctx.progress().progress(r.read, -1);
            quDyn.Next();
        }
        quDyn.Close();
    } catch (const EOracleError &e) {
        return end.databaseError(e.Message());
    }
    // newRows adds only rows actually written; rows that failed are in errors instead.
    r.newRows = forms + items + regions;
    return end.finish();
}

namespace {

// A refresh of the print forms; CatalogueRun drives it through openFiles, refreshMaster per forms
// record and rowAbandoned after a failed record.
class ObrRefresh : public CatalogueRun {
public:
    // Each table is paired with four page fields, in which CatalogueRun shows that table's
    // figures.
    ObrRefresh(TransferContext &ctx, bool checkOnly, ObrRefreshPage &page)
        : CatalogueRun(ctx, checkOnly, texts(),
                       pageTexts({{Forms, &page.edSt900, &page.edIns900, &page.edUp900, &page.edErr900},
                                  {Items, &page.edSt901, &page.edIns901, &page.edUp901, &page.edErr901},
                                  {Regions, &page.edSt902, &page.edIns902, &page.edUp902, &page.edErr902}}))
    {
    }

private:
    // How the children of a form are handled.
    enum class Children {
        // Compare is the normal case: the form exists in Oracle or was just inserted under target.
        Compare,  // looked up under the form's target key
        AllNew,   // the form is new and this run only checks: every child is new
        ReadOnly  // the form could not be written: its children are only counted
    };

    // The texts name the result file, the end and error messages and the journal kind; each table
    // gets its own result line.
    static CatalogueTexts texts()
    {
        CatalogueTexts t;
        t.resultName = QStringLiteral("OBR.rez");
        t.resultTitle = QStringLiteral("OBRAZCI (KA900REP,KA901RAT,KA902RPR)");
        t.checkEndText = QStringLiteral("Konec preverjanja OBRAZCEV ");
        t.realEndText = QStringLiteral("Konec osveževanja OBRAZCEV ");
        t.closingMessage = QStringLiteral("Konec osveževanju OBRAZCEV!");
        t.errorMessage = QStringLiteral("NAPAKA pri osveževanju OBRAZCEV!");
        t.errorMessageUnattended = true;
        t.journalKind = QStringLiteral("OBR");
        t.tables = {{Forms, QStringLiteral("  VRBA.PR900REP  INS:"), true},
                    {Items, QStringLiteral("  VRBA.PR901RAT  INS:"), true},
                    {Regions, QStringLiteral("  VRBA.PR902RPR  INS:"), true}};
        return t;
    }

    // Binds the columns of the current record of `table`, numeric ones blank-as-NULL.
    static void bind(TOracleStatement &q, dbf::TXBase &table, const QStringList &columns)
    {
        // Integer columns go through SetVariableFromDBF so that a blank field is bound as NULL;
        // every other column is bound as its DBF text.
        for (const QString &c : columns)
            if (IntegerColumns.contains(c))
                SetVariableFromDBF(q, table, c);
            else
                q.SetVariable(c, dbfText(table, c));
    }
    // The declared types follow the same rule bind uses, plus SIFRA90x keys and ORDIN901, which
    // are always set as integers by the callers.
    static void declare(TOracleStatement &q, const QStringList &columns)
    {
        for (const QString &c : columns)
            q.DeclareVariable(c, IntegerColumns.contains(c) || c.startsWith(QLatin1String("SIFRA90")) || c == QLatin1String("ORDIN901")
                                     ? otInteger
                                     : otString);
    }
    // True when an Oracle column's text differs from the DBF field's.
    static bool differs(TOracleDataSet &q, dbf::TXBase &table, const QStringList &columns)
    {
        // Columns are compared as text in list order, stopping at the first difference.
        for (const QString &c : columns)
            if (q.FieldAsString(c) != dbfText(table, c))
                return true;
        return false;
    }

    bool openFiles(QString &message) override;
    dbf::TXBase &mainFile() override { return taDBF; }
    void refreshMaster() override;
    // Closes the lookup queries so that a record that failed while one was open does not leave it
    // open for the next record.
    void rowAbandoned() override
    {
        quDyn.Close();
        quDyn2.Close();
        quDyn3.Close();
    }
    void refreshItem(Children mode, qint64 target, const QString &display);
    void refreshRegion(Children mode, qint64 target, const QString &display);
    qint64 highest(const QString &sql);

    // taDBF holds the forms, taDBF2 the items and taDBF3 the regions.
    dbf::TXBase taDBF, taDBF2, taDBF3;
    // Each ChildSearch positions its file at the first child of a given form key.
    std::unique_ptr<ChildSearch> items, regions;
    TOracleDataSet quDyn, quDyn2, quDyn3;
    TOracleQuery quInsert, quInsert1, quInsert2, quUpdate, quUpdate1, quUpdate2;
    // Hands out SIFRA901 keys for new items from a sequence block reserved when the files are
    // opened.
    Numbering itemKeys;
    // Next keys for new forms and regions; each rises only after a commit, so an insert that fails
    // leaves its key for the next one.
    qint64 nextForm = 1, nextRegion = 1;
};

// The query text goes through ctx().substitute before it runs; an empty result reads as 0.
qint64 ObrRefresh::highest(const QString &sql)
{
    TOracleDataSet quDyn1(&ctx().session());
    quDyn1.SQL() << ctx().substitute(sql);
    quDyn1.Open();
    // No row yet: max is NULL, read as 0, and the first key is 1.
    const qint64 v = quDyn1.Eof() ? 0 : quDyn1.FieldAsInteger(QStringLiteral("zadnja"));
    quDyn1.Close();
    return v;
}

// Returns false when a file is missing, a field fails the check, an Oracle query fails or item
// numbering cannot be prepared; only the Oracle case fills message.
bool ObrRefresh::openFiles(QString &message)
{
    const QString dir = pathDir(QStringLiteral("edPotOBR"));
    if (!filesPresent(dir, {QStringLiteral("KA900REP.DBF"), QStringLiteral("KA901RAT.DBF"), QStringLiteral("KA902RPR.DBF")}))
        return false;
    // The child files are opened with SIFRA900, the field by which ChildSearch later finds each
    // form's children.
    if (!OpenTransferDBF(ctx(), taDBF, Forms, QString(), dir) || !OpenTransferDBF(ctx(), taDBF2, Items, QStringLiteral("SIFRA900"), dir)
        || !OpenTransferDBF(ctx(), taDBF3, Regions, QStringLiteral("SIFRA900"), dir))
        return false;
    // Every file must also have POPRAVI; number fields follow the same rule as declare, so the DBF
    // types fit the bound variables.
    auto required = [](const QStringList &fields, const QStringList &numbers) {
        QList<RequiredField> out{{QStringLiteral("POPRAVI")}};
        for (const QString &f : fields)
            out << RequiredField{f, numbers.contains(f) || f.startsWith(QLatin1String("SIFRA90")) || f == QLatin1String("ORDIN901")
                                        ? FieldUse::Number
                                        : FieldUse::Text};
        return out;
    };
    // Each file is checked against its own field list, and the first one that fails stops the open
    // with its message shown.
    for (auto [table, fields] : {std::pair<dbf::TXBase *, const QStringList *>{&taDBF, &FormFields}, {&taDBF2, &ItemFields}, {&taDBF3, &RegionFields}}) {
        if (const QString bad = checkFields(*table, required(*fields, IntegerColumns)); !bad.isEmpty()) {
            ctx().ui().showMessage(bad, DialogKind::Error);
            return false;
        }
    }
    items = std::make_unique<ChildSearch>(taDBF2, QStringLiteral("SIFRA900"));
    regions = std::make_unique<ChildSearch>(taDBF3, QStringLiteral("SIFRA900"));

    TOracleSession *s = &ctx().session();
    // All nine statements share the run's session, so each Commit and Rollback in the refresh
    // covers whichever of them last executed.
    for (TOracleStatement *q : std::initializer_list<TOracleStatement *>{&quDyn, &quDyn2, &quDyn3, &quInsert, &quInsert1, &quInsert2,
                                                                         &quUpdate, &quUpdate1, &quUpdate2})
        q->SetSession(s);

    // Of two active forms of one name, the one with the lowest key, on every back end.
    quDyn.SQL() = sub({QStringLiteral("select * from vrba.ka900rep where desc_900=:desc_900 and stat_900='1' order by sifra900")});
    quDyn.DeclareVariable(QStringLiteral("desc_900"), otString);
    try {
        // Keys are fixed once per run: with a highest form key of 40 the new forms of this run get
        // 41, 42 and so on.
        nextForm = highest(QStringLiteral("select max(sifra900)zadnja from vrba.ka900rep")) + 1;
        nextRegion = highest(QStringLiteral("select max(sifra902)zadnja from vrba.ka902rpr")) + 1;
    } catch (const EOracleError &e) {
        message = QStringLiteral("OBR: ") + e.Message();
        return false;
    }
    // An item is found by its form's Oracle key and its ORDIN901; the lookup filters stat_901='1',
    // so inactive items count as absent.
    quDyn2.SQL() = sub({QStringLiteral("select * from vrba.ka901rat where sifra900=:sifra900 and ordin901=:ordin901 and stat_901='1'")});
    quDyn2.DeclareVariable(QStringLiteral("sifra900"), otInteger);
    quDyn2.DeclareVariable(QStringLiteral("ordin901"), otInteger);
    // A region is found by its form's Oracle key and its description, among active regions only.
    quDyn3.SQL() = sub({QStringLiteral("select * from vrba.ka902rpr where sifra900=:sifra900 and desc_902=:desc_902 and stat_902='1'")});
    quDyn3.DeclareVariable(QStringLiteral("sifra900"), otInteger);
    quDyn3.DeclareVariable(QStringLiteral("desc_902"), otString);

    // Inserted forms get stat_900 '1', the same value the lookups filter on, so the next run finds
    // them.
    quInsert.SQL() = sub({QStringLiteral("insert into vrba.ka900rep (sifra900,desc_900,left_900,top_900,relx_900,rely_900,stat_900,SIFRAX03,"
                                         "CODE_900,CLASS900,NAME_900,ACTIV900,NAME2900,PARAM900) "),
                          QStringLiteral(" values(:sifra900,:desc_900,:left_900,:top_900,:relx_900,:rely_900,'1',:SIFRAX03,:CODE_900,"
                                         ":CLASS900,:NAME_900,:ACTIV900,:NAME2900,:PARAM900) ")});
    // FormFields covers SIFRA900 and DESC_900 as well as the compared columns, which are the
    // variables refreshMaster sets.
    declare(quInsert, FormFields);
    quInsert1.SQL() = sub({QStringLiteral("insert into vrba.ka901rat (sifra900,sifra901,desc_901,type_901,axisx901,axisy901,"),
                           QStringLiteral("leng_901,pict_901,font_901,cond_901,ordin901,stat_901,deflt901,info901,ratid901) "),
                           QStringLiteral("values (:sifra900,:sifra901,:desc_901,:type_901,:axisx901,:axisy901,"),
                           QStringLiteral(":leng_901,:pict_901,:font_901,:cond_901,:ordin901,'1',:deflt901,:info901,:ratid901) ")});
    declare(quInsert1, ItemFields);
    // Regions also get the insert time from sysdate and a fixed user text, neither taken from the
    // DBF.
    quInsert2.SQL() = sub({QStringLiteral("insert into vrba.ka902rpr (sifra902,sifra900,desc_902,init_902,left_902,top__902,"),
                           QStringLiteral("  relx_902,rely_902,stat_902,datumipl,user_ipl) "),
                           QStringLiteral("   values(:sifra902,:sifra900,:desc_902,:init_902,:left_902,:top__902,"),
                           QStringLiteral("    :relx_902,:rely_902,'1',sysdate,'INF') ")});
    declare(quInsert2, RegionFields);
    quUpdate.SQL() = sub({QStringLiteral("update vrba.ka900rep set left_900=:left_900,"),
                          QStringLiteral(" top_900=:top_900,relx_900=:relx_900,rely_900=:rely_900,"),
                          QStringLiteral(" SIFRAX03=:SIFRAX03,CODE_900=:CODE_900,CLASS900=:CLASS900,NAME_900=:NAME_900,ACTIV900=:ACTIV900,"
                                         "NAME2900=:NAME2900,PARAM900=:PARAM900"),
                          QStringLiteral(" where sifra900=:sifra900")});
    // The description is never updated: it is how the form was found, so the update changes only
    // the compared columns.
    declare(quUpdate, QStringList{QStringLiteral("SIFRA900")} + FormCompared);
    quUpdate1.SQL() = sub({QStringLiteral("update vrba.ka901rat set type_901=:type_901,axisx901=:axisx901,axisy901=:axisy901,"),
                           QStringLiteral(" leng_901=:leng_901,pict_901=:pict_901,font_901=:font_901,cond_901=:cond_901,"),
                           QStringLiteral(" deflt901=:deflt901,info901=:info901,desc_901=:desc_901 ,ratid901=:ratid901"),
                           QStringLiteral(" where sifra900=:sifra900 and  sifra901=:sifra901")});
    declare(quUpdate1, QStringList{QStringLiteral("SIFRA900"), QStringLiteral("SIFRA901")} + ItemCompared);
    quUpdate2.SQL() = sub({QStringLiteral("update vrba.ka902rpr set init_902=:init_902,left_902=:left_902,"),
                           QStringLiteral(" top__902=:top__902,relx_902=:relx_902,rely_902=:rely_902 "),
                           QStringLiteral(" where sifra900=:sifra900 and sifra902=:sifra902")});
    declare(quUpdate2, QStringList{QStringLiteral("SIFRA900"), QStringLiteral("SIFRA902")} + RegionCompared);
    // Reserves the item key block last; its result is the result of the whole open.
    return itemKeys.prepare(ctx(), Numbering::getSequenceBlock(ctx(), Items), Items, QStringLiteral("SIFRA901"));
}

// A SIFRA900 that is not a number throws a RowError before anything is looked up, so neither the
// form nor its children are handled.
void ObrRefresh::refreshMaster()
{
    // The trimmed source key is also what the child loops compare against, so " 5" and "5" find
    // the same children.
    const QString source = dbfText(taDBF, QStringLiteral("SIFRA900")).trimmed();
    bool numeric = false;
    const qint64 sourceKey = source.toLongLong(&numeric);
    if (!numeric)
        throw RowError(QStringLiteral("SIFRA900 \"%1\" ni število").arg(source));
    const QString desc = dbfText(taDBF, QStringLiteral("DESC_900"));
    const bool marked = dbfText(taDBF, QStringLiteral("POPRAVI")) == QLatin1String("*");
    // target starts as the DBF key and becomes the Oracle key of the form found by description;
    // DBF form 5 matched to Oracle form 17 writes its children under 17.
    qint64 target = sourceKey;
    QString display = source;
    Children mode = Children::Compare;

    // Any failure on the form turns its children into read-only, counted but not compared or
    // written.
    auto formFailed = [&](const QString &message) {
        failed(Forms, QStringLiteral("NAPAKA \r\n") + message, DialogKind::Warning);
        mode = Children::ReadOnly;
    };

    if (desc.isEmpty()) {
        formFailed(QStringLiteral("zapis %1 (SIFRA900 %2): DESC_900 je prazen; obrazec ni dodan.").arg(taDBF.Recno()).arg(source));
    } else {
        bool found = false, changed = false;
        try {
            quDyn.SetVariable(QStringLiteral("desc_900"), desc);
            quDyn.Open();
            found = !quDyn.Eof();
            if (found) {
                target = quDyn.FieldAsInteger(QStringLiteral("SIFRA900"));
                display = QString::number(target);
                changed = differs(quDyn, taDBF, FormCompared);
            }
            quDyn.Close();
        } catch (const EOracleError &e) {
            quDyn.Close();
            formFailed(e.Message());
        }
        // Only a lookup that succeeded and found nothing makes the form new; a failed lookup has
        // already set ReadOnly.
        if (mode == Children::Compare && !found) {
            count(Forms, Counter::New);
            resultLine(QStringLiteral("NOVO(900): ") + desc.left(20));
            noteChange();
            // In a check-only run the new form has no Oracle key to look its children up under, so
            // all of them are reported as new.
            if (checkOnly()) {
                mode = Children::AllNew;
            } else {
                target = nextForm;
                try {
                    quInsert.SetVariable(QStringLiteral("SIFRA900"), target);
                    quInsert.SetVariable(QStringLiteral("DESC_900"), desc);
                    bind(quInsert, taDBF, FormCompared);
                    quInsert.Execute();
                    ctx().session().Commit();
                    ++nextForm;
                } catch (const EOracleError &e) {
                    ctx().session().Rollback();
                    // Its children stay out: the next new form takes this key.
                    formFailed(e.Message());
                }
            }
        } else if (mode == Children::Compare && changed) {
            count(Forms, Counter::Changed);
            resultLine(QStringLiteral("POPR(900): ") + display);
            noteChange();
            if (!checkOnly() && marked) {
                try {
                    quUpdate.SetVariable(QStringLiteral("SIFRA900"), target);
                    bind(quUpdate, taDBF, FormCompared);
                    quUpdate.Execute();
                    // An update that touches no row is raised as an error, so it is rolled back
                    // and shown like any other failure.
                    if (quUpdate.RowsProcessed() == 0)
                        throw EOracleError(QStringLiteral("popravek ni našel obrazca %1; nič ni popravljeno").arg(target));
                    ctx().session().Commit();
                } catch (const EOracleError &e) {
                    ctx().session().Rollback();
                    failed(Forms, QStringLiteral("NAPAKA \r\n") + e.Message(), DialogKind::Warning);
                }
            }
        }
    }

    // The children of the form, found wherever they stand in their files.
    if (items->find(source)) {
        // The loop ends at the first record of another form, so only the adjacent run of records
        // after the found one is handled.
        while (!taDBF2.Eof() && dbfText(taDBF2, QStringLiteral("SIFRA900")).trimmed() == source) {
            try {
                // A RowError on one child is reported with its record number and the loop goes on
                // with the next child.
                refreshItem(mode, target, display);
            } catch (const RowError &e) {
                quDyn2.Close();
                failed(Items, QStringLiteral("NAPAKA \r\n") + QStringLiteral("zapis %1\r\n\r\n").arg(taDBF2.Recno()) + e.message(),
                       DialogKind::Warning);
            }
            taDBF2.GotoNext();
        }
    }
    if (regions->find(source)) {
        while (!taDBF3.Eof() && dbfText(taDBF3, QStringLiteral("SIFRA900")).trimmed() == source) {
            try {
                refreshRegion(mode, target, display);
            } catch (const RowError &e) {
                quDyn3.Close();
                failed(Regions, QStringLiteral("NAPAKA \r\n") + QStringLiteral("zapis %1\r\n\r\n").arg(taDBF3.Recno()) + e.message(),
                       DialogKind::Warning);
            }
            taDBF3.GotoNext();
        }
    }
}

// Items are counted as read in every mode, so the read count also covers items of forms that
// failed.
void ObrRefresh::refreshItem(Children mode, qint64 target, const QString &display)
{
    count(Items, Counter::Read);
    if (mode == Children::ReadOnly)
        return;
    const QString ordText = dbfText(taDBF2, QStringLiteral("ORDIN901")).trimmed();
    bool numeric = true;
    // A blank order is 0, and is written as 0, so that the next run finds the item.
    const qint64 ordin = ordText.isEmpty() ? 0 : ordText.toLongLong(&numeric);
    if (!numeric)
        throw RowError(QStringLiteral("ORDIN901 \"%1\" ni število").arg(ordText));
    const bool marked = dbfText(taDBF2, QStringLiteral("POPRAVI")) == QLatin1String("*");
    const QString ordLine = display + QStringLiteral("  ") + QString::number(ordin);
    auto itemFailed = [&](const QString &key, const QString &message) {
        failed(Items,
               QStringLiteral("NAPAKA \r\n") + QStringLiteral("   900: ") + QString::number(target) + QStringLiteral("    901: ") + key
                   + QStringLiteral("\r\n\r\n") + message,
               DialogKind::Warning);
    };
    // In AllNew mode nothing is looked up, since the form has no Oracle key yet.
    if (mode == Children::AllNew) {
        count(Items, Counter::New);
        resultLine(QStringLiteral("NOVO(901): ") + ordLine);
        noteChange();
        return;
    }
    bool found = false, changed = false;
    qint64 foundKey = 0;
    try {
        quDyn2.SetVariable(QStringLiteral("sifra900"), target);
        quDyn2.SetVariable(QStringLiteral("ordin901"), ordin);
        quDyn2.Open();
        found = !quDyn2.Eof();
        if (found) {
            foundKey = quDyn2.FieldAsInteger(QStringLiteral("SIFRA901"));
            changed = differs(quDyn2, taDBF2, ItemCompared);
        }
        quDyn2.Close();
    } catch (const EOracleError &e) {
        quDyn2.Close();
        itemFailed(QString(), e.Message());
        return;
    }
    if (!found) {
        count(Items, Counter::New);
        resultLine(QStringLiteral("NOVO(901): ") + ordLine);
        noteChange();
        if (checkOnly())
            return;
        QString key;
        try {
            // When itemKeys has no key left, the item is not written; it was already counted and
            // reported as new.
            const std::optional<qint64> next = itemKeys.next();
            if (!next)
                return;
            key = QString::number(*next);
            quInsert1.SetVariable(QStringLiteral("SIFRA900"), target);
            quInsert1.SetVariable(QStringLiteral("SIFRA901"), *next);
            quInsert1.SetVariable(QStringLiteral("ORDIN901"), ordin);
            for (const QString &c : ItemCompared)
                if (IntegerColumns.contains(c))
                    SetVariableFromDBF(quInsert1, taDBF2, c);
                else
                    quInsert1.SetVariable(c, dbfText(taDBF2, c));
            // The numbering is told of a failed insert before the error reaches the rollback, and
            // of a used key only after a successful execute.
            try {
                quInsert1.Execute();
            } catch (const EOracleError &) {
                itemKeys.failed();
                throw;
            }
            itemKeys.used();
            ctx().session().Commit();
        } catch (const EOracleError &e) {
            ctx().session().Rollback();
            itemFailed(key, e.Message());
        }
        return;
    }
    if (!changed)
        return;
    count(Items, Counter::Changed);
    // The result line shows the DBF's SIFRA901, while the update below uses the key found in
    // Oracle.
    resultLine(QStringLiteral("POPR(901): ") + display + QStringLiteral("  ") + dbfText(taDBF2, QStringLiteral("SIFRA901")));
    noteChange();
    if (checkOnly() || !marked)
        return;
    try {
        quUpdate1.SetVariable(QStringLiteral("SIFRA900"), target);
        // foundKey, not the DBF's SIFRA901, identifies the row, because items are matched by
        // ORDIN901.
        quUpdate1.SetVariable(QStringLiteral("SIFRA901"), foundKey);
        bind(quUpdate1, taDBF2, ItemCompared);
        quUpdate1.Execute();
        if (quUpdate1.RowsProcessed() == 0)
            throw EOracleError(QStringLiteral("popravek ni našel postavke; nič ni popravljeno"));
        ctx().session().Commit();
    } catch (const EOracleError &e) {
        ctx().session().Rollback();
        itemFailed(QString::number(foundKey), e.Message());
    }
}

// Regions follow the same path as items, but are found by description and keyed from nextRegion
// instead of a sequence block.
void ObrRefresh::refreshRegion(Children mode, qint64 target, const QString &display)
{
    count(Regions, Counter::Read);
    if (mode == Children::ReadOnly)
        return;
    const QString desc = dbfText(taDBF3, QStringLiteral("DESC_902"));
    const bool marked = dbfText(taDBF3, QStringLiteral("POPRAVI")) == QLatin1String("*");
    auto regionFailed = [&](const QString &message) { failed(Regions, QStringLiteral("NAPAKA \r\n") + message, DialogKind::Warning); };
    // An empty description is reported before the AllNew check, so it is shown even in a
    // check-only run for a new form.
    if (desc.isEmpty()) {
        regionFailed(QStringLiteral("zapis %1 (obrazec %2): DESC_902 je prazen; področje ni dodano.").arg(taDBF3.Recno()).arg(display));
        return;
    }
    if (mode == Children::AllNew) {
        count(Regions, Counter::New);
        resultLine(QStringLiteral("NOVO(902): ") + display + QStringLiteral("  ") + desc);
        noteChange();
        return;
    }
    bool found = false, changed = false;
    qint64 foundKey = 0;
    try {
        quDyn3.SetVariable(QStringLiteral("sifra900"), target);
        quDyn3.SetVariable(QStringLiteral("desc_902"), desc);
        quDyn3.Open();
        found = !quDyn3.Eof();
        if (found) {
            foundKey = quDyn3.FieldAsInteger(QStringLiteral("SIFRA902"));
            changed = differs(quDyn3, taDBF3, RegionCompared);
        }
        quDyn3.Close();
    } catch (const EOracleError &e) {
        quDyn3.Close();
        regionFailed(e.Message());
        return;
    }
    if (!found) {
        count(Regions, Counter::New);
        resultLine(QStringLiteral("NOVO(902): ") + display + QStringLiteral("  ") + desc);
        noteChange();
        if (checkOnly())
            return;
        try {
            // nextRegion rises only after the commit, so a failed insert leaves its key for the
            // next new region.
            quInsert2.SetVariable(QStringLiteral("SIFRA902"), nextRegion);
            quInsert2.SetVariable(QStringLiteral("SIFRA900"), target);
            quInsert2.SetVariable(QStringLiteral("DESC_902"), desc);
            bind(quInsert2, taDBF3, RegionCompared);
            quInsert2.Execute();
            ctx().session().Commit();
            ++nextRegion;
        } catch (const EOracleError &e) {
            ctx().session().Rollback();
            regionFailed(e.Message());
        }
        return;
    }
    if (!changed)
        return;
    count(Regions, Counter::Changed);
    resultLine(QStringLiteral("POPR(902): ") + display + QStringLiteral("  ") + dbfText(taDBF3, QStringLiteral("SIFRA902")));
    noteChange();
    if (checkOnly() || !marked)
        return;
    try {
        quUpdate2.SetVariable(QStringLiteral("SIFRA900"), target);
        quUpdate2.SetVariable(QStringLiteral("SIFRA902"), foundKey);
        bind(quUpdate2, taDBF3, RegionCompared);
        quUpdate2.Execute();
        if (quUpdate2.RowsProcessed() == 0)
            throw EOracleError(QStringLiteral("popravek ni našel področja %1; nič ni popravljeno").arg(foundKey));
        ctx().session().Commit();
    } catch (const EOracleError &e) {
        ctx().session().Rollback();
        regionFailed(e.Message());
    }
}

}  // namespace

// Resets the refresh page, keeps the button off for the run and reads the check-only box before
// building the run.
TransferResult osveziObrazce(TransferContext &ctx, ObrRefreshPage &page)
{
    initLogParameters(ctx);
    // The page is reset before the run is built, so the fields it hands to CatalogueRun start
    // empty.
    page = ObrRefreshPage{};
    ButtonOff button(page.btOsveziOBREnabled);
    ObrRefresh run(ctx, ctx.checkBox(QStringLiteral("cbOBRsamoPreverjanje")), page);
    return run.execute();
}

}  // namespace zvt::catalogues
