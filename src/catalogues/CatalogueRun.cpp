/*
 * Provides the layer that every catalogue family shares over `RefreshRun`. `ShapedUi` lets
 * `failed` choose the kind of the next dialog, or silence it, and then reset. `pageTexts` sends
 * each counter figure to a text on the family's page. `CatalogueRun` takes its labels, questions
 * and log lines from `CatalogueTexts`, resolves directories from page path fields, and walks the
 * master rows one by one. It calls `afterMasters` once, after the last row or when there are no
 * rows.
 */
#include "catalogues/CatalogueRun.h"

#include "transfer/TransferDbf.h"
#include "transfer/TransferProgress.h"

#include "runtime/Paths.h"

#include <QFileInfo>

namespace zvt::catalogues {

using namespace transfer;

void initLogParameters(TransferContext &ctx)
{
    ctx.initLogParameters();
}

void ShapedUi::showMessage(const QString &text, DialogKind kind)
{
    // Quiet has effect only together with a shaped kind; such a message is then dropped.
    if (m_kind && m_quiet)
        return;
    m_inner.showMessage(text, m_kind.value_or(kind));
}

bool ShapedUi::askYesNo(const QString &text, DialogKind kind)
{
    // A silenced question counts as "yes", so a quiet family's errors never stop the run.
    if (m_kind && m_quiet)
        return true;
    return m_inner.askYesNo(text, m_kind.value_or(kind));
}

// `CatalogueContextHolder` is the first base, so `shaped` is built before `RefreshRun` receives
// it.
CatalogueRun::CatalogueRun(TransferContext &ctx, bool checkOnly, CatalogueTexts texts, Counters counters)
    : CatalogueContextHolder(ctx), RefreshRun(shaped, checkOnly), m_texts(std::move(texts)), m_counters(std::move(counters))
{
}

CatalogueRun::Counters CatalogueRun::pageTexts(QList<PageCounterTexts> rows)
{
    return [rows = std::move(rows)](const QString &table, Counter c, const QString &v) {
        // The last row is the fallback for a table that no row names; `rows` must not be empty.
        const PageCounterTexts *r = &rows.constLast();
        for (const PageCounterTexts &candidate : rows)
            if (candidate.table == table) {
                r = &candidate;
                break;
            }
        // A role that has no text on the page, such as Changed when the page has no field for it,
        // is dropped.
        QString *text = c == Counter::Read      ? r->read
                        : c == Counter::New     ? r->added
                        : c == Counter::Changed ? r->changed
                        : c == Counter::Errors  ? r->errors
                                                : nullptr;
        if (text)
            *text = v;
    };
}

TransferResult CatalogueRun::execute()
{
    TransferResult r = run();
    // The skeleton shows the error message only to a user; some families report it anyway.
    if (r.ran && r.errors > 0 && ctx().unattended() && m_texts.errorMessageUnattended && !m_texts.errorMessage.isEmpty())
        ctx().ui().showMessage(m_texts.errorMessage, DialogKind::Error);
    return r;
}

QString CatalogueRun::pathDir(const QString &field) const
{
    const QString p = ctx().pathField(field);
    // An empty path field falls back to the transfer directory; any other path is normalised.
    return p.isEmpty() ? ctx().transferDir() : normalizirajMapo(p);
}

QString CatalogueRun::resultDir() const
{
    return pathDir(QStringLiteral("edPotSKS"));
}

QStringList CatalogueRun::logLines() const
{
    QStringList lines;
    bool first = true;
    for (const CatalogueTable &t : m_texts.tables) {
        // With label "  VRBA.KA000HED  INS:", 5 new, 2 changed and 0 errors, this gives "
        // VRBA.KA000HED  INS:5  UPD:2  ERR:0".
        QString tail = t.logLabel + counterText(t.table, Counter::New);
        if (t.updates)
            tail += QStringLiteral("  UPD:") + counterText(t.table, Counter::Changed);
        tail += QStringLiteral("  ERR:") + counterText(t.table, Counter::Errors);
        // `first` lets `logLine` treat the first table's line differently from the rest.
        lines << logLine(first, tail);
        first = false;
    }
    return lines;
}

QString CatalogueRun::endQuestion() const
{
    // The text chosen by check-only, then the current table, for example "...KA000HED.
    // PREGLED?" followed by CRLF.
    return (checkOnly() ? m_texts.checkEndText : m_texts.realEndText) + ctx().currentTable() + QStringLiteral(".       PREGLED?")
           + QStringLiteral("\r\n");
}

void CatalogueRun::counted(const QString &table, Counter role, qint64 value)
{
    // Without a counters callback the figures are still counted but not shown on the page.
    if (m_counters)
        m_counters(table, role, QString::number(value));
}

bool CatalogueRun::filesPresent(const QString &dir, const QStringList &names)
{
    for (const QString &name : names) {
        // The message shows the normalised path, while the existence check uses what `najdiPot`
        // resolves it to.
        const QString path = normalizirajMapo(dir) + name;
        if (!QFileInfo::exists(najdiPot(path))) {
            ctx().ui().showMessage(QStringLiteral("Datoteka ") + path + QStringLiteral(" ne obstaja"), DialogKind::Warning);
            return false;
        }
    }
    return true;
}

void CatalogueRun::failed(const QString &table, const QString &text, DialogKind kind, bool quiet)
{
    // The shaping covers only the dialog inside `statementFailed`; clearing it lets later messages
    // pass unchanged.
    shaped.shapedUi().shapeNext(kind, quiet);
    statementFailed(table, text);
    shaped.shapedUi().clear();
}

void CatalogueRun::showProgress(qint64 done)
{
    // The total is passed as -1.
    ctx().progress().progress(done, -1);
}

bool CatalogueRun::open(QString &message)
{
    if (!openFiles(message))
        return false;
    // A master file without rows: the loop does not start, what follows the masters still runs.
    if (mainFile().RecordCount() == 0)
        runAfterMasters();
    return true;
}

void CatalogueRun::runAfterMasters()
{
    // The guard keeps `afterMasters` to a single call, whether it is reached from `open` or from
    // the last row.
    if (m_afterDone)
        return;
    m_afterDone = true;
    afterMasters();
}

void CatalogueRun::refreshRow()
{
    try {
        refreshMaster();
    } catch (const RowError &e) {
        // The row is abandoned before its failure is counted against the totals table and shown as
        // a warning.
        rowAbandoned();
        failed(totalsTable(), QStringLiteral("NAPAKA \r\n") + rowName() + QStringLiteral("\r\n\r\n") + e.message(), DialogKind::Warning);
    }
    dbf::TXBase &file = mainFile();
    // A record number at or past the record count means the last master row is done.
    if (file.Recno() >= file.RecordCount())
        runAfterMasters();
}

}  // namespace zvt::catalogues
