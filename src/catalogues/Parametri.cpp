/*
 * Copies parameter definitions (KA007PAR), their values (PR107PAR) and the values' extensions
 * (PR207EXT) between the database and three transfer files. The preparation walks active
 * parameters through nested queries. It writes a value only after its parameter row was written,
 * and an extension only after its value row, so every row in the files has its parent there. The
 * refresh, a CatalogueRun, reads the parameters file as its main file and looks each parameter up
 * by class and attribute. For one the target lacks, it inserts the parameter with a fresh key from
 * its Numbering block, then its values (found by ChildSearch on SIFRA007) and each value's first
 * extension (found on SIFRA107). All inserts for one parameter share a transaction that
 * refreshMaster commits or rolls back, while the triggers named by parameterTriggers are held off
 * by a guard around the run.
 */
#include "catalogues/Parametri.h"

#include "catalogues/CatalogueFiles.h"
#include "catalogues/CatalogueRun.h"

#include "transfer/BoundValues.h"
#include "transfer/KeyTranslation.h"
#include "transfer/Numbering.h"
#include "transfer/TransferContext.h"
#include "transfer/TransferDbf.h"
#include "transfer/TransferProgress.h"
#include "transfer/TriggerGuards.h"

#include "oracle/OracleQuery.h"
#include "oracle/OracleSession.h"
#include "runtime/LongTextStore.h"
#include "runtime/RunUi.h"

#include <memory>

namespace zvt::catalogues {

using namespace transfer;

namespace {

// Table names, used as the transfer files' names, as the keys of the progress counters and as the
// page texts' table keys.
const QString Parameters = QStringLiteral("KA007PAR");
const QString Values = QStringLiteral("PR107PAR");
const QString Extensions = QStringLiteral("PR207EXT");

// Columns written per parameter row, after the leading POPRAVI marker that row() adds. The refresh
// reads back all of them except DATUMIPL and USER_IPL, which it sets itself.
const QStringList ParameterFields{QStringLiteral("ATTR_007"), QStringLiteral("SIFRA007"), QStringLiteral("APP__007"), QStringLiteral("CLASS007"),
                                  QStringLiteral("DESC_007"), QStringLiteral("DEPEN007"), QStringLiteral("PCODE007"), QStringLiteral("DESCL007"),
                                  QStringLiteral("DATUMIPL"), QStringLiteral("USER_IPL")};
// Columns per value row. SIFRA007 carries the parameter's source key and is the field the refresh
// searches the values file on.
const QStringList ValueFields{QStringLiteral("SIFRA007"), QStringLiteral("APP__007"), QStringLiteral("CLASS007"), QStringLiteral("ATTR_007"),
                              QStringLiteral("DEPEN107"), QStringLiteral("WKSID107"), QStringLiteral("SIFRAX31"), QStringLiteral("USERDEF1"),
                              QStringLiteral("TIP__X31"), QStringLiteral("SIFRA107"), QStringLiteral("VAL1_107"), QStringLiteral("DATUMIPL"),
                              QStringLiteral("USER_IPL")};
// SIFRA207 travels too: it keys the long texts of VAL1_207, which would otherwise share one
// key among the extensions of a value.
const QStringList ExtensionFields{QStringLiteral("SIFRA107"), QStringLiteral("VAL1_207"), QStringLiteral("DATUMIPL"), QStringLiteral("USER_IPL"),
                                  QStringLiteral("SIFRA207")};

}  // namespace

// Builds the two SQL fragments. Example: edFilterPar "where class007='A'" and edFIlter107
// "val1_107 like 'X%'" give parameterClause " where class007='A' and stat_007='1'  and sifra007 in
// (select sifra007 from pr107par where val1_107 like 'X%')" and valueCondition " and val1_107 like
// 'X%' ".
ParameterFilters parametriFilter(const QString &edFilterPar, const QString &edFIlter107)
{
    ParameterFilters f;
    QString parameterCondition;
    const QString values = edFIlter107.trimmed();
    // A real value filter also narrows the parameters to those with a pr107par row matching it, so
    // the parameters query and the values query select consistently.
    if (!values.isEmpty() && values != QLatin1String("%")) {
        f.valueCondition = QStringLiteral(" and ") + edFIlter107 + QStringLiteral(" ");
        parameterCondition = QStringLiteral(" and sifra007 in (select sifra007 from pr107par where ") + edFIlter107 + QStringLiteral(")");
    }
    // Any other parameter filter must carry its own WHERE, because the active-status test is
    // appended after it with "and".
    if (edFilterPar.isEmpty() || edFilterPar == QLatin1String("%"))
        f.parameterClause = QStringLiteral(" where stat_007='1' ") + parameterCondition;
    else
        f.parameterClause = QStringLiteral(" ") + edFilterPar + QStringLiteral(" and stat_007='1' ") + parameterCondition;
    return f;
}

QStringList parameterTriggers(TransferContext &ctx)
{
    // The substitution rewrites a schema prefix only after a blank (or another separator), as in
    // the statement that switches the trigger; a bare name at the start of a text stays as written.
    const QString statement = QStringLiteral("ALTER TRIGGER ");
    QStringList names;
    // Each full statement is substituted and the "ALTER TRIGGER " prefix cut off again, leaving
    // the trigger name with its schema as the substitution rewrote it.
    for (const char *trigger : {"BTKA007PAR", "BTPR107PAR", "BTPR207EXT"})
        names << ctx.substitute(statement + QStringLiteral("VRBA.") + QLatin1String(trigger)).mid(statement.size());
    return names;
}

// Clears the three shown counters, creates the files and fills them through three nested queries.
// Each row goes through files.appendRow. The ending object, through finish or databaseError,
// decides how the run ends and what it reports.
TransferResult pripraviParametre(TransferContext &ctx, ParPreparationPage &page)
{
    TransferResult r;
    page.ed007PrPar.clear();
    page.ed107PrPar.clear();
    page.ed207PrPar.clear();
    const QString dir = ctx.transferDir();
    r.folder = dir;
    CatalogueFiles files(ctx, dir);
    // If any of the three files cannot be created, nothing is read and the result reports that no
    // run took place.
    if (!files.create(Parameters) || !files.create(Values) || !files.create(Extensions)) {
        r.ran = false;
        return r;
    }
    PreparationRun end = files.ending(r, {.family = QStringLiteral("PARAM"),
                                          .unchanged = QStringLiteral("; datoteke KA007PAR, PR107PAR in PR207EXT so ostale nespremenjene."),
                                          .unchangedAfterError = QStringLiteral("; datoteke parametrov so ostale nespremenjene.")});
    ctx.progress().progress(0, -1);
    const ParameterFilters filters = parametriFilter(page.edFilterPar, page.edFIlter107);

    TOracleDataSet quDyn(&ctx.session()), quDyn1(&ctx.session()), quDyn2(&ctx.session());
    // Bound per value with SetVariable and opened once for each written value. Only active
    // extensions are read.
    quDyn2.SQL() << QStringLiteral("select * from vrba.pr207ext where sifra107=:sifra107 and stat_207='1' order by sifra107");
    quDyn2.DeclareVariable(QStringLiteral("sifra107"), otInteger);
    // cbSamoDef keeps only values with DEPEN107 '0000'. The user's value filter follows as typed,
    // after the fixed conditions.
    quDyn1.SQL() << QStringLiteral("select * from vrba.pr107par where sifra007=:sifra007 and stat_107='1' ")
                        + (page.cbSamoDef ? QStringLiteral(" and depen107='0000' ") : QString()) + filters.valueCondition
                        + QStringLiteral("  order by sifra107");
    quDyn1.DeclareVariable(QStringLiteral("sifra007"), otInteger);
    quDyn.SQL() << QStringLiteral("select * from vrba.ka007par ") + filters.parameterClause + QStringLiteral(" order by sifra007");
    // Per-table counts of written rows. r.read counts the rows read at all three levels together.
    qint64 parameters = 0, values = 0, extensions = 0;

    // row() builds a file row: the POPRAVI marker "*" first, then each listed column as the
    // dataset's string. Field i of the list therefore sits at index i+1.
    auto row = [](TOracleDataSet &q, const QStringList &fields) {
        QList<QPair<QString, QString>> out{{QStringLiteral("POPRAVI"), QStringLiteral("*")}};
        for (const QString &f : fields)
            out << qMakePair(f, q.FieldAsString(f));
        return out;
    };
    auto rowFailed = [&](const QString &table, const QString &key, const QString &why) {
        ++r.errors;
        ctx.ui().showMessage(table + QStringLiteral(": vrstica ") + key + QStringLiteral(" ni pripravljena: ") + why, DialogKind::Error);
    };
    // Writes one row. On RowError it counts an error, shows it and returns false, so the caller
    // skips that row's children. On success it bumps the table's counter and copies it to the page
    // text and to the progress counter.
    auto append = [&](const QString &table, const QString &key, const QList<QPair<QString, QString>> &fields, qint64 &counter,
                      QString &shown) {
        try {
            files.appendRow(table, key, fields);
        } catch (const RowError &e) {
            rowFailed(table, key, e.message());
            return false;
        }
        shown = QString::number(++counter);
        ctx.progress().counter(table, Counter::Prepared, counter);
        return true;
    };

    try {
        quDyn.Open();
        while (!quDyn.Eof()) {
            // Cancelling is checked only between parameters, so a parameter already started is
            // written with all its values and extensions.
            if (ctx.cancelRequested()) {
                r.stopped = true;
                break;
            }
            ++r.read;
            const qint64 parameter = quDyn.FieldAsInteger(QStringLiteral("SIFRA007"));
            // Values without their parameter would never be reached by a refresh.
            if (append(Parameters, QString::number(parameter), row(quDyn, ParameterFields), parameters, page.ed007PrPar)) {
                quDyn1.SetVariable(QStringLiteral("sifra007"), parameter);
                quDyn1.Open();
                while (!quDyn1.Eof()) {
                    ++r.read;
                    const qint64 value = quDyn1.FieldAsInteger(QStringLiteral("SIFRA107"));
                    if (append(Values, QString::number(value), row(quDyn1, ValueFields), values, page.ed107PrPar)) {
                        quDyn2.SetVariable(QStringLiteral("sifra107"), value);
                        quDyn2.Open();
                        while (!quDyn2.Eof()) {
                            ++r.read;
                            // Index 1 is SIFRA107, since index 0 holds the POPRAVI marker.
                            QList<QPair<QString, QString>> fields = row(quDyn2, ExtensionFields);
                            // The value's key as the number gives it, which is how the refresh looks for it.
                            fields[1].second = QString::number(quDyn2.FieldAsInteger(QStringLiteral("SIFRA107")));
                            // Extensions are keyed by their own SIFRA207. A failed one is only
                            // counted, since it has no children to skip.
                            append(Extensions, quDyn2.FieldAsString(QStringLiteral("SIFRA207")), fields, extensions, page.ed207PrPar);
                            quDyn2.Next();
                        }
                        quDyn2.Close();
                    }
                    quDyn1.Next();
                }
                quDyn1.Close();
            }
            // Progress is reported once per parameter, with the rows read so far at every level.
            ctx.progress().progress(r.read, -1);
            quDyn.Next();
        }
        quDyn.Close();
    } catch (const EOracleError &e) {
        // A database error at any level ends the whole preparation through the ending object,
        // which reports it with the text given for that case.
        return end.databaseError(e.Message());
    }
    // Only rows actually written are summed; rows refused by appendRow appear in r.errors instead.
    r.newRows = parameters + values + extensions;
    return end.finish();
}

namespace {

// Supplies CatalogueRun with the files, statements and per-parameter step it overrides.
// m_parameterFailed carries a failure across a parameter, its values and their extensions, so the
// whole group is rolled back together.
class ParRefresh : public CatalogueRun {
public:
    ParRefresh(TransferContext &ctx, bool checkOnly, ParRefreshPage &page)
        : CatalogueRun(ctx, checkOnly, texts(),
                       pageTexts({{Parameters, &page.edSt007, &page.edIns007, nullptr, &page.edErr007},
                                  {Values, &page.edSt107, &page.edIns107, nullptr, &page.edErr107},
                                  {Extensions, &page.edSt207, &page.edIns207, nullptr, &page.edErr207}}))
    {
    }

private:
    static CatalogueTexts texts()
    {
        CatalogueTexts t;
        t.resultName = QStringLiteral("OBR.rez");
        t.resultTitle = QStringLiteral("PARAMETRI (KA007PAR,PR107PAR,PR207EXT)");
        t.checkEndText = QStringLiteral("Konec preverjanja PARAMETROV ");
        t.realEndText = QStringLiteral("Konec osveževanja PARAMETROV ");
        t.closingMessage = QStringLiteral("Konec osveževanju PARAMETROV!");
        t.errorMessage = QStringLiteral("NAPAKA pri osveževanju PARAMETROV!");
        t.errorMessageUnattended = true;
        t.journalKind = QStringLiteral("PARAMETRI");
        t.tables = {{Parameters, QStringLiteral("  VRBA.PR007REP  INS:"), false},
                    {Values, QStringLiteral("  VRBA.PR107RAT  INS:"), false},
                    {Extensions, QStringLiteral("  VRBA.PR207RPR  INS:"), false}};
        return t;
    }

    // A long text of `column` read back whole from the store under the row's source key.
    QString longText(const QString &table, dbf::TXBase &file, const QString &column, const QString &sourceKey)
    {
        const QString v = dbfText(file, column);
        if (!LongTextStore::isMarker(v, LongTextField::Character))
            return v;
        // Plain values are returned as read. A marker is resolved from the long-text store under
        // table + column + source key, e.g. "KA007PAR" + "DESCL007" + "42" gives
        // "KA007PARDESCL00742". Without a source key there is nothing to look the text up by, so
        // the row fails.
        if (sourceKey.isEmpty())
            throw RowError(column + QStringLiteral(": dolgo besedilo brez ključa vrstice"));
        return longTextOf(ctx(), table + column + sourceKey, column, v, LongTextField::Character);
    }

    // Every failure of a parameter, one of its values or an extension goes through here, so any
    // one of them makes refreshMaster roll the parameter back.
    void fail(const QString &table, const QString &message)
    {
        m_parameterFailed = true;
        failed(table, QStringLiteral("NAPAKA \r\n") + message, DialogKind::Warning);
    }

    bool openFiles(QString &message) override;
    dbf::TXBase &mainFile() override { return taDBF; }
    void refreshMaster() override;
    // Closes the count query that may still be open when a row is abandoned.
    void rowAbandoned() override { quDyn.Close(); }
    void insertValues(qint64 parameter, const QString &sourceKey);
    void insertExtension(qint64 value, const QString &sourceValue);

    // taDBF holds the parameters, taDBF2 the values and taDBF3 the extensions. The two ChildSearch
    // objects seek into the latter two.
    dbf::TXBase taDBF, taDBF2, taDBF3;
    std::unique_ptr<ChildSearch> values, extensions;
    TOracleDataSet quDyn;
    TOracleQuery quInsert, quInsert1, quInsert2;
    // One key block per table. Every key taken by next() here is reported back as used() after its
    // insert or failed() on any error after it was taken.
    Numbering parameterKeys, valueKeys, extensionKeys;
    // Reset at each parameter and set by fail().
    bool m_parameterFailed = false;
};

bool ParRefresh::openFiles(QString &)
{
    const QString dir = pathDir(QStringLiteral("edPotOBR"));
    // All three files must be present before any of them is opened.
    if (!filesPresent(dir, {QStringLiteral("KA007PAR.DBF"), QStringLiteral("PR107PAR.DBF"), QStringLiteral("PR207EXT.DBF")}))
        return false;
    // Values are opened on SIFRA007 and extensions on SIFRA107, the same fields the ChildSearch
    // objects below search by.
    if (!OpenTransferDBF(ctx(), taDBF, Parameters, QString(), dir) || !OpenTransferDBF(ctx(), taDBF2, Values, QStringLiteral("SIFRA007"), dir)
        || !OpenTransferDBF(ctx(), taDBF3, Extensions, QStringLiteral("SIFRA107"), dir))
        return false;
    // Marks the fields listed in numbers as numeric and all others as text.
    auto required = [](const QStringList &fields, const QStringList &numbers) {
        QList<RequiredField> out;
        for (const QString &f : fields)
            out << RequiredField{f, numbers.contains(f) ? FieldUse::Number : FieldUse::Text};
        return out;
    };
    const QList<std::pair<dbf::TXBase *, QList<RequiredField>>> checks{
        {&taDBF, required({QStringLiteral("SIFRA007"), QStringLiteral("APP__007"), QStringLiteral("CLASS007"), QStringLiteral("ATTR_007"),
                           QStringLiteral("DESC_007"), QStringLiteral("DEPEN007"), QStringLiteral("PCODE007"), QStringLiteral("DESCL007")},
                          {QStringLiteral("SIFRA007")})},
        {&taDBF2, required({QStringLiteral("SIFRA007"), QStringLiteral("APP__007"), QStringLiteral("CLASS007"), QStringLiteral("ATTR_007"),
                            QStringLiteral("DEPEN107"), QStringLiteral("WKSID107"), QStringLiteral("SIFRAX31"), QStringLiteral("USERDEF1"),
                            QStringLiteral("TIP__X31"), QStringLiteral("SIFRA107"), QStringLiteral("VAL1_107")},
                           {QStringLiteral("SIFRA007"), QStringLiteral("SIFRA107"), QStringLiteral("SIFRAX31")})},
        {&taDBF3, required({QStringLiteral("SIFRA107"), QStringLiteral("VAL1_207"), QStringLiteral("SIFRA207")},
                           {QStringLiteral("SIFRA107"), QStringLiteral("SIFRA207")})}};
    // The first non-empty checkFields result is shown and stops the opening.
    for (const auto &[table, fields] : checks) {
        if (const QString bad = checkFields(*table, fields); !bad.isEmpty()) {
            ctx().ui().showMessage(bad, DialogKind::Error);
            return false;
        }
    }
    values = std::make_unique<ChildSearch>(taDBF2, QStringLiteral("SIFRA007"));
    extensions = std::make_unique<ChildSearch>(taDBF3, QStringLiteral("SIFRA107"));

    TOracleSession *s = &ctx().session();
    for (TOracleStatement *q : std::initializer_list<TOracleStatement *>{&quDyn, &quInsert, &quInsert1, &quInsert2})
        q->SetSession(s);
    // Counts active parameters with the same class and attribute. That pair is how a parameter is
    // recognized in the target, because its code is renumbered on insert.
    quDyn.SQL() = sub({QStringLiteral("select count(*) vseh from vrba.ka007par where class007=:class007 and attr_007=:attr_007 and stat_007='1'")});
    quDyn.DeclareVariable(QStringLiteral("attr_007"), otString);
    quDyn.DeclareVariable(QStringLiteral("class007"), otString);

    // The source SIFRA007 is not reused: the bind receives a fresh key, and status, user and date
    // are fixed in the statement.
    quInsert.SQL() = sub({QStringLiteral("insert into vrba.ka007par (SIFRA007, APP__007, CLASS007, ATTR_007, DESC_007, DEPEN007, PCODE007, "
                                         "DESCL007, STAT_007,USER_IPL,DATUMIPL) "),
                          QStringLiteral(" values(:SIFRA007,:APP__007,:CLASS007,:ATTR_007,:DESC_007,:DEPEN007,:PCODE007,:DESCL007, "
                                         "'1','INF',sysdate) ")});
    quInsert.DeclareVariable(QStringLiteral("sifra007"), otInteger);
    for (const char *v : {"class007", "app__007", "attr_007", "desc_007", "depen007", "pcode007", "descl007"})
        quInsert.DeclareVariable(QLatin1String(v), otString);

    quInsert1.SQL() = sub({QStringLiteral("insert into vrba.pr107par (SIFRA007, APP__007, CLASS007, ATTR_007, DEPEN107, WKSID107, SIFRAX31,"),
                           QStringLiteral("USERDEF1, VAL1_107, TIP__X31, SIFRA107, DATUMIPL, USER_IPL, STAT_107) "),
                           QStringLiteral("values (:SIFRA007,:APP__007,:CLASS007,:ATTR_007,:DEPEN107,:WKSID107,:SIFRAX31,"),
                           QStringLiteral(":USERDEF1,:VAL1_107,:TIP__X31,:SIFRA107,sysdate,'INF','1')")});
    for (const char *v : {"sifra007", "sifrax31", "sifra107"})
        quInsert1.DeclareVariable(QLatin1String(v), otInteger);
    for (const char *v : {"app__007", "class007", "attr_007", "depen107", "wksid107", "userdef1", "val1_107", "tip__x31"})
        quInsert1.DeclareVariable(QLatin1String(v), otString);

    quInsert2.SQL() = sub({QStringLiteral("insert into vrba.pr207ext (SIFRA207, VAL1_207, SIFRA107, STAT_207,USER_IPL,DATUMIPL)"),
                           QStringLiteral("   values(:SIFRA207,:VAL1_207,:SIFRA107,'1','INF',sysdate)")});
    quInsert2.DeclareVariable(QStringLiteral("sifra207"), otInteger);
    quInsert2.DeclareVariable(QStringLiteral("val1_207"), otString);
    // SIFRA107 is bound as text; insertExtension passes the new value key formatted as a number.
    quInsert2.DeclareVariable(QStringLiteral("sifra107"), otString);

    // The three blocks are prepared in order, and opening fails at the first one that cannot be
    // prepared.
    return parameterKeys.prepare(ctx(), Numbering::getSequenceBlock(ctx(), Parameters), Parameters, QStringLiteral("SIFRA007"))
           && valueKeys.prepare(ctx(), Numbering::getSequenceBlock(ctx(), Values), Values, QStringLiteral("SIFRA107"))
           && extensionKeys.prepare(ctx(), Numbering::getSequenceBlock(ctx(), Extensions), Extensions, QStringLiteral("SIFRA207"));
}

void ParRefresh::refreshMaster()
{
    const QString attr = dbfText(taDBF, QStringLiteral("ATTR_007"));
    const QString cls = dbfText(taDBF, QStringLiteral("CLASS007"));
    // The file's own SIFRA007, used only to find the children and the long texts. The inserted row
    // gets a new key.
    const QString sourceKey = dbfText(taDBF, QStringLiteral("SIFRA007")).trimmed();
    // Cleared for each parameter, so one parameter's failure does not roll back the next.
    m_parameterFailed = false;
    // A parameter without class or attribute could never be found again: every run would
    // insert it anew.
    if (attr.isEmpty() || cls.isEmpty()) {
        failed(Parameters,
               QStringLiteral("NAPAKA \r\nzapis %1 (SIFRA007 %2): %3 je prazen; parameter ni dodan.")
                   .arg(taDBF.Recno())
                   .arg(sourceKey, cls.isEmpty() ? QStringLiteral("CLASS007") : QStringLiteral("ATTR_007")),
               DialogKind::Warning);
        return;
    }
    qint64 existing = 0;
    quDyn.SetVariable(QStringLiteral("attr_007"), attr);
    quDyn.SetVariable(QStringLiteral("class007"), cls);
    try {
        quDyn.Open();
        existing = quDyn.Eof() ? 0 : quDyn.FieldAsInteger(QStringLiteral("vseh"));
        quDyn.Close();
    } catch (const EOracleError &e) {
        quDyn.Close();
        fail(Parameters, e.Message());
        return;
    }
    // Any active match, however many, skips the parameter and everything under it. An existing
    // parameter is never updated and never given new values.
    if (existing != 0)
        return;

    // Counted and listed also in a check-only run, which stops right after, before writing
    // anything.
    count(Parameters, Counter::New);
    resultLine(QStringLiteral("NOVO(007): ") + attr + QStringLiteral("  ") + cls);
    noteChange();
    if (checkOnly())
        return;

    // One transaction per parameter: from its insert to the commit or rollback below nothing
    // commits, so the parameter, its values and their extensions are stored together or not
    // at all. A failed statement undoes only itself; the rollback undoes the rest.
    std::optional<qint64> key;
    try {
        key = parameterKeys.next();
        // Without a key nothing is inserted, and with key empty no values are tried either.
        if (!key)
            return;
        quInsert.SetVariable(QStringLiteral("SIFRA007"), *key);
        quInsert.SetVariable(QStringLiteral("ATTR_007"), attr);
        quInsert.SetVariable(QStringLiteral("CLASS007"), cls);
        for (const char *f : {"APP__007", "DESC_007", "DEPEN007", "PCODE007"})
            quInsert.SetVariable(QLatin1String(f), dbfText(taDBF, QLatin1String(f)));
        quInsert.SetVariable(QStringLiteral("DESCL007"), longText(Parameters, taDBF, QStringLiteral("DESCL007"), sourceKey));
        // A failed insert hands its key back and rethrows to the outer handler, which records the
        // failure through fail().
        try {
            quInsert.Execute();
            parameterKeys.used();
        } catch (const EOracleError &) {
            parameterKeys.failed();
            throw;
        }
    } catch (const EOracleError &e) {
        fail(Parameters, e.Message());
    } catch (const RowError &e) {
        // This RowError comes from the long text, read after the key was taken, so the key is
        // handed back here.
        parameterKeys.failed();
        fail(Parameters, QStringLiteral("zapis %1\r\n\r\n").arg(taDBF.Recno()) + e.message());
    }
    // The values are tried also when the parameter failed: they go with it at the rollback.
    try {
        // key stays empty only when next() gave none or threw. A parameter whose insert failed
        // still has its key, so its values run and are rolled back with it.
        if (key)
            insertValues(*key, sourceKey);
    } catch (const RowError &e) {
        fail(Values, QStringLiteral("zapis %1\r\n\r\n").arg(taDBF2.Recno()) + e.message());
    }
    // Any failure recorded by fail() in the parameter, a value or an extension rolls back all of
    // them together. Otherwise the parameter's whole group is committed at once.
    if (m_parameterFailed)
        rollbackRow();
    else
        commitNow();
}

void ParRefresh::insertValues(qint64 parameter, const QString &sourceKey)
{
    // The loop reads from where find() leaves taDBF2 and stops at the first record with another
    // SIFRA007.
    if (sourceKey.isEmpty() || !values->find(sourceKey))
        return;
    while (!taDBF2.Eof() && dbfText(taDBF2, QStringLiteral("SIFRA007")).trimmed() == sourceKey) {
        // Every value is counted as new, because the parameter it belongs to was just inserted.
        count(Values, Counter::Read);
        count(Values, Counter::New);
        const QString sourceValue = dbfText(taDBF2, QStringLiteral("SIFRA107")).trimmed();
        resultLine(QStringLiteral("NOVO(107): ") + dbfText(taDBF2, QStringLiteral("ATTR_007")) + QStringLiteral("  ")
                   + dbfText(taDBF2, QStringLiteral("VAL1_107")));
        try {
            bool numeric = false;
            // SIFRA107 must be an integer, since it is normalized to find the extensions. For
            // example, " 0042" is trimmed to "0042", becomes 42, and is searched as "42", the form
            // in which the preparation wrote SIFRA107 into the extensions file.
            const qint64 source = sourceValue.toLongLong(&numeric);
            if (!numeric)
                throw RowError(QStringLiteral("SIFRA107 \"%1\" ni število").arg(sourceValue));
            // Converted before a key is taken, so a failure here reaches the RowError handler
            // without a key to hand back.
            const QVariant sifrax31 = celoAliNull(dbfText(taDBF2, QStringLiteral("SIFRAX31")), QStringLiteral("SIFRAX31"));
            const std::optional<qint64> key = valueKeys.next();
            // Without a key, the remaining values of this parameter are left untried.
            if (!key)
                return;
            // The value goes under the parameter's new key, not its source key.
            quInsert1.SetVariable(QStringLiteral("SIFRA007"), parameter);
            quInsert1.SetVariable(QStringLiteral("SIFRA107"), *key);
            quInsert1.SetVariable(QStringLiteral("SIFRAX31"), sifrax31);
            for (const char *f : {"APP__007", "CLASS007", "ATTR_007", "DEPEN107", "WKSID107", "USERDEF1", "TIP__X31", "VAL1_107"})
                quInsert1.SetVariable(QLatin1String(f), dbfText(taDBF2, QLatin1String(f)));
            try {
                quInsert1.Execute();
                valueKeys.used();
            } catch (const EOracleError &) {
                valueKeys.failed();
                throw;
            }
            // Reached only after the value is stored. Its extension goes under the value's new
            // key.
            insertExtension(*key, QString::number(source));
        } catch (const EOracleError &e) {
            // A failed value is recorded and the loop moves on to the next value. The rollback
            // happens later, in refreshMaster.
            fail(Values, e.Message());
        } catch (const RowError &e) {
            fail(Values, QStringLiteral("zapis %1\r\n\r\n").arg(taDBF2.Recno()) + e.message());
        }
        // Advances after a failure as well, so one bad value cannot stop the walk.
        taDBF2.GotoNext();
    }
}

void ParRefresh::insertExtension(qint64 value, const QString &sourceValue)
{
    // Only the first extension of a value is carried.
    if (!extensions->find(sourceValue))
        return;
    count(Extensions, Counter::Read);
    count(Extensions, Counter::New);
    try {
        // The long text is keyed by the extension's own SIFRA207, read before a key is taken from
        // the block.
        const QString text = longText(Extensions, taDBF3, QStringLiteral("VAL1_207"), dbfText(taDBF3, QStringLiteral("SIFRA207")).trimmed());
        const std::optional<qint64> key = extensionKeys.next();
        if (!key)
            return;
        quInsert2.SetVariable(QStringLiteral("SIFRA207"), *key);
        quInsert2.SetVariable(QStringLiteral("VAL1_207"), text);
        // The new value key is bound as text to match the statement's declared type.
        quInsert2.SetVariable(QStringLiteral("SIFRA107"), QString::number(value));
        try {
            quInsert2.Execute();
            extensionKeys.used();
        } catch (const EOracleError &) {
            extensionKeys.failed();
            throw;
        }
    } catch (const EOracleError &e) {
        fail(Extensions, e.Message());
    } catch (const RowError &e) {
        fail(Extensions, QStringLiteral("zapis %1\r\n\r\n").arg(taDBF3.Recno()) + e.message());
    }
}

}  // namespace

// Resets the page's counters and texts before the run starts.
TransferResult osveziParametre(TransferContext &ctx, ParRefreshPage &page)
{
    initLogParameters(ctx);
    page = ParRefreshPage{};
    ButtonOff button(page.btOsveziParamEnabled);
    // ALTER TRIGGER commits: the triggers are switched only before and after the run, and on
    // again however it ends.
    NamedTriggerGuard triggersOff(ctx, parameterTriggers(ctx));
    // When the check box is set, the run counts and lists what it would insert without writing
    // anything.
    ParRefresh run(ctx, ctx.checkBox(QStringLiteral("cbOsveziParametri")), page);
    return run.execute();
}

}  // namespace zvt::catalogues
