/*
 * Prepares and refreshes the three 023 transfer files: the 023 groups (KA023GRP), their HC links
 * (PO011HC0) and their service links (PO023GRP). Preparation creates any file missing from the
 * folder, with widths taken from the database columns. It then runs one statement per file, bound
 * with the page's 023 list, appends each selected row through PreparedFiles and commits the files
 * together at the end. Refresh opens and checks the three files and runs one GroupStepRunner per
 * step in file order over a shared StagedRefresh. It then commits, writes and logs a summary, and
 * reports the result. The file table and the step list are each built once and indexed in the same
 * order.
 */
#include "groups/Groups023.h"

#include "groups/ColumnWidths.h"
#include "groups/GroupInit.h"
#include "groups/GroupStamps.h"
#include "groups/GroupSteps.h"

#include "transfer/BoundValues.h"
#include "transfer/DbfCreation.h"
#include "transfer/PreparationRun.h"
#include "transfer/PreparedFiles.h"
#include "transfer/StagedRefresh.h"
#include "transfer/TransferContext.h"
#include "transfer/TransferDbf.h"
#include "transfer/TransferProgress.h"

#include "dbf/XBase.h"
#include "oracle/OracleQuery.h"
#include "oracle/OracleSession.h"
#include "oracle/OracleTypes.h"
#include "runtime/Paths.h"
#include "runtime/RunUi.h"

#include <QFileInfo>

#include <array>
#include <memory>

namespace zvt::groups {

using namespace transfer;

namespace {

// One field of a 023 transfer file. `source` ("TABLE.COLUMN") gives the width of a file that
// has to be created; without it the field is `width` wide.
struct Field023 {
    const char *name;
    // "TABLE.COLUMN", split at its dot by fieldsOf; the column may belong to another table than
    // the file, as KA023GRP.CODE_023 does for both link files.
    const char *source;
    // Read only when `source` is null; the entries with a source leave it 0.
    int width;
    bool integer;  // a numeric field, written from the column's integer value
};

struct File023 {
    const char *name;
    const char *label;  // the table, as the counters and the summary name it
    // In the file's order, the order in which fileRow writes a row and requiredFields lists the
    // checks.
    QList<Field023> fields;
};

// Widths of the character fields without a source: the stamps DATUMIPL and DATUMCRE, and the users
// USER_CRE and USER_IPL.
constexpr int StampWidth = 19;
constexpr int UserWidth = 30;

// Index i pairs a file with preparationStatements()[i] and with steps023()[i], so these three
// arrays have to keep one order.
const std::array<File023, 3> &files023()
{
    static const std::array<File023, 3> f{{
        {"xgk23grp", "KA023GRP",
         {{"SIFRA023", "KA023GRP.SIFRA023", 0, true},
          {"CODE_023", "KA023GRP.CODE_023", 0, false},
          {"DESC_023", "KA023GRP.DESC_023", 0, false},
          {"TYPE_023", "KA023GRP.TYPE_023", 0, false},
          {"STAT_023", "KA023GRP.STAT_023", 0, false},
          {"USER_CRE", nullptr, UserWidth, false},
          {"USER_IPL", nullptr, UserWidth, false},
          {"DATUMIPL", nullptr, StampWidth, false},
          {"DATUMCRE", nullptr, StampWidth, false}}},
        {"xgp11hc0", "PO011HC0",
         {{"SIFRA023", "PO011HC0.SIFRA023", 0, true},
          {"CODE_023", "KA023GRP.CODE_023", 0, false},
          {"SIFRA055", "PO011HC0.SIFRA055", 0, true},
          {"CODE_055", "KA055HC0.CODE_055", 0, false},
          {"ORDIN011", "PO011HC0.ORDIN011", 0, true},
          {"CARD_011", "PO011HC0.CARD_011", 0, true},
          {"INF__011", "PO011HC0.INF__011", 0, false},
          {"STAT_011", "PO011HC0.STAT_011", 0, false},
          {"USER_IPL", nullptr, UserWidth, false},
          {"USER_CRE", nullptr, UserWidth, false},
          {"DATUMIPL", nullptr, StampWidth, false},
          {"DATUMCRE", nullptr, StampWidth, false}}},
        {"xgp23grp", "PO023GRP",
         {{"SIFRA023", "PO023GRP.SIFRA023", 0, true},
          {"CODE_023", "KA023GRP.CODE_023", 0, false},
          {"SIFRA011", "PO023GRP.SIFRA011", 0, true},
          {"CODE_011", "KA011NHC.CODE_011", 0, false},
          {"STAT_023", "PO023GRP.STAT_023", 0, false},
          {"USER_CRE", nullptr, UserWidth, false},
          {"USER_IPL", nullptr, UserWidth, false},
          {"DATUMIPL", nullptr, StampWidth, false},
          {"DATUMCRE", nullptr, StampWidth, false}}},
    }};
    return f;
}

// The fields of a missing 023 file: no POPRAVI; the integers numeric, the rest character.
bool fieldsOf(ColumnWidths &widths, const File023 &file, QList<tipDBFStruktura> &out, QString *error)
{
    // The fields are appended in order; a width of 0 or less stops the list and returns false,
    // leaving the text in `error` to the width lookup.
    out.clear();
    for (const Field023 &f : file.fields) {
        int w = f.width;
        if (f.source) {
            const QString src = QLatin1String(f.source);
            // "KA055HC0.CODE_055" gives the table "KA055HC0" (left of the dot) and the column
            // "CODE_055" (after it).
            const qsizetype dot = src.indexOf(QLatin1Char('.'));
            // Numeric fields take the column's integer width, the others its character width.
            w = f.integer ? widths.integerWidth(src.left(dot), src.mid(dot + 1), error)
                          : widths.width(src.left(dot), src.mid(dot + 1), error);
        }
        if (w <= 0)
            return false;
        // Numeric fields are "N" with 0 decimals; the rest are "C".
        out << tipDBFStruktura{QLatin1String(f.name), f.integer ? QStringLiteral("N") : QStringLiteral("C"), w, 0};
    }
    return true;
}

// Every field of the file is required: numeric ones as numbers, the rest as text. The preparation
// and the refresh both check an opened file with this list; it is chosen over the StepDefinition
// overload by its File023 parameter.
QList<RequiredField> requiredFields(const File023 &file)
{
    QList<RequiredField> l;
    for (const Field023 &f : file.fields)
        l << RequiredField{QLatin1String(f.name), f.integer ? FieldUse::Number : FieldUse::Text};
    return l;
}

// The three statements of the preparation. The 023 list is bound, never pasted into the text.
const std::array<const char *, 3> &preparationStatements()
{
    // Each statement binds `:seznam`, and a code is selected when the bound list contains it
    // followed by a comma: with "G1,G2," the codes G1 and G2 match. The link statements join in
    // the codes that fileRow reads by name (CODE_055 or CODE_011, and CODE_023).
    static const std::array<const char *, 3> s{
        "select grp.*,to_char(grp.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from vrba.ka023grp grp "
        "where code_023 is not null and instr(:seznam ,code_023||',')>0",
        "select hc.*,to_char(hc.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl,to_char(hc.datumcre,'DD.MM.YYYY HH24:MI:SS') datumcre, "
        "kat.code_055,grp.code_023  from vrba.po011hc0 hc, vrba.ka055hc0 kat , vrba.ka023grp grp "
        "where hc.sifra023 in (select sifra023 from vrba.ka023grp where instr(:seznam ,code_023||',')>0 ) "
        "       and kat.sifra055=hc.sifra055  and grp.sifra023=hc.sifra023",
        "select grp.*,to_char(grp.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl,to_char(grp.datumcre,'DD.MM.YYYY HH24:MI:SS') datumcre, "
        "hc.code_011, kat.code_023  from vrba.po023grp grp, vrba.ka011nhc hc, vrba.ka023grp kat  "
        "where grp.sifra023 in (select sifra023 from vrba.ka023grp where instr(:seznam ,code_023||',')>0 ) "
        "       and hc.sifra011=grp.sifra011  and kat.sifra023=grp.sifra023 ",
    };
    return s;
}

// One row of a 023 file from the current row of `q`.
QList<QPair<QString, QString>> fileRow(const File023 &file, const TOracleDataSet &q)
{
    // Builds (name, value) pairs in the file's field order, as appendRow receives them.
    QList<QPair<QString, QString>> row;
    for (const Field023 &f : file.fields) {
        const QString name = QLatin1String(f.name);
        QString v;
        // DATUMIPL comes from the to_char column DATIPL of the statement, not from the date
        // column, and is turned into the file's form by datumVDatoteko.
        if (name == QLatin1String("DATUMIPL"))
            v = datumVDatoteko(q.FieldAsString(QStringLiteral("DATIPL")));
        else if (name == QLatin1String("DATUMCRE"))
            // The link statements give DATUMCRE twice (the column and its to_char text): either
            // is the same stamp in the file.
            v = datumVDatoteko(q.FieldAsString(name));
        else if (f.integer)
            v = q.FieldIsNull(name) ? QString() : QString::number(q.FieldAsInteger(name));
        else
            v = q.FieldAsString(name);
        row << qMakePair(name, v);
    }
    return row;
}

// ---- Refresh --------------------------------------------------------------------------------

// What a 023 lookup gives when the target has no row of the code.
constexpr qint64 Missing = -1;

// Opens the three files without emptying them, each checked before its first row.
bool odpriDatotekeGrup023(TransferContext &ctx, std::array<dbf::TXBase, 3> &files, const QString &dir, QString *error)
{
    // Stops at the first file that fails, so later files are not opened.
    for (std::size_t i = 0; i < files023().size(); ++i) {
        const File023 &f = files023()[i];
        // A file that cannot be opened names its full path in the message.
        if (!OpenTransferDBF(ctx, files[i], QLatin1String(f.name), QString(), dir)) {
            *error = QStringLiteral("GRUPE023: datoteke ") + transferFilePath(dir, QLatin1String(f.name))
                     + QStringLiteral(" ni mogoče odpreti; nič ni osveženo.");
            return false;
        }
        // checkFields gives an empty text when every required field is there; otherwise its text
        // becomes the error as is.
        if (const QString why = checkFields(files[i], requiredFields(f)); !why.isEmpty()) {
            *error = why;
            return false;
        }
    }
    return true;
}

// A 023 row whose codes the target lacks is counted, never written to the memo: a box for each
// code (the HC or the service first, then the group) unless a PREPARE ran in the list. With
// `inUseField` only a link in use (the field "1") is worth a word; the others are counted
// without one.
MissingCodesReport boxesFor023(const QString &inUseField = QString())
{
    // The lambda keeps its own copy of `inUseField`, so the report outlives the call that made it.
    return [inUseField](StagedRefresh &run, dbf::TXBase &file, const StepDefinition &step, const QStringList &missing) {
        // With "STAT_011", a link whose status is "0" or empty is still an error of the table but
        // is counted through countQuietly and shows no box.
        if (!inUseField.isEmpty() && dbfText(file, inUseField) != QLatin1String("1")) {
            run.countQuietly(step.table, Counter::Errors);
            return;
        }
        // Counted before the PREPARE test, so a run after a PREPARE still counts the row.
        run.count(step.table, Counter::Errors);
        if (run.ctx().autoPrepare())
            return;
        for (const QString &line : missing)
            run.ctx().ui().showMessage(line, DialogKind::Information);
    };
}

// Builds a Bind::Key column: keyColumn("SIFRA023", 1) binds the key found by the step's second
// lookup, the group in both link steps.
BoundColumn keyColumn(const char *variable, int lookup)
{
    return {QLatin1String(variable), Bind::Key, lookup, {}, {}};
}

// The three steps, in the order of the files. The target stamps what it writes (sysdate and
// getUser); only USER_CRE of PO023GRP comes from the file.
QList<StepDefinition> makeSteps023()
{
    // emptyBindsNull is false in all three lookups, so an empty code is looked up like any other
    // code and, when absent, reported.
    const CodeLookup group{QStringLiteral("CODE_023"), QStringLiteral("select sifra023 from vrba.ka023grp where code_023=:code_023"),
                           QStringLiteral("NAPAKA : NE OBSTAJA GRUPA "), false};
    // Of HCs with one code the active one, as the groups refresh keeps it current (a
    // NULL-status duplicate would otherwise take the link).
    const CodeLookup hc{QStringLiteral("CODE_055"),
                        QStringLiteral("select sifra055 from vrba.ka055hc0 where code_055=:code_055 order by stat_055 desc nulls last"),
                        QStringLiteral("NAPAKA : NE OBSTAJA HC "), false};
    // The service code becomes the key SIFRA011 of KA011NHC.
    const CodeLookup service{QStringLiteral("CODE_011"), QStringLiteral("select sifra011 from vrba.ka011nhc where code_011=:code_011"),
                             QStringLiteral("NAPAKA : NE OBSTAJA STORITEV "), false};

    QList<StepDefinition> s;

    // The group step has no lookups: its row is found by the file's CODE_023 alone.
    StepDefinition grp;
    grp.file = QLatin1String(files023()[0].name);
    grp.table = QStringLiteral("KA023GRP");
    grp.label = QStringLiteral("GRUPE023");
    // An insert failure is labelled GRUPE in the error dialog; other failures of the step are
    // labelled GRUPE023.
    grp.insertLabel = QStringLiteral("GRUPE");
    grp.existence = QStringLiteral(
        "select grp.*,to_char(grp.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from vrba.ka023grp grp where code_023=:code_023");
    // Key -1 binds the field CODE_023 as a string to `:code_023`.
    grp.existenceBinds = {{QStringLiteral("code_023"), -1, QStringLiteral("CODE_023"), false}};
    // DESC_023, TYPE_023 and STAT_023 have no BoundColumn, so each is bound as the text of its
    // file field.
    grp.update = {QStringLiteral("update vrba.ka023grp set "), QStringLiteral("  DESC_023=:DESC_023, TYPE_023=:TYPE_023, STAT_023=:STAT_023,"),
                  QStringLiteral("  DATUMIPL=sysdate, USER_IPL=vrba.pckLogParam.getUser "), QStringLiteral(" WHERE SIFRA023=:SIFRA023")};
    // The new key comes from getSequence, so the file's SIFRA023 is not written on insert.
    grp.insert = {QStringLiteral("insert into vrba.ka023grp"), QStringLiteral(" (SIFRA023, DESC_023, CODE_023, STAT_023, TYPE_023,DATUMCRE,USER_CRE)"),
                  QStringLiteral("  values"),
                  QStringLiteral(" (vrba.getSequence('KA023GRP'),:DESC_023,:CODE_023,:STAT_023, :TYPE_023,sysdate,vrba.pckLogParam.getUser"),
                  QStringLiteral(")")};
    // `:SIFRA023` of the update takes the found row's SIFRA023, not the file's.
    grp.rowKey = QStringLiteral("SIFRA023");
    grp.change = ChangeTest::Later;
    s << grp;

    StepDefinition hcLinks;
    hcLinks.file = QLatin1String(files023()[1].name);
    hcLinks.table = QStringLiteral("PO011HC0");
    hcLinks.label = hcLinks.table;
    // Index 0 is the HC key and index 1 the group key. existenceBinds and columns refer to these
    // indices, and the missing-code lines follow this order.
    hcLinks.lookups = {hc, group};
    hcLinks.existence = QStringLiteral(
        "select po.*,to_char(po.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl  from vrba.po011hc0 po where po.sifra023=:sifra023 "
        "and po.sifra055=:SIFRA055");
    // sifra023 is bound from lookup 1 (the group) and SIFRA055 from lookup 0 (the HC).
    hcLinks.existenceBinds = {{QStringLiteral("sifra023"), 1, {}, false}, {QStringLiteral("SIFRA055"), 0, {}, false}};
    hcLinks.update = {QStringLiteral("update vrba.po011hc0 set "),
                      QStringLiteral("  ORDIN011=:ORDIN011, CARD_011=:CARD_011,INF__011=:INF__011,STAT_011=:STAT_011"),
                      QStringLiteral(" WHERE IDPO_011=:IDPO_011")};
    hcLinks.insert = {QStringLiteral("insert into vrba.po011hc0"),
                      QStringLiteral(" (IDPO_011, SIFRA023, SIFRA055, ORDIN011, CARD_011, INF__011, STAT_011, DATUMCRE,USER_CRE)"),
                      QStringLiteral("  values"),
                      QStringLiteral(" (vrba.getSequence('PO011HC0'),:SIFRA023,:SIFRA055,:ORDIN011,:CARD_011,:INF__011,:STAT_011,sysdate,vrba.pckLogParam.getUser)")};
    // The update finds the link by the IDPO_011 of the found row.
    hcLinks.rowKey = QStringLiteral("IDPO_011");
    hcLinks.change = ChangeTest::Later;
    // Numeric fields are read right-aligned: the integer binding trims them.
    hcLinks.columns = {keyColumn("SIFRA023", 1), keyColumn("SIFRA055", 0), {QStringLiteral("ORDIN011"), Bind::Integer, -1, {}, {}},
                       {QStringLiteral("CARD_011"), Bind::Integer, -1, {}, {}}};
    // A link with a missing code shows its boxes only when its STAT_011 is "1".
    hcLinks.reportMissing = boxesFor023(QStringLiteral("STAT_011"));
    s << hcLinks;

    StepDefinition serviceLinks;
    serviceLinks.file = QLatin1String(files023()[2].name);
    serviceLinks.table = QStringLiteral("PO023GRP");
    serviceLinks.label = serviceLinks.table;
    // The same indices as the HC links: 0 is the service key and 1 the group key.
    serviceLinks.lookups = {service, group};
    serviceLinks.existence = QStringLiteral(
        "select po.*,to_char(po.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl  from vrba.po023grp po where po.sifra023=:sifra023 "
        "and po.sifra011=:SIFRA011");
    serviceLinks.existenceBinds = {{QStringLiteral("sifra023"), 1, {}, false}, {QStringLiteral("SIFRA011"), 0, {}, false}};
    // Only the status of an existing service link is ever updated.
    serviceLinks.update = {QStringLiteral("update vrba.po023grp set "), QStringLiteral("  STAT_023=:STAT_023"),
                           QStringLiteral(" WHERE IDPO_023=:IDPO_023")};
    // The creator travels with the link: the only stamp the target does not set.
    serviceLinks.insert = {QStringLiteral("insert into vrba.po023grp"), QStringLiteral(" (IDPO_023, SIFRA023, SIFRA011, STAT_023, DATUMCRE,USER_CRE)"),
                           QStringLiteral("  values"),
                           QStringLiteral(" (vrba.getSequence('PO023GRP'),:SIFRA023,:SIFRA011,:STAT_023,sysdate,:USER_CRE)")};
    serviceLinks.rowKey = QStringLiteral("IDPO_023");
    serviceLinks.change = ChangeTest::Later;
    // SIFRA023 and SIFRA011 are bound from the keys; STAT_023 and USER_CRE are bound as field
    // text.
    serviceLinks.columns = {keyColumn("SIFRA023", 1), keyColumn("SIFRA011", 0)};
    // Without an in-use field, every service link with a missing code shows its boxes.
    serviceLinks.reportMissing = boxesFor023();
    s << serviceLinks;

    return s;
}

// Built on the first call and kept for later runs; each GroupStepRunner receives one of these
// definitions by reference.
const QList<StepDefinition> &steps023()
{
    static const QList<StepDefinition> steps = makeSteps023();
    return steps;
}

// One line per table under a header and a dashed rule. The label texts carry trailing spaces to
// line up the tab-separated columns.
QString summary023(const StagedRefresh &run)
{
    QStringList lines{QStringLiteral("tabela\t             vseh\tnovih\tpopr\tnapak"), QString(94, QLatin1Char('-'))};
    // The order of the summary, not of the steps.
    const std::array<std::pair<const char *, const char *>, 3> rows{
        {{"KA023GRP      ", "KA023GRP"}, {"PO023GRP ", "PO023GRP"}, {"PO011HC0 ", "PO011HC0"}}};
    for (const auto &[label, table] : rows) {
        const QString t = QLatin1String(table);
        lines << QLatin1String(label) + QLatin1Char('\t') + run.counterOrZero(t, Counter::Read) + QLatin1Char('\t')
                     + run.counterOrZero(t, Counter::New) + QLatin1Char('\t') + run.counterOrZero(t, Counter::Changed)
                     + QLatin1Char('\t') + run.counterText(t, Counter::Errors);
    }
    return summaryText(lines);
}

}  // namespace

// The names in the files' order: xgk23grp, xgp11hc0, xgp23grp.
QStringList group023FileNames()
{
    QStringList l;
    for (const File023 &f : files023())
        l << QLatin1String(f.name);
    return l;
}

TransferResult pripraviGrupe023(TransferContext &ctx, const GrupeStrani &page)
{
    TransferResult r;
    const QString dir = normalizirajMapo(ctx.transferDir());
    r.folder = dir;
    const PreparationStage stage(ctx, QStringLiteral("GRUPE023"));

    // The list that every preparation statement binds comes from the page's 023 field.
    const QString seznam = preberiSeznam023(page.meGrupInit023);
    PreparedFiles files(ctx);
    const QString unchanged = QStringLiteral("; datoteke grup 023 so ostale nespremenjene.");
    // No long texts travel with these files: the store stays as it is. The closing message is
    // also shown in an unattended run.
    PreparationRun end(ctx, r,
                       {.family = QStringLiteral("GRUPE023"),
                        .unchanged = unchanged,
                        .unchangedAfterError = unchanged,
                        .closingMessage = QStringLiteral("KONČANA PRIPRAVA GRUP 023!"),
                        .closingUnattended = true},
                       [&] { files.abandon(); }, [&](QString *error) { return files.commit(dir, error, false); });
    // `tables` holds what files.add returned, by the files' index; `written` counts the rows
    // appended to each file.
    std::array<dbf::TXBase *, 3> tables{};
    std::array<qint64, 3> written{};
    QString why;
    try {
        ColumnWidths widths(ctx);
        for (std::size_t i = 0; i < files023().size(); ++i) {
            const File023 &f = files023()[i];
            const QString pot = transferFilePath(dir, QLatin1String(f.name));
            // A file already in the folder is kept and only its fields are checked; a missing one
            // is created first.
            if (!QFileInfo(pot).isFile()) {
                QList<tipDBFStruktura> fields;
                // A width that cannot be found refuses the preparation, naming the file's path.
                if (!fieldsOf(widths, f, fields, &why))
                    return end.refused(pot + QStringLiteral(": ") + why);
                if (const QString e = createDbfFile(pot, fields); !e.isEmpty())
                    return end.failed(QStringLiteral("Neuspešno kreiranje tabele:") + pot + QStringLiteral("\r\n") + e);
            }
            tables[i] = files.add(pot, &why);
            // A null from add refuses with the text add left in `why`; a field check failure
            // refuses with the check's text.
            if (!tables[i] || !(why = checkFields(*tables[i], requiredFields(f))).isEmpty())
                return end.refused(why);
        }

        TOracleDataSet quDyn(&ctx.session());
        quDyn.SetReadOnly(true);
        for (std::size_t i = 0; i < files023().size(); ++i) {
            const File023 &f = files023()[i];
            // One dataset serves all three statements, so each one closes it and clears its text
            // first.
            quDyn.Close();
            quDyn.SQL().clear();
            // The statement text passes through ctx.substitute before it is set.
            quDyn.SQL() << ctx.substitute(QLatin1String(preparationStatements()[i]));
            // The list is bound as a string variable, never pasted into the text.
            quDyn.BindVariable(QStringLiteral("seznam"), otString, seznam);
            quDyn.Open();
            while (!quDyn.Eof()) {
                // Cancelling is checked before each row, and ends the preparation through
                // end.stopped.
                if (ctx.cancelRequested())
                    return end.stopped();
                // `r.read` counts every selected row, whether or not it reaches the file.
                ++r.read;
                try {
                    PreparedFiles::appendRow(*tables[i], fileRow(f, quDyn));
                    ++written[i];
                } catch (const RowError &e) {
                    ++r.errors;
                    ctx.ui().showMessage(QLatin1String(f.name) + QStringLiteral(": vrstica ") + quDyn.FieldAsString(QStringLiteral("CODE_023"))
                                             + QStringLiteral(" ni pripravljena: ") + e.message(),
                                         DialogKind::Error);
                }
                ctx.progress().progress(r.read, -1);
                quDyn.Next();
            }
            quDyn.Close();
        }
    } catch (const EOracleError &e) {
        return end.databaseError(e.Message());
    }
    // Reached only when all three files are written. Each file's Prepared counter gets its own
    // count, and `r.newRows` gets their sum.
    for (std::size_t i = 0; i < files023().size(); ++i) {
        r.newRows += written[i];
        ctx.progress().counter(QLatin1String(files023()[i].name), Counter::Prepared, written[i]);
    }
    return end.commit();
}

TransferResult osveziGrupe023(TransferContext &ctx, const TransferRequest &request)
{
    TransferResult r;
    // As the page's button does first: the stamps the statements write come from getUser.
    ctx.initLogParameters();
    ctx.startClock();
    // A path given with the request is normalized first; otherwise the context's transfer folder
    // is used as it is.
    const QString dir = request.path.isEmpty() ? ctx.transferDir() : normalizirajMapo(request.path);

    std::array<dbf::TXBase, 3> files;
    QString why;
    // When a file cannot be opened or lacks a field, the refresh does not run and no StagedRefresh
    // is made.
    if (!odpriDatotekeGrup023(ctx, files, dir, &why)) {
        r.ran = false;
        r.message = why;
        return r;
    }
    StagedRefresh run(ctx);
    const QList<StepDefinition> &steps = steps023();
    QString failedTable;
    try {
        // `failedTable` names the running step, so that a database error is counted against its
        // table; an error in step 1, for example, is counted under PO011HC0.
        for (std::size_t i = 0; i < files.size(); ++i) {
            failedTable = steps.at(qsizetype(i)).table;
            GroupStepRunner(run, files[i], steps.at(qsizetype(i)), Missing).run();
        }
        // Cleared before the commit, so a failing commit is counted under PO023GRP.
        failedTable.clear();
        // One commit after all three steps, besides the commits of the single writes.
        ctx.session().Commit();
    } catch (const EOracleError &e) {
        // A statement outside the writes failed (a lookup, the connection): this run stops
        // here, and its summary and log still say what it did.
        const QString table = failedTable.isEmpty() ? QStringLiteral("PO023GRP") : failedTable;
        // The error is counted and written as a line of the run, and the run stops. The summary
        // and log below still show what was done before it.
        run.count(table, Counter::Errors);
        run.message(table + QLatin1Char(':') + e.Message());
        run.stop();
        r.stopped = true;
        r.stopReason = e.Message();
    }
    // The files are closed on both paths, after a finished run and after a stop.
    for (dbf::TXBase &t : files)
        if (t.Active())
            t.Close();

    // Taken before the summary is written; when the run has lines, the result window is shown in
    // place of the closing box.
    const bool lines = !run.messages().isEmpty();
    const QString summary = summary023(run);
    run.writeSummaryFile(QStringLiteral("napGrupe023.txt"), summary);
    run.logSummary(QStringLiteral(" REFRESH GRUPE023 : "), summary);

    // The totals are summed over the three steps' tables.
    for (const StepDefinition &step : steps) {
        r.read += run.counterValue(step.table, Counter::Read);
        r.newRows += run.counterValue(step.table, Counter::New);
        r.changedRows += run.counterValue(step.table, Counter::Changed);
    }
    r.errors = run.errors();
    // A stop not caused by a database error came from a signal or from a No answer to an error
    // question; the stop reason says which.
    if (!r.stopped && !run.goingOn()) {
        r.stopped = true;
        r.stopReason = run.stoppedBySignal() ? QStringLiteral("signal %1").arg(ctx.stopSignal())
                                             : QStringLiteral("odgovor Ne na vprašanje o napaki");
    }

    // An unattended run shows nothing. Otherwise the summary file is shown when there are lines,
    // and the closing box is shown only outside an automatic PREPARE.
    if (!ctx.unattended()) {
        if (lines)
            ctx.ui().pokaziRezultat(run.summaryPath());
        else if (!ctx.autoPrepare())
            ctx.ui().showMessage(QStringLiteral("KONEC osveževanja GRUP !"), DialogKind::Information);
    }
    return r;
}

}  // namespace zvt::groups
