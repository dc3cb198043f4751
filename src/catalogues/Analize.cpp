/*
 * Moves analysis definitions (PR908CXR) and their XML texts (I_XML_X03) between the database and
 * two DBF files in the transfer directory. The preparation reads active definitions joined to
 * their unit's code and appends each one with its active XML rows right after it. The refresh
 * walks the definitions file and looks each row up in the target by CODE_908 and its unit by
 * CODE_055. It finds the XML row in the second file by SIFRAX03, then inserts both under new keys,
 * or overwrites both for rows marked "*". XML texts travel in the long-text store.
 */
#include "catalogues/Analize.h"

#include "catalogues/CatalogueFiles.h"
#include "catalogues/CatalogueRun.h"

#include "transfer/KeyTranslation.h"
#include "transfer/Numbering.h"
#include "transfer/TransferContext.h"
#include "transfer/TransferDbf.h"
#include "transfer/TransferProgress.h"

#include "oracle/OracleQuery.h"
#include "oracle/OracleSession.h"
#include "runtime/LongTextStore.h"
#include "runtime/RunUi.h"

#include <QRegularExpression>

#include <memory>

namespace zvt::catalogues {

using namespace transfer;

namespace {

const QString Definitions = QStringLiteral("PR908CXR");
const QString Xml = QStringLiteral("I_XML_X03");

// The date text of an Oracle column without its dots ("05032024", "05032024 14:30:00").
QString dateWithoutDots(TOracleDataSet &q, const QString &column)
{
    return q.FieldAsString(column).remove(QLatin1Char('.'));
}

// What a failed statement or an unusable value says, as the dialog shows it.
QString errorText(const std::exception &e)
{
    // RowError is tested first so a value error shows its own message rather than what().
    if (const auto *row = dynamic_cast<const RowError *>(&e))
        return row->message();
    if (const auto *oracle = dynamic_cast<const EOracleError *>(&e))
        return oracle->Message();
    return QString::fromLocal8Bit(e.what());
}

}  // namespace

QString analizeFilter(const QString &text)
{
    // An empty filter or "%" adds no condition. "12,15" gives "code_908 in (12,15) and", whose
    // trailing "and" joins the stat_908 condition of the query below; the text goes into the
    // statement as given.
    if (text.isEmpty() || text == QLatin1String("%"))
        return {};
    return QStringLiteral("code_908 in (") + text + QStringLiteral(") and");
}

QVariant analysisDate(const QString &text, const QString &field)
{
    // An empty or all-blank text gives a null QVariant.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    static const QRegularExpression form(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4})(?: (\\d{2}):(\\d{2}):(\\d{2}))?$"));
    const QRegularExpressionMatch m = form.match(t);
    if (m.hasMatch()) {
        // "05032024 14:30:00" gives day 05, month 03, year 2024 and 14:30:00; without the time
        // part the value is midnight.
        const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        const QTime time = m.captured(4).isEmpty() ? QTime(0, 0)
                                                   : QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        // A form that matches but names no real day, such as "31022024", fails isValid and falls
        // through to the error.
        if (d.isValid() && time.isValid())
            return QDateTime(d, time);
    }
    throw RowError(QStringLiteral("%1 \"%2\" ni datum (DDMMLLLL ali DDMMLLLL UU:MM:SS)").arg(field, text));
}

TransferResult pripraviAnalize(TransferContext &ctx, AnaPreparationPage &page)
{
    TransferResult r;
    const QString dir = ctx.transferDir();
    r.folder = dir;
    CatalogueFiles files(ctx, dir);
    // Both files are created before any row is read; if either fails the preparation reports ran
    // false and writes nothing.
    if (!files.create(Definitions) || !files.create(Xml)) {
        r.ran = false;
        return r;
    }
    PreparationRun end = files.ending(r, {.family = QStringLiteral("ANALIZEHC"),
                                          .unchanged = QStringLiteral("; datoteki PR908CXR in I_XML_X03 sta ostali nespremenjeni."),
                                          .unchangedAfterError = QStringLiteral("; datoteki analiz sta ostali nespremenjeni.")});
    ButtonOff button(page.btAHCPripravaEnabled);
    // A negative total tells the progress that the row count is not known in advance.
    ctx.progress().progress(0, -1);
    page.edAHC908.clear();
    page.edAHCXML.clear();
    const QString condition = analizeFilter(page.edAHCFilter);
    // The "*" in POPRAVI is what lets the refresh overwrite a definition it finds in the target;
    // without it found rows are only counted.
    const QString mark = page.cbAHCUpdate ? QStringLiteral("*") : QString();

    TOracleDataSet quDyn(&ctx.session()), quDyn1(&ctx.session());
    // Run once per written definition to fetch its active XML rows.
    quDyn1.SQL() << QStringLiteral("select * from vrba.i_xml_x03 where sifrax03=:sifrax03 and stat_x03='1' ");
    quDyn1.DeclareVariable(QStringLiteral("sifrax03"), otInteger);
    // The join carries the unit's CODE_055 into the file, because the refresh finds the unit by
    // code, not by the source key.
    quDyn.SQL() << QStringLiteral("select cxr.*,hc.code_055 from vrba.pr908cxr cxr, vrba.ka055hc0 hc where ") + condition
                       + QStringLiteral(" stat_908='1' and code_908 IS NOT NULL  and hc.sifra055=cxr.sifra055 order by sifra908");
    qint64 definitions = 0, xmls = 0;
    // A row that cannot be written is counted and shown; the preparation goes on with the next
    // row.
    auto rowFailed = [&](const QString &table, const QString &key, const QString &why) {
        ++r.errors;
        ctx.ui().showMessage(table + QStringLiteral(": vrstica ") + key + QStringLiteral(" ni pripravljena: ") + why, DialogKind::Error);
    };

    try {
        quDyn.Open();
        while (!quDyn.Eof()) {
            // Checked before each definition; a cancel leaves the rows already written and sets
            // stopped.
            if (ctx.cancelRequested()) {
                r.stopped = true;
                break;
            }
            ++r.read;
            const qint64 sifrax03 = quDyn.FieldAsInteger(QStringLiteral("SIFRAX03"));
            const QString key = QString::number(quDyn.FieldAsInteger(QStringLiteral("SIFRA908")));
            const QList<QPair<QString, QString>> row{
                {QStringLiteral("POPRAVI"), mark},
                {QStringLiteral("SIFRA908"), key},
                {QStringLiteral("SIFRD908"), QString::number(quDyn.FieldAsInteger(QStringLiteral("SIFRD908")))},
                {QStringLiteral("SIFRA055"), QString::number(quDyn.FieldAsInteger(QStringLiteral("SIFRA055")))},
                {QStringLiteral("SIFRAX03"), QString::number(sifrax03)},
                {QStringLiteral("DESC_908"), quDyn.FieldAsString(QStringLiteral("DESC_908"))},
                {QStringLiteral("TYPE_908"), quDyn.FieldAsString(QStringLiteral("TYPE_908"))},
                {QStringLiteral("FILTR908"), quDyn.FieldAsString(QStringLiteral("FILTR908"))},
                {QStringLiteral("DATE_908"), dateWithoutDots(quDyn, QStringLiteral("DATE_908"))},
                {QStringLiteral("STAT_908"), QStringLiteral("1")},
                {QStringLiteral("DATUMIPL"), dateWithoutDots(quDyn, QStringLiteral("DATUMIPL"))},
                {QStringLiteral("USER_IPL"), quDyn.FieldAsString(QStringLiteral("USER_IPL"))},
                {QStringLiteral("CODE_908"), quDyn.FieldAsString(QStringLiteral("CODE_908"))},
                {QStringLiteral("CODE_055"), quDyn.FieldAsString(QStringLiteral("CODE_055"))}};
            // XML rows are fetched only for a definition that was written, so the XML file gets no
            // rows for a definition the file lacks.
            bool written = false;
            try {
                files.appendRow(Definitions, key, row);
                page.edAHC908 = QString::number(++definitions);
                ctx.progress().counter(Definitions, Counter::Prepared, definitions);
                written = true;
            } catch (const RowError &e) {
                rowFailed(Definitions, key, e.message());
            }
            // The XML rows follow their definition, which is where the refresh looks first.
            if (written) {
                quDyn1.SetVariable(QStringLiteral("sifrax03"), sifrax03);
                quDyn1.Open();
                while (!quDyn1.Eof()) {
                    const QString xmlKey = QString::number(quDyn1.FieldAsInteger(QStringLiteral("SIFRAX03")));
                    try {
                        files.appendRow(Xml, xmlKey,
                                        {{QStringLiteral("POPRAVI"), mark},
                                         {QStringLiteral("SIFRAX03"), xmlKey},
                                         {QStringLiteral("TYPE_X03"), quDyn1.FieldAsString(QStringLiteral("TYPE_X03"))},
                                         {QStringLiteral("XML__003"), quDyn1.FieldAsString(QStringLiteral("XML__003"))},
                                         {QStringLiteral("STAT_X03"), QStringLiteral("1")},
                                         {QStringLiteral("DATUMIPL"), dateWithoutDots(quDyn1, QStringLiteral("DATUMIPL"))},
                                         {QStringLiteral("USER_IPL"), quDyn1.FieldAsString(QStringLiteral("USER_IPL"))}});
                        page.edAHCXML = QString::number(++xmls);
                        ctx.progress().counter(Xml, Counter::Prepared, xmls);
                    } catch (const RowError &e) {
                        rowFailed(Xml, xmlKey, e.message());
                    }
                    quDyn1.Next();
                }
                quDyn1.Close();
            }
            // Progress is reported once per definition, XML rows included.
            ctx.progress().progress(r.read, -1);
            quDyn.Next();
        }
        quDyn.Close();
    } catch (const EOracleError &e) {
        return end.databaseError(e.Message());
    }
    // newRows counts rows of both files together.
    r.newRows = definitions + xmls;
    return end.finish();
}

namespace {

// The refresh of both tables, with the definitions file as the file whose rows drive the run and
// the XML file searched by key.
class AnaRefresh : public CatalogueRun {
public:
    AnaRefresh(TransferContext &ctx, bool checkOnly, AnaRefreshPage &page)
        : CatalogueRun(ctx, checkOnly, texts(),
                       pageTexts({{Definitions, &page.ed908Vseh, &page.ed908Novih, &page.ed908Popr, &page.ed908Nap},
                                  {Xml, &page.edXMLVseh, &page.edXMLNovih, &page.edXMLPopr, &page.edXMLNap}}))
    {
    }

private:
    static CatalogueTexts texts()
    {
        CatalogueTexts t;
        t.resultName = QStringLiteral("OBR.rez");
        t.resultTitle = QStringLiteral("ANALIZE MED.PODATKOV (PR908CXR,I_XML_X03)");
        t.checkEndText = QStringLiteral("Konec preverjanja DEFINICIJ ANALIZ MED.PODATKOV ");
        t.realEndText = QStringLiteral("Konec osveževanja DEFINICIJ ANALIZ MED.PODATKOV ");
        t.closingMessage = QStringLiteral("Konec osveževanja !");
        t.errorMessage = QStringLiteral("NAPAKA pri osveževanju ANALIZ MEDICINSKIH ANALIZ!");
        t.errorMessageUnattended = true;
        t.journalKind = QStringLiteral("MEDANALIZE");
        // Both tables are listed, each with the label its result line uses.
        t.tables = {{Definitions, QStringLiteral("  VRBA.PR908CXR  INS:"), false}, {Xml, QStringLiteral("  VRBA.I_XML_X03  INS:"), false}};
        return t;
    }

    // A failed statement of `table`: counted and shown with the exception's message alone.
    void statementError(const QString &table, const QString &message) { failed(table, message, DialogKind::Warning); }

    bool openFiles(QString &message) override;
    dbf::TXBase &mainFile() override { return taDBF; }
    void refreshMaster() override;
    // Closes both lookup datasets so that the next row can open them again after a failure left
    // one open.
    void rowAbandoned() override
    {
        quDyn.Close();
        quDyn2.Close();
    }
    // Binds the XML row's columns and its whole text into `q` (the XML insert or update).
    void bindXml(TOracleQuery &q, const QString &sourceKey);
    void bindDefinition(TOracleQuery &q);

    // taDBF holds the definitions and taDBF2 the XML rows, which xmlRows positions by SIFRAX03.
    dbf::TXBase taDBF, taDBF2;
    std::unique_ptr<ChildSearch> xmlRows;
    TOracleDataSet quDyn, quDyn2;
    TOracleQuery quInsert, quInsert1, quUpdate, quUpdate1;
    // Give new target keys for definitions and XML rows, each confirmed with used or released with
    // failed.
    Numbering definitionKeys, xmlKeys;
};

bool AnaRefresh::openFiles(QString &)
{
    // The files of this family lie in the transfer directory itself.
    const QString dir = ctx().transferDir();
    // taDBF2 is opened with SIFRAX03 as its search field, which the ChildSearch below relies on.
    if (!OpenTransferDBF(ctx(), taDBF, Definitions, QString(), dir) || !OpenTransferDBF(ctx(), taDBF2, Xml, QStringLiteral("SIFRAX03"), dir))
        return false;
    // XML__003 is required as text: its field holds the long-text marker, not the text itself.
    const QList<std::pair<dbf::TXBase *, QList<RequiredField>>> checks{
        {&taDBF,
         {{QStringLiteral("POPRAVI")}, {QStringLiteral("SIFRAX03"), FieldUse::Number}, {QStringLiteral("DESC_908")}, {QStringLiteral("TYPE_908")},
          {QStringLiteral("FILTR908")}, {QStringLiteral("DATE_908")}, {QStringLiteral("DATUMIPL")}, {QStringLiteral("USER_IPL")},
          {QStringLiteral("CODE_908")}, {QStringLiteral("CODE_055")}}},
        {&taDBF2,
         {{QStringLiteral("SIFRAX03"), FieldUse::Number}, {QStringLiteral("TYPE_X03")}, {QStringLiteral("XML__003")}, {QStringLiteral("DATUMIPL")},
          {QStringLiteral("USER_IPL")}}}};
    // The first file with a missing or unfit field stops the run before any row, with its message
    // shown here.
    for (const auto &[table, fields] : checks) {
        if (const QString bad = checkFields(*table, fields); !bad.isEmpty()) {
            ctx().ui().showMessage(bad, DialogKind::Error);
            return false;
        }
    }
    xmlRows = std::make_unique<ChildSearch>(taDBF2, QStringLiteral("SIFRAX03"));

    TOracleSession *s = &ctx().session();
    for (TOracleStatement *q : std::initializer_list<TOracleStatement *>{&quDyn, &quDyn2, &quInsert, &quInsert1, &quUpdate, &quUpdate1})
        q->SetSession(s);
    quDyn.SQL() = sub({QStringLiteral("select sifra908,sifrax03 from vrba.pr908cxr where code_908=:code_908 and stat_908='1' ")});
    quDyn.DeclareVariable(QStringLiteral("code_908"), otString);
    quDyn2.SQL() = sub({QStringLiteral("select sifra055 from vrba.ka055hc0 where code_055=:code_055")});
    quDyn2.DeclareVariable(QStringLiteral("code_055"), otString);
    quInsert.SQL() = sub({QStringLiteral("insert into vrba.pr908cxr (SIFRA908,SIFRA055,SIFRAX03,DESC_908,TYPE_908,FILTR908,DATE_908,STAT_908,"
                                         "DATUMIPL,USER_IPL,CODE_908)  values(:SIFRA908,:SIFRA055,:SIFRAX03,:DESC_908,:TYPE_908,:FILTR908,"
                                         ":DATE_908,'1',:DATUMIPL,:USER_IPL,:CODE_908) ")});
    quUpdate.SQL() = sub({QStringLiteral("update vrba.pr908cxr set DESC_908=:DESC_908,TYPE_908=:TYPE_908,FILTR908=:FILTR908,DATE_908=:DATE_908,"
                                         "DATUMIPL=:DATUMIPL,USER_IPL=:USER_IPL     where sifra908=:sifra908")});
    quInsert1.SQL() = sub({QStringLiteral("insert into vrba.i_xml_x03 ( SIFRAX03, TYPE_X03, XML__003, STAT_X03,DATUMIPL, USER_IPL) values "
                                          "(:SIFRAX03,:TYPE_X03,empty_clob(),'1'    ,:DATUMIPL,:USER_IPL) returning XML__003 into :XML__003")});
    quUpdate1.SQL() = sub({QStringLiteral("update vrba.i_xml_x03 set TYPE_X03=:TYPE_X03, XML__003=empty_clob(),DATUMIPL=:DATUMIPL, "
                                          "USER_IPL=:USER_IPL    where sifrax03=:sifrax03  returning XML__003 INTO :XML__003 ")});
    // quInsert gets sifra908, sifra055 and sifrax03 as integers, while quUpdate gets only
    // sifra908, its where key; both get the dates and texts.
    for (TOracleQuery *q : {&quInsert, &quUpdate}) {
        for (const char *v : {"sifra908", "sifra055", "sifrax03"})
            if (q == &quInsert || QLatin1String(v) == QLatin1String("sifra908"))
                q->DeclareVariable(QLatin1String(v), otInteger);
        q->DeclareVariable(QStringLiteral("date_908"), otDate);
        q->DeclareVariable(QStringLiteral("datumipl"), otDate);
        for (const char *v : {"desc_908", "type_908", "filtr908", "user_ipl"})
            q->DeclareVariable(QLatin1String(v), otString);
    }
    // Only the insert sets CODE_908; the update leaves the code the row was found by.
    quInsert.DeclareVariable(QStringLiteral("code_908"), otString);
    for (TOracleQuery *q : {&quInsert1, &quUpdate1}) {
        q->DeclareVariable(QStringLiteral("sifrax03"), otInteger);
        q->DeclareVariable(QStringLiteral("datumipl"), otDate);
        // Both statements set the column to empty_clob() and return it into :XML__003, hence the
        // CLOB variable.
        q->DeclareVariable(QStringLiteral("xml__003"), otCLOB);
        q->DeclareVariable(QStringLiteral("type_x03"), otString);
        q->DeclareVariable(QStringLiteral("user_ipl"), otString);
    }
    // The XML numbering is prepared only when the definition numbering succeeds; either failure
    // ends openFiles with false.
    return definitionKeys.prepare(ctx(), Numbering::getSequenceBlock(ctx(), Definitions), Definitions, QStringLiteral("SIFRA908"))
           && xmlKeys.prepare(ctx(), Numbering::getSequenceBlock(ctx(), Xml), Xml, QStringLiteral("SIFRAX03"));
}

// Reads the current record of taDBF2, so xmlRows->find must have positioned it. The store key
// joins table, column and source key: source key "17" gives "I_XML_X03XML__00317".
void AnaRefresh::bindXml(TOracleQuery &q, const QString &sourceKey)
{
    q.SetVariable(QStringLiteral("TYPE_X03"), dbfText(taDBF2, QStringLiteral("TYPE_X03")));
    q.SetVariable(QStringLiteral("DATUMIPL"), analysisDate(dbfText(taDBF2, QStringLiteral("DATUMIPL")), QStringLiteral("DATUMIPL")));
    q.SetVariable(QStringLiteral("USER_IPL"), dbfText(taDBF2, QStringLiteral("USER_IPL")));
    // The text travels in the store; the field holds the marker, right-aligned.
    q.SetVariable(QStringLiteral("XML__003"), longTextOf(ctx(), Xml + QStringLiteral("XML__003") + sourceKey, QStringLiteral("XML__003"),
                                                         dbfText(taDBF2, QStringLiteral("XML__003")), LongTextField::Memo));
}

// A malformed date throws RowError here, which the callers catch with the statement errors as
// std::exception.
void AnaRefresh::bindDefinition(TOracleQuery &q)
{
    for (const char *f : {"DESC_908", "TYPE_908", "FILTR908", "USER_IPL"})
        q.SetVariable(QLatin1String(f), dbfText(taDBF, QLatin1String(f)));
    q.SetVariable(QStringLiteral("DATE_908"), analysisDate(dbfText(taDBF, QStringLiteral("DATE_908")), QStringLiteral("DATE_908")));
    q.SetVariable(QStringLiteral("DATUMIPL"), analysisDate(dbfText(taDBF, QStringLiteral("DATUMIPL")), QStringLiteral("DATUMIPL")));
}

// Handles one definition row: looks it up, skips it, inserts it or overwrites it.
void AnaRefresh::refreshMaster()
{
    // The XML read count rises once per definition row; the definitions' own read count is only
    // read here for the progress.
    count(Xml, Counter::Read);
    showProgress(counterValue(Definitions, Counter::Read));
    // Leading blanks of a right-aligned number are trimmed so the key matches in the XML file
    // search.
    const QString sourceXml = dbfText(taDBF, QStringLiteral("SIFRAX03")).trimmed();
    const QString code908 = dbfText(taDBF, QStringLiteral("CODE_908"));
    const QString code055 = dbfText(taDBF, QStringLiteral("CODE_055"));
    qint64 sifra908 = 0, sifrax03 = 0, sifra055 = 0;
    try {
        quDyn.SetVariable(QStringLiteral("code_908"), code908);
        quDyn.Open();
        // Only the first match is used; no match leaves the key 0, which marks the definition as
        // new.
        if (!quDyn.Eof()) {
            sifra908 = quDyn.FieldAsInteger(QStringLiteral("sifra908"));
            sifrax03 = quDyn.FieldAsInteger(QStringLiteral("sifrax03"));
        }
        quDyn.Close();
        quDyn2.SetVariable(QStringLiteral("code_055"), code055);
        quDyn2.Open();
        if (!quDyn2.Eof())
            sifra055 = quDyn2.FieldAsInteger(QStringLiteral("sifra055"));
        quDyn2.Close();
    } catch (const EOracleError &e) {
        rowAbandoned();
        statementError(Definitions, e.Message());
        return;
    }
    // A definition whose unit the target lacks, or whose XML row is not in the file, is only
    // counted as read.
    if (sifra055 == 0 || sourceXml.isEmpty() || !xmlRows->find(sourceXml))
        return;

    // A new definition: its XML row is inserted first, under a new key that the definition then
    // points to.
    if (sifra908 == 0) {
        noteChange();
        count(Xml, Counter::New);
        // A check-only run counts the new row and writes nothing.
        if (checkOnly())
            return;
        // The XML row and the definition are one transaction: a definition that fails leaves
        // no XML row behind, which every retry would otherwise add again.
        std::optional<qint64> newDefinition, newXml;
        try {
            newDefinition = definitionKeys.next();
            // With no key the row ends here with nothing written.
            if (!newDefinition)
                return;
            newXml = xmlKeys.next();
            if (!newXml)
                return;
            quInsert1.SetVariable(QStringLiteral("SIFRAX03"), *newXml);
            bindXml(quInsert1, sourceXml);
            quInsert1.Execute();
            xmlKeys.used();
        } catch (const std::exception &e) {
            xmlKeys.failed();
            // Nothing is committed yet, so rolling back drops the XML insert.
            rollbackRow();
            statementError(Xml, errorText(e));
            return;
        }
        // The definition counts as new only once its XML row is in; the XML counter was raised
        // above.
        count(Definitions, Counter::New);
        try {
            quInsert.SetVariable(QStringLiteral("SIFRA908"), *newDefinition);
            quInsert.SetVariable(QStringLiteral("SIFRA055"), sifra055);
            quInsert.SetVariable(QStringLiteral("SIFRAX03"), *newXml);
            quInsert.SetVariable(QStringLiteral("CODE_908"), code908);
            bindDefinition(quInsert);
            quInsert.Execute();
            definitionKeys.used();
            // One commit makes the XML row and the definition permanent together.
            commitRow();
            resultLine(QStringLiteral("NOVO : ") + code055);
        } catch (const std::exception &e) {
            definitionKeys.failed();
            // This rollback also removes the XML row inserted above, still uncommitted.
            rollbackRow();
            statementError(Definitions, errorText(e));
            // The failed insert's result line differs from the success line only by a trailing
            // space.
            resultLine(QStringLiteral("NOVO : ") + code055 + QLatin1Char(' '));
        }
        return;
    }

    // Found: not compared; every definition found counts as changed.
    noteChange();
    count(Definitions, Counter::Changed);
    count(Xml, Counter::Changed);
    // Only rows the preparation marked "*" are written; the others stay counted as changed.
    if (checkOnly() || dbfText(taDBF, QStringLiteral("POPRAVI")) != QLatin1String("*"))
        return;
    try {
        quUpdate.SetVariable(QStringLiteral("sifra908"), sifra908);
        bindDefinition(quUpdate);
        quUpdate.Execute();
        // An update that touched no row is raised as an Oracle error so it is rolled back and
        // reported like a failed statement.
        if (quUpdate.RowsProcessed() == 0)
            throw EOracleError(QStringLiteral("popravek ni našel definicije %1; nič ni popravljeno").arg(sifra908));
        commitRow();
        resultLine(QStringLiteral("POPR : ") + code908);
    } catch (const std::exception &e) {
        rollbackRow();
        statementError(Definitions, errorText(e));
        resultLine(QStringLiteral("POPR : ") + code908 + QLatin1Char(' '));
    }
    // The XML row is overwritten whatever became of the definition.
    try {
        quUpdate1.SetVariable(QStringLiteral("sifrax03"), sifrax03);
        bindXml(quUpdate1, sourceXml);
        quUpdate1.Execute();
        // A definition without an XML row (SIFRAX03 NULL) has nothing to overwrite.
        if (quUpdate1.RowsProcessed() == 0)
            throw EOracleError(QStringLiteral("XML definicije %1 ni v I_XML_X03 (SIFRAX03 %2); nič ni popravljeno").arg(code908).arg(sifrax03));
        // Committed apart from the definition, so one can succeed while the other fails.
        commitRow();
    } catch (const std::exception &e) {
        rollbackRow();
        statementError(Xml, errorText(e));
    }
}

}  // namespace

TransferResult osveziAnalize(TransferContext &ctx, AnaRefreshPage &page)
{
    initLogParameters(ctx);
    // A fresh page makes every counter start empty for this run.
    page = AnaRefreshPage{};
    ButtonOff button(page.btAHCOsveziEnabled);
    // Whether the run only checks comes from the page's cbAHCTest box.
    AnaRefresh run(ctx, ctx.checkBox(QStringLiteral("cbAHCTest")), page);
    return run.execute();
}

}  // namespace zvt::catalogues
