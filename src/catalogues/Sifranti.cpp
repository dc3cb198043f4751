/*
 * Copies the shared code lists, headers KA000HED and their values KG000SS0, between the database
 * and two transfer files. The preparation selects headers whose SIFRA000 matches any pattern of a
 * comma-separated filter, and the values of matching active type-S headers, writing both through
 * CatalogueFiles. The refresh, a CatalogueRun, first walks the headers file, inserting a header
 * the target lacks or updating one whose compared columns differ. In afterMasters it then walks
 * the whole values file, matching each value by code and trimmed key and inserting or updating it.
 * Each written header and value is committed on its own, and a failed one is rolled back alone.
 */
#include "catalogues/Sifranti.h"

#include "catalogues/CatalogueFiles.h"
#include "catalogues/CatalogueRun.h"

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

// Table names, used as file names and as counter keys.
const QString Headers = QStringLiteral("KA000HED");
const QString Values = QStringLiteral("KG000SS0");

}  // namespace

// Example: "A%, B" becomes "A%, B," and yields the patterns "A%" and "B" with the condition
// "(sifra000 like :f0 or sifra000 like :f1)". The patterns are bound as variables, not spliced
// into the SQL. An empty part, as in "A,,B", becomes an empty pattern of its own.
SksFilter sifrantiFilter(const QString &text)
{
    SksFilter f;
    QString rest = text;
    // The trailing comma makes the last term end like the others, so indexOf always finds a comma
    // inside the loop.
    if (!rest.endsWith(QLatin1Char(',')))
        rest += QLatin1Char(',');
    QStringList terms;
    // The whole list counts: a pattern is never cut, since a cut one would select other codes.
    while (!rest.isEmpty()) {
        const qsizetype comma = rest.indexOf(QLatin1Char(','));
        const QString part = rest.left(comma).trimmed();
        rest = rest.mid(comma + 1);
        // Each placeholder's number is its pattern's position, so :f0 to :fn-1 line up with
        // patterns in order.
        terms << QStringLiteral("sifra000 like :f%1").arg(f.patterns.size());
        f.patterns << part;
    }
    f.condition = QLatin1Char('(') + terms.join(QStringLiteral(" or ")) + QLatin1Char(')');
    return f;
}

// Clears the two shown counters, creates both files, then copies headers and values one query
// after the other. Only a run in which both copies succeed is committed.
TransferResult pripraviSifrante(TransferContext &ctx, SksPreparationPage &page)
{
    TransferResult r;
    page.edGlav.clear();
    page.edVred.clear();
    const QString dir = ctx.transferDir();
    r.folder = dir;
    CatalogueFiles files(ctx, dir);
    // If either file cannot be created, nothing is read and the result reports that no run took
    // place.
    if (!files.create(Headers) || !files.create(Values)) {
        r.ran = false;
        return r;
    }
    PreparationRun end = files.ending(r, {.family = QStringLiteral("SKS"),
                                          .unchanged = QStringLiteral("; datoteki KA000HED in KG000SS0 sta ostali nespremenjeni.")});
    ButtonOff button(page.btPripravaSKSEnabled);
    ctx.progress().progress(0, -1);
    const SksFilter filter = sifrantiFilter(page.edFilterSKS);

    // One query after the other; the headers' own type condition gives way to replication,
    // the values' does not.
    auto copy = [&](const QString &table, const QStringList &sql, const QStringList &fields, QString &shown) -> bool {
        // A fresh read-only dataset is built for each table.
        TOracleDataSet quDyn(&ctx.session());
        quDyn.SetReadOnly(true);
        quDyn.SQL() = sql;
        // Both statements contain filter.condition, so every pattern is bound to each of them.
        for (qsizetype i = 0; i < filter.patterns.size(); ++i)
            quDyn.BindVariable(QStringLiteral("f%1").arg(i), otString, filter.patterns.at(i));
        qint64 written = 0;
        try {
            quDyn.Open();
            while (!quDyn.Eof()) {
                if (ctx.cancelRequested()) {
                    r.stopped = true;
                    return false;
                }
                ++r.read;
                QList<QPair<QString, QString>> row{{QStringLiteral("POPRAVI"), QStringLiteral("*")}};
                for (const QString &f : fields)
                    row << qMakePair(f, quDyn.FieldAsString(f));
                // Values are keyed by code and trimmed key joined by "|", e.g. "A1|X"; headers are
                // keyed by code alone.
                const QString key = quDyn.FieldAsString(QStringLiteral("SIFRA000"))
                                    + (table == Values ? QStringLiteral("|") + quDyn.FieldAsString(QStringLiteral("KLJUC000")).trimmed() : QString());
                try {
                    files.appendRow(table, key, row);
                    ++written;
                } catch (const RowError &e) {
                    ++r.errors;
                    ctx.ui().showMessage(table + QStringLiteral(": vrstica ") + key + QStringLiteral(" ni pripravljena: ") + e.message(),
                                         DialogKind::Error);
                }
                // Progress is updated every 100 rows read, and once more at the end of each table.
                if (r.read % 100 == 0)
                    ctx.progress().progress(r.read, -1);
                quDyn.Next();
            }
            quDyn.Close();
        } catch (const EOracleError &e) {
            // A database error ends this copy and carries the table and message to end.failed.
            r.ran = false;
            r.message = table + QStringLiteral(": ") + e.Message();
            return false;
        }
        // Only rows actually written are added and shown.
        r.newRows += written;
        shown = QString::number(written);
        ctx.progress().counter(table, Counter::Prepared, written);
        ctx.progress().progress(r.read, -1);
        return true;
    };

    // Under replication, headers of every type are taken; otherwise only type S.
    const QStringList headers{QStringLiteral("select * from vrba.ka000hed where ") + filter.condition,
                              ctx.replication() ? QStringLiteral("   and stat_000='1' order by sifra000")
                                                : QStringLiteral("   and type_000='S' and stat_000='1' order by sifra000")};
    // TYPE_000 travels too, so that a header prepared under replication keeps its type.
    const QStringList headerFields{QStringLiteral("SIFRA000"), QStringLiteral("DOL__000"), QStringLiteral("DESC_000"),
                                   QStringLiteral("TYPE_000"), QStringLiteral("PROD1000"), QStringLiteral("PROD2000"),
                                   QStringLiteral("PROD3000"), QStringLiteral("PROD4000")};
    // Values always come only from active type-S headers, even under replication, ordered by code
    // and then by key.
    const QStringList values{QStringLiteral("select * from vrba.kg000ss0 where sifra000 in "),
                             QStringLiteral("   (select sifra000 from vrba.ka000hed where ") + filter.condition
                                 + QStringLiteral(" and type_000='S' and stat_000='1') "),
                             QStringLiteral("   and stat_000='1' order by sifra000,kljuc000")};
    const QStringList valueFields{QStringLiteral("SIFRA000"), QStringLiteral("KLJUC000"), QStringLiteral("OPIS_000"),
                                  QStringLiteral("OPIS1000")};

    // Values are copied only after the headers succeeded. A stop or failure in either copy goes to
    // the ending object, which reports it as stopped or failed.
    if (!copy(Headers, headers, headerFields, page.edGlav) || !copy(Values, values, valueFields, page.edVred))
        return r.stopped ? end.stopped() : end.failed(r.message);
    return end.commit();
}

namespace {

class SksRefresh : public CatalogueRun {
public:
    SksRefresh(TransferContext &ctx, bool checkOnly, SksRefreshPage &page)
        : CatalogueRun(ctx, checkOnly, texts(),
                       pageTexts({{Headers, &page.edStGlSKS, &page.edInsGlSKS, &page.edUpdGlSKS, &page.edErrGlSKS},
                                  {Values, &page.edStVrSKS, &page.edInsVrSKS, &page.edUpdVrSKS, &page.edErrVrSKS}})),
          page(page)
    {
    }

private:
    static CatalogueTexts texts()
    {
        CatalogueTexts t;
        t.resultName = QStringLiteral("SKS.rez");
        t.resultTitle = QStringLiteral("Skupni Šifranti");
        t.checkEndText = QStringLiteral("Konec preverjanja SKUPNIH ŠIFRANTOV ");
        t.realEndText = QStringLiteral("Konec osveževanja SKUPNIH ŠIFRANTOV ");
        t.closingMessage = QStringLiteral("KONEC osveževanja SKUPNIH ŠIFRANTOV!");
        t.errorMessage = QStringLiteral("NAPAKA pri osveževanju SKUPNIH ŠIFRANTOV!");
        t.journalKind = QStringLiteral("SKS");
        t.tables = {{Headers, QStringLiteral("  VRBA.KA000HED  INS:"), true}, {Values, QStringLiteral("  VRBA.KG000SS0  INS:"), true}};
        return t;
    }

    bool openFiles(QString &message) override;
    dbf::TXBase &mainFile() override { return taDBF; }
    void refreshMaster() override;
    void afterMasters() override;
    void rowAbandoned() override
    {
        quDyn1.Close();
        quDyn2.Close();
    }
    void refreshValue();

    // A failed statement: listed in the result file and shown unless "brez sporočil".
    void headerFailed(const QString &line, const QString &message, DialogKind kind)
    {
        resultLine(line);
        failed(Headers, QStringLiteral("NAPAKA \r\n") + message, kind, page.cbBrez);
    }
    void valueFailed(const QString &line, const QString &prefix, const QString &message)
    {
        resultLine(line);
        failed(Values, prefix + message, DialogKind::Warning, page.cbBrez);
    }

    // Kept so that failure messages can honour the page's cbBrez choice.
    SksRefreshPage &page;
    dbf::TXBase taDBF, taDBF2;
    TOracleDataSet quDyn1, quDyn2;
    TOracleQuery quInsert, quUpdate, quInsert1, quUpdate1;
    Numbering numbering;
};

bool SksRefresh::openFiles(QString &)
{
    const QString dir = pathDir(QStringLiteral("edPotSKS"));
    // Only KG000SS0.dbf is checked for presence here; both files are then opened.
    if (!filesPresent(dir, {QStringLiteral("KG000SS0.dbf")}))
        return false;
    if (!OpenTransferDBF(ctx(), taDBF, Headers, QString(), dir) || !OpenTransferDBF(ctx(), taDBF2, Values, QString(), dir))
        return false;
    const QString bad = checkFields(taDBF, {{QStringLiteral("SIFRA000")},
                                            {QStringLiteral("DOL__000"), FieldUse::Number},
                                            {QStringLiteral("DESC_000")},
                                            {QStringLiteral("PROD1000")},
                                            {QStringLiteral("PROD2000")},
                                            {QStringLiteral("PROD3000")},
                                            {QStringLiteral("PROD4000")}});
    // The values file is checked only when the headers file passed, and only the first failure is
    // shown.
    const QString bad2 = bad.isEmpty() ? checkFields(taDBF2, {{QStringLiteral("SIFRA000")},
                                                              {QStringLiteral("KLJUC000")},
                                                              {QStringLiteral("OPIS_000")},
                                                              {QStringLiteral("OPIS1000")}})
                                       : QString();
    if (!bad.isEmpty() || !bad2.isEmpty()) {
        ctx().ui().showMessage(bad.isEmpty() ? bad2 : bad, DialogKind::Error);
        return false;
    }

    TOracleSession *s = &ctx().session();
    for (TOracleStatement *q : std::initializer_list<TOracleStatement *>{&quDyn1, &quDyn2, &quInsert, &quUpdate, &quInsert1, &quUpdate1})
        q->SetSession(s);

    // Finds the active header by code. Its columns are then compared with the file's.
    quDyn1.SQL() = sub({QStringLiteral("select * from vrba.ka000hed where sifra000=:s000 and stat_000='1'")});
    quDyn1.DeclareVariable(QStringLiteral("s000"), otString);
    // Only an active header is updated: the lookup compared no other.
    quUpdate.SQL() = sub({QStringLiteral("update vrba.ka000hed set dol__000=:dol__000,"),
                          QStringLiteral(" desc_000=:desc_000,prod1000=:prod1000,prod2000=:prod2000,"),
                          QStringLiteral(" prod3000=:prod3000,prod4000=:prod4000,user_ipl=vrba.pckLogParam.getUser,datumipl=sysdate "),
                          QStringLiteral(" where sifra000=:sifra000 and stat_000='1'")});
    quInsert.SQL() = sub({QStringLiteral("insert into vrba.ka000hed (sifra000,dol__000,desc_000,type_000,prod1000,prod2000,"),
                          QStringLiteral(" prod3000,prod4000,stat_000,datumipl,user_ipl)"),
                          QStringLiteral(" values (:sifra000,:dol__000,:desc_000,:type_000,:prod1000,:prod2000,:prod3000,:prod4000,'1',"
                                         "sysdate,vrba.pckLogParam.getUser) ")});
    // Update and insert share the same binds; only the insert also takes the type.
    for (TOracleStatement *q : {static_cast<TOracleStatement *>(&quUpdate), static_cast<TOracleStatement *>(&quInsert)}) {
        q->DeclareVariable(QStringLiteral("sifra000"), otString);
        q->DeclareVariable(QStringLiteral("dol__000"), otInteger);
        for (const char *v : {"desc_000", "prod1000", "prod2000", "prod3000", "prod4000"})
            q->DeclareVariable(QLatin1String(v), otString);
    }
    quInsert.DeclareVariable(QStringLiteral("type_000"), otString);

    // The active row is compared first; a row without status comes after it.
    quDyn2.SQL() = sub({QStringLiteral("select * from vrba.kg000ss0 where sifra000=:s000 and rTrim(kljuc000)=:kljuc000 "
                                       "order by stat_000 desc nulls last")});
    quDyn2.DeclareVariable(QStringLiteral("s000"), otString);
    quDyn2.DeclareVariable(QStringLiteral("kljuc000"), otString);
    // A new value gets its ID___000 from the numbering block and is always stored as active.
    quInsert1.SQL() = sub({QStringLiteral("insert into vrba.kg000ss0 (sifra000,kljuc000,opis_000,opis1000,stat_000,id___000,datumipl,user_ipl) "),
                           QStringLiteral(" values(:sifra000,:kljuc000,:opis_000,:opis1000,'1',:id___000,sysdate,vrba.pckLogParam.getUser) ")});
    for (const char *v : {"sifra000", "kljuc000", "opis_000", "opis1000"})
        quInsert1.DeclareVariable(QLatin1String(v), otString);
    quInsert1.DeclareVariable(QStringLiteral("id___000"), otInteger);
    // The compared row is the one updated: a padded CHAR key never equals the unpadded text.
    quUpdate1.SQL() = sub({QStringLiteral("update vrba.kg000ss0 set opis_000=:opis_000,opis1000=:opis1000,stat_000='1' "),
                           QStringLiteral("  where id___000=:id___000")});
    quUpdate1.DeclareVariable(QStringLiteral("opis_000"), otString);
    quUpdate1.DeclareVariable(QStringLiteral("opis1000"), otString);
    quUpdate1.DeclareVariable(QStringLiteral("id___000"), otInteger);
    // One key block serves ID___000 for every value inserted in the run.
    return numbering.prepare(ctx(), Numbering::getSequenceBlock(ctx(), Values), Values, QStringLiteral("ID___000"));
}

void SksRefresh::refreshMaster()
{
    const QString code = dbfText(taDBF, QStringLiteral("SIFRA000"));
    // A header without a code can be neither looked up nor inserted, so it is reported and
    // skipped.
    if (code.isEmpty()) {
        headerFailed(QStringLiteral("NAPAKA: glava brez šifre (zapis %1)").arg(taDBF.Recno()),
                     QStringLiteral("zapis %1: SIFRA000 je prazna; glava ni dodana.").arg(taDBF.Recno()), DialogKind::Warning);
        return;
    }
    // Compared as strings between the database row and the file field of the same name in upper
    // case. Any difference makes the header an update.
    static const QStringList compared{QStringLiteral("dol__000"), QStringLiteral("desc_000"), QStringLiteral("prod1000"),
                                      QStringLiteral("prod2000"), QStringLiteral("prod3000"), QStringLiteral("prod4000")};
    bool found = false, differs = false;
    try {
        quDyn1.SetVariable(QStringLiteral("s000"), code);
        quDyn1.Open();
        found = !quDyn1.Eof();
        if (found)
            for (const QString &c : compared)
                if (quDyn1.FieldAsString(c) != dbfText(taDBF, c.toUpper()))
                    differs = true;
        quDyn1.Close();
    } catch (const EOracleError &e) {
        quDyn1.Close();
        headerFailed(QStringLiteral("NAPAKA: iskanje glave ") + code, e.Message(), DialogKind::Warning);
        return;
    }
    // A header found with identical columns is neither counted nor listed.
    if (found && !differs)
        return;
    count(Headers, found ? Counter::Changed : Counter::New);
    resultLine((found ? QStringLiteral("POPR: ") : QStringLiteral("NOVO: ")) + code);
    noteChange();
    // Check-only runs count and list the header, then stop before writing.
    if (checkOnly())
        return;
    TOracleQuery &q = found ? quUpdate : quInsert;
    try {
        q.SetVariable(QStringLiteral("sifra000"), code);
        for (const QString &c : compared)
            q.SetVariable(c, dbfText(taDBF, c.toUpper()));
        if (!found) {
            // An insert keeps the file's type, and an empty one becomes "S".
            const QString type = dbfText(taDBF, QStringLiteral("TYPE_000"));
            q.SetVariable(QStringLiteral("type_000"), type.isEmpty() ? QStringLiteral("S") : type);
        }
        q.Execute();
        // An update that touched no row is turned into an error, so it is reported and rolled
        // back.
        if (found && q.RowsProcessed() == 0)
            throw EOracleError(QStringLiteral("popravek ni našel aktivne glave ") + code + QStringLiteral("; nič ni popravljeno"));
        // Each header is committed on its own, so a later failure cannot undo it.
        ctx().session().Commit();
    } catch (const EOracleError &e) {
        ctx().session().Rollback();
        // A failed update is shown as a warning, a failed insert as information.
        if (found)
            headerFailed(QStringLiteral("NAPAKA: popravljanje glave ") + code, e.Message(), DialogKind::Warning);
        else
            headerFailed(QStringLiteral("NAPAKA: dodajanje glave") + code, e.Message(), DialogKind::Information);
    }
}

void SksRefresh::afterMasters()
{
    // Walks the whole values file from its first record, after all headers. The file is not
    // filtered by the headers just processed.
    taDBF2.GotoBOF();
    qint64 n = 0;
    while (goingOn() && !taDBF2.Eof()) {
        // Progress is shown at values 1, 101, 201 and so on.
        if (++n % 100 == 1)
            showProgress(n);
        try {
            refreshValue();
        } catch (const RowError &e) {
            // A RowError ends only the current value. The lookup is closed in case it was left
            // open.
            quDyn2.Close();
            valueFailed(QStringLiteral("NAPAKA: zapis %1").arg(taDBF2.Recno()), QStringLiteral("zapis %1\r\n").arg(taDBF2.Recno()),
                        e.message());
        }
        taDBF2.GotoNext();
    }
}

void SksRefresh::refreshValue()
{
    const QString code = dbfText(taDBF2, QStringLiteral("SIFRA000"));
    const QString key = dbfText(taDBF2, QStringLiteral("KLJUC000"));
    const QString opis = dbfText(taDBF2, QStringLiteral("OPIS_000"));
    const QString opis1 = dbfText(taDBF2, QStringLiteral("OPIS1000"));
    count(Values, Counter::Read);
    const QString shown = code + QStringLiteral("  ") + key;
    const QString prefix = shown + QStringLiteral("\r\n");
    // A value without a code or key cannot be matched, so it is reported and skipped.
    if (code.isEmpty() || key.isEmpty()) {
        valueFailed(QStringLiteral("NAPAKA: dodajanje ") + shown, prefix,
                    QStringLiteral("zapis %1: SIFRA000 ali KLJUC000 je prazen; vrednost ni dodana.").arg(taDBF2.Recno()));
        return;
    }
    bool found = false;
    QString oldOpis, oldOpis1;
    qint64 id = 0;
    try {
        quDyn2.SetVariable(QStringLiteral("s000"), code);
        // The database key is compared after rTrim, so trailing blanks stored in the column do not
        // prevent a match.
        quDyn2.SetVariable(QStringLiteral("kljuc000"), key);
        quDyn2.Open();
        // Only the first row is used, which the ordering makes the active one when there is one.
        found = !quDyn2.Eof();
        if (found) {
            oldOpis = quDyn2.FieldAsString(QStringLiteral("opis_000"));
            oldOpis1 = quDyn2.FieldAsString(QStringLiteral("opis1000"));
            // The row's id is kept so that the update hits exactly the row compared.
            id = quDyn2.FieldAsInteger(QStringLiteral("id___000"));
        }
        quDyn2.Close();
    } catch (const EOracleError &e) {
        quDyn2.Close();
        valueFailed(QStringLiteral("NAPAKA: iskanje ") + shown, prefix, e.Message());
        return;
    }

    if (!found) {
        count(Values, Counter::New);
        resultLine(QStringLiteral("NOVO: ") + shown);
        noteChange();
        if (checkOnly())
            return;
        try {
            const std::optional<qint64> next = numbering.next();
            // Without a key from the block, nothing is inserted.
            if (!next)
                return;
            quInsert1.SetVariable(QStringLiteral("sifra000"), code);
            quInsert1.SetVariable(QStringLiteral("kljuc000"), key);
            quInsert1.SetVariable(QStringLiteral("opis_000"), opis);
            quInsert1.SetVariable(QStringLiteral("opis1000"), opis1);
            quInsert1.SetVariable(QStringLiteral("id___000"), *next);
            try {
                // A failed insert hands its key back; the key is marked used only after success,
                // and before the commit.
                quInsert1.Execute();
            } catch (const EOracleError &) {
                numbering.failed();
                throw;
            }
            numbering.used();
            ctx().session().Commit();
        } catch (const EOracleError &e) {
            ctx().session().Rollback();
            valueFailed(QStringLiteral("NAPAKA: dodajanje ") + shown, prefix, e.Message());
        }
        return;
    }

    // Only the two descriptions are compared. When both match, the row found is left as it is,
    // whatever its status.
    if (oldOpis == opis && oldOpis1 == opis1)
        return;
    count(Values, Counter::Changed);
    resultLine(QStringLiteral("POPR: ") + shown);
    // For each description that changed, the result file gets its old and new text.
    if (oldOpis != opis)
        resultLine(QStringLiteral("       OPIS_000 staro:") + oldOpis + QStringLiteral("  novo:") + opis);
    if (oldOpis1 != opis1)
        resultLine(QStringLiteral("       OPIS1000 staro:") + oldOpis1 + QStringLiteral("  novo:") + opis1);
    noteChange();
    if (checkOnly())
        return;
    // The update also sets the status to '1', so a matched row without a status becomes active.
    try {
        quUpdate1.SetVariable(QStringLiteral("opis_000"), opis);
        quUpdate1.SetVariable(QStringLiteral("opis1000"), opis1);
        quUpdate1.SetVariable(QStringLiteral("id___000"), id);
        quUpdate1.Execute();
        // Touching no row is turned into an error, so it is reported and rolled back.
        if (quUpdate1.RowsProcessed() == 0)
            throw EOracleError(QStringLiteral("popravek ni našel vrstice ID___000 %1; nič ni popravljeno").arg(id));
        ctx().session().Commit();
    } catch (const EOracleError &e) {
        ctx().session().Rollback();
        valueFailed(QStringLiteral("NAPAKA: popravljanje ") + shown, prefix, e.Message());
    }
}

}  // namespace

TransferResult osveziSifrante(TransferContext &ctx, SksRefreshPage &page)
{
    initLogParameters(ctx);
    // The page is rebuilt, carrying over cbBrez and the btShraniSKS flags while emptying the
    // counter texts.
    page = SksRefreshPage{page.cbBrez, {}, {}, {}, {}, {}, {}, {}, {}, true, page.btShraniSKSVisible, page.btShraniSKSEnabled};
    ButtonOff button(page.btOsveziSKSEnabled);
    // When the check box is set, the run only counts and lists the headers and values without
    // writing.
    SksRefresh run(ctx, ctx.checkBox(QStringLiteral("cbSKSsamoPreverjanje")), page);
    return run.execute();
}

}  // namespace zvt::catalogues
