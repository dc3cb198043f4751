/*
 * Drives the run that every refresh family shares and gives the families helpers for counters,
 * results and commits. run() opens the result file, calls the family's open(), then loops over
 * mainFile() calling refreshRow() for each record. It then commits, puts the result file in place,
 * answers the user, writes the log and journal, and reports the totals. Per-table counters live in
 * m_counters. m_status starts at "N" and becomes "D" on any error or early stop. m_rowsInBatch
 * tracks rows since the last commit for commitRow() and rollbackRow().
 */
#include "transfer/RefreshRun.h"

#include "transfer/TransferContext.h"
#include "transfer/TransferDbf.h"

#include "formats/DateText.h"
#include "oracle/OracleSession.h"
#include "runtime/RunUi.h"

#include <QDate>

#include <algorithm>
#include <stdexcept>

namespace zvt::transfer {

RefreshRun::RefreshRun(TransferContext &ctx, bool checkOnly) : m_ctx(ctx), m_checkOnly(checkOnly) {}

RefreshRun::~RefreshRun() = default;

qint64 RefreshRun::count(const QString &table, Counter role)
{
    // The progress display and the counted() hook both receive the new value.
    const qint64 v = ++m_counters[table][size_t(role)];  // a new table's counters start at 0
    m_ctx.progress().counter(table, role, v);
    counted(table, role, v);
    return v;
}

qint64 RefreshRun::counterValue(const QString &table, Counter role) const
{
    const auto it = m_counters.constFind(table);
    // A table that never counted reads as 0.
    return it == m_counters.constEnd() ? 0 : (*it)[size_t(role)];
}

QString RefreshRun::counterText(const QString &table, Counter role) const
{
    const auto it = m_counters.constFind(table);
    // A zero counter shows as empty text, so the page and the log show nothing rather than "0".
    return it == m_counters.constEnd() || (*it)[size_t(role)] == 0 ? QString() : QString::number((*it)[size_t(role)]);
}

bool RefreshRun::goingOn() const
{
    return m_goOn && !m_ctx.cancelRequested();
}

QStringList RefreshRun::sub(const QStringList &lines) const
{
    return m_ctx.substituted(lines);
}

void RefreshRun::resultLine(const QString &line)
{
    m_result.addLine(line);
}

QString RefreshRun::rowName() const
{
    // The const_cast is needed because mainFile() is a non-const virtual.
    return QStringLiteral("zapis %1").arg(const_cast<RefreshRun *>(this)->mainFile().Recno());
}

void RefreshRun::statementFailed(const QString &table, const QString &text)
{
    count(table, Counter::Errors);
    m_status = QStringLiteral("D");
    if (!m_ctx.unattended()) {
        if (!m_ctx.ui().askYesNo(text + QStringLiteral("\r\n\r\nNADALJEVANJE?"), DialogKind::Error))
            m_goOn = false;
    } else {
        m_ctx.ui().showMessage(table + QStringLiteral(": ") + text, DialogKind::Error);
    }
}

namespace {
// The savepoint that closes each row of a batch.
const QString kRowSavepoint = QStringLiteral("ZVT_ROW");
}  // namespace

void RefreshRun::commitRow()
{
    // With commitEvery 3, rows 1 and 2 each end in a savepoint and row 3 commits, resetting the
    // count. With 1 or less, every row commits at once.
    if (m_commitEvery <= 1 || ++m_rowsInBatch >= m_commitEvery) {
        commitNow();
        return;
    }
    m_ctx.session().Savepoint(kRowSavepoint);
}

void RefreshRun::rollbackRow()
{
    // With no row done since the last commit there is no savepoint of this batch, so the whole
    // transaction is rolled back.
    if (m_commitEvery > 1 && m_rowsInBatch > 0)
        m_ctx.session().RollbackToSavepoint(kRowSavepoint);
    else
        m_ctx.session().Rollback();
}

void RefreshRun::commitNow()
{
    m_ctx.session().Commit();
    m_rowsInBatch = 0;
}

QString RefreshRun::logLine(bool first, const QString &tail) const
{
    if (first)
        return formats::logDate(QDate::currentDate()) + QStringLiteral("  REFRESH:") + QLatin1Char(' ') + m_ctx.user() + tail;
    // The 21 blanks line further lines up under the user of the first.
    return QString(21, QLatin1Char(' ')) + m_ctx.user() + tail;
}

TransferResult RefreshRun::run()
{
    TransferResult r;
    m_ctx.startClock();

    // The result file first: a refresh that could not leave its result touches nothing.
    const QString name = resultName();
    // The result file opens before open(), so a result that cannot be written stops the refresh
    // before any family file or statement is touched.
    if (!name.isEmpty()) {
        QString why;
        if (!m_result.open(resultDir().isEmpty() ? m_ctx.transferDir() : resultDir(), name, &why)) {
            // Nothing is touched; the error ends the list, as any result file that cannot be
            // written does.
            throw std::runtime_error((label() + QStringLiteral(": ") + why + QStringLiteral("; osveževanje ni izvedeno.")).toStdString());
        }
        m_result.addLine(resultTitle());
    }

    QString why;
    if (!open(why)) {
        r.ran = false;
        r.message = why;
        return r;
    }

    dbf::TXBase &file = mainFile();
    const qint64 total = file.RecordCount();
    const QString table = totalsTable();
    qint64 read = 0;
    // A setting of zero or below is treated as 1, meaning a commit after every row.
    m_commitEvery = std::max(1, m_ctx.commitEvery());
    m_rowsInBatch = 0;
    try {
        while (goingOn() && !file.Eof()) {
            read = count(table, Counter::Read);
            // Progress shows on rows 1, 101, 201 and so on, plus once after the loop.
            if (read % 100 == 1)
                m_ctx.progress().progress(read, total);
            try {
                refreshRow();
            } catch (const RowError &e) {
                rowAbandoned();
                statementFailed(table, QStringLiteral("NAPAKA \r\n") + rowName() + QStringLiteral("\r\n\r\n") + e.message());
            }
            file.GotoNext();
        }
    } catch (...) {
        // An error that ends the run keeps the rows of the batch that were done: the row it
        // broke off is undone, the others are committed as they would have been one by one.
        if (m_rowsInBatch > 0) {
            try {
                rollbackRow();
                commitNow();
            } catch (...) {
                // The first error is the one to report.
            }
        }
        throw;
    }
    // A No answer and a cancel both count as stopped. Either way the rows done so far are
    // committed below.
    r.stopped = !m_goOn || m_ctx.cancelRequested();
    if (r.stopped) {
        if (m_ctx.stopSignal() != 0)
            r.stopReason = QStringLiteral("signal %1").arg(m_ctx.stopSignal());
        else if (!m_goOn)
            r.stopReason = QStringLiteral("odgovor Ne na vprašanje NADALJEVANJE?");
        else
            r.stopReason = QStringLiteral("Prekini");
        // A refresh that did not reach its last row is no clean run for the replication.
        m_status = QStringLiteral("D");
    }

    commitNow();
    m_ctx.progress().progress(read, total);

    qint64 errors = 0, untranslated = 0;
    // Errors and untranslated rows are summed over every table. Read, new and changed come only
    // from the totals table.
    for (const TableCounters &c : std::as_const(m_counters)) {
        errors += c[size_t(Counter::Errors)];
        untranslated += c[size_t(Counter::Untranslated)];
    }
    if (errors > 0)
        m_status = QStringLiteral("D");

    // The result file is put in place only after the database commit, and its failure ends the run
    // with an exception.
    if (!name.isEmpty()) {
        QString failure;
        if (!m_result.commit(&failure))
            throw std::runtime_error(failure.toStdString());
    }
    if (!m_ctx.unattended()) {
        if (errors > 0 && !errorMessage().isEmpty())
            m_ctx.ui().showMessage(errorMessage(), DialogKind::Error);
        // When something changed and a result file exists, the user is asked whether to see it.
        // Otherwise the closing message is shown.
        if ((m_changesSeen || m_result.linesAfterTitle() > 0) && !name.isEmpty()) {
            if (m_ctx.ui().askYesNo(endQuestion(), DialogKind::Information))
                m_ctx.ui().pokaziRezultat(m_result.path());
        } else if (!closingMessage().isEmpty()) {
            m_ctx.ui().showMessage(closingMessage(), DialogKind::Information);
        }
    }

    // A log that cannot be appended does not stop the run; the run is only marked unclean.
    if (!m_ctx.appendLogLines(logLines()))
        m_ctx.markUnclean();
    if (!journalKind().isEmpty())
        m_ctx.writeJournalRow(journalKind(), m_status);

    r.read = counterValue(table, Counter::Read);
    r.newRows = counterValue(table, Counter::New);
    r.changedRows = counterValue(table, Counter::Changed);
    r.errors = errors;
    r.untranslated = untranslated;
    return r;
}

}  // namespace zvt::transfer
