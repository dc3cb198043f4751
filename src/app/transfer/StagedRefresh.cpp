/*
 * Keeps a staged refresh's counters in one hash keyed by table and role, and runs each write with
 * its own commit or rollback. It collects memo lines and finally writes the memo and summary to a
 * result file and the log. count() also shows the new value through the context's progress, while
 * countQuietly() does not. goingOn() combines the flag cleared by a "No" answer or stop() with the
 * context's stop signal, so either one ends every later row.
 */
#include "transfer/StagedRefresh.h"

#include "transfer/TransferContext.h"

#include "formats/DateText.h"
#include "oracle/OracleQuery.h"
#include "oracle/OracleSession.h"
#include "runtime/RunLog.h"
#include "runtime/RunUi.h"

#include <QDate>

namespace zvt::transfer {

StagedRefresh::StagedRefresh(TransferContext &ctx) : m_ctx(ctx) {}

bool StagedRefresh::goingOn() const
{
    return m_goOn && m_ctx.stopSignal() == 0;
}

bool StagedRefresh::stoppedBySignal() const
{
    return m_ctx.stopSignal() != 0;
}

QString StagedRefresh::key(const QString &table, Counter role) const
{
    // The 0x1f separator keeps table and role apart. Table "T" with a role whose number is 2 gives
    // "T\x1f2", and errors() matches keys by this suffix.
    return table + QLatin1Char('\x1f') + QString::number(int(role));
}

qint64 StagedRefresh::count(const QString &table, Counter role)
{
    // operator[] inserts 0 for a new key, so the first count gives 1.
    const qint64 v = ++m_counters[key(table, role)];
    m_ctx.progress().counter(table, role, v);
    return v;
}

qint64 StagedRefresh::countQuietly(const QString &table, Counter role)
{
    return ++m_counters[key(table, role)];
}

qint64 StagedRefresh::counterValue(const QString &table, Counter role) const
{
    return m_counters.value(key(table, role), 0);
}

QString StagedRefresh::counterText(const QString &table, Counter role) const
{
    const auto it = m_counters.constFind(key(table, role));
    // constFind tells a counter that never counted (empty text) from one that is zero.
    return it == m_counters.constEnd() ? QString() : QString::number(it.value());
}

QString StagedRefresh::counterOrZero(const QString &table, Counter role) const
{
    return QString::number(counterValue(table, role));
}

qint64 StagedRefresh::errors() const
{
    qint64 n = 0;
    // Sums every key that ends with the Errors suffix. "A" with 2 errors and "B" with 1 give 3.
    for (auto it = m_counters.constBegin(); it != m_counters.constEnd(); ++it)
        if (it.key().endsWith(QLatin1Char('\x1f') + QString::number(int(Counter::Errors))))
            n += it.value();
    return n;
}

bool StagedRefresh::izvediInPotrdi(TOracleQuery &q, const QString &label, const QString &table, bool mustChangeRow)
{
    try {
        q.Execute();
        // An unchanged row is raised as EOracleError so it takes the same rollback, count and
        // question path as a database error.
        if (mustChangeRow && q.RowsProcessed() == 0)
            throw EOracleError(QStringLiteral("vrstica ni bila najdena; nič ni popravljeno"));
        m_ctx.session().Commit();
        return true;
    } catch (const EOracleError &e) {
        // Everything before this statement is committed: the rollback undoes this one alone.
        try {
            // A failing rollback is ignored so the original error is the one reported.
            m_ctx.session().Rollback();
        } catch (const EOracleError &) {
        }
        count(table, Counter::Errors);
        const QString text = label + QLatin1Char(':') + e.Message();
        if (!m_ctx.ui().askYesNo(text, DialogKind::Warning))
            m_goOn = false;
        // The line reaches the memo whichever answer was given.
        m_memo << text;
        return false;
    }
}

bool StagedRefresh::writeSummaryFile(const QString &name, const QString &summary, const QStringList &after)
{
    // The memo's lines come first, then the summary, then the closing pass's lines.
    QStringList lines = m_memo;
    lines << summary << after;
    QString why;
    // Set before writing, so summaryPath names the file even when writing fails.
    m_summaryPath = potRezultata(m_ctx.transferDir(), name);
    if (!zapisiRezultat(m_ctx.transferDir(), name, lines, &why)) {
        m_ctx.ui().showMessage(QStringLiteral("Napaka pri pisanju v LOG datoteko") +
                                   (why.isEmpty() ? QString() : QStringLiteral("\r\n") + why),
                               DialogKind::Error);
        m_ctx.markUnclean();
        return false;
    }
    return true;
}

void StagedRefresh::logSummary(const QString &head, const QString &summary, const QStringList &after)
{
    // Date, head and summary form one entry, while each line of `after` is an entry of its own.
    if (!m_ctx.appendLogLines(QStringList{formats::logDate(QDate::currentDate()) + head + summary} + after))
        m_ctx.markUnclean();
}

QString summaryText(const QStringList &lines)
{
    // {"a","b"} gives CR LF, 16 blanks, "a", CR LF, 16 blanks, "b", CR LF. An empty list gives CR
    // LF alone.
    QString s = QStringLiteral("\r\n");
    const QString indent(16, QLatin1Char(' '));
    for (const QString &l : lines)
        s += indent + l + QStringLiteral("\r\n");
    return s;
}

}  // namespace zvt::transfer
