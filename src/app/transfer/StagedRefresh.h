// A refresh in stages that reports through a messages memo and a summary table instead of a
// result file: each stage walks one transfer file into one table, counts all, new, changed and
// failed rows, and executes every write on its own, committed at once. An error of a write is
// counted, asked about (Yes goes on, No stops this stage and every later one) and kept as a
// memo line; a row with a code the target lacks is counted and named in the memo.
//
// The memo's lines, with the family's summary after them, end up in a summary file in
// "rezultati" below the transfer directory (replaced whole), and the summary goes to the log.
// Counters reach the page through TransferProgress under the stage's table name; a counter
// that never counted stays empty.
#pragma once

#include "transfer/TransferProgress.h"

#include <QHash>
#include <QString>
#include <QStringList>

class TOracleQuery;

namespace zvt::transfer {

class TransferContext;

class StagedRefresh {
public:
    explicit StagedRefresh(TransferContext &ctx);

    TransferContext &ctx() { return m_ctx; }

    // False once "No" was answered to an error, or a signal asked the run to stop; every stage
    // tests it before each row.
    bool goingOn() const;
    // True when a signal (not an answer) stopped the run.
    bool stoppedBySignal() const;
    // Stops every later row and stage.
    void stop() { m_goOn = false; }

    // Adds one to counter `role` of stage `table` and shows it; gives the new value.
    qint64 count(const QString &table, Counter role);
    // The same without showing it: the page shows the figure with the next count that shows.
    qint64 countQuietly(const QString &table, Counter role);
    qint64 counterValue(const QString &table, Counter role) const;
    // As the page shows it: empty when the counter never counted.
    QString counterText(const QString &table, Counter role) const;
    // The same with an empty counter written as "0".
    QString counterOrZero(const QString &table, Counter role) const;
    // Sum of every stage's errors.
    qint64 errors() const;

    // Executes `q` and commits. On an error the statement's own effect is undone and the error
    // is counted under `table`, asked about as `label` ":" message (a warning with Yes and No;
    // unattended runs take Yes) and added as the same line to the memo; false is returned.
    // With `mustChangeRow` a statement that changed no row is such an error too (an update
    // whose row went away).
    bool izvediInPotrdi(TOracleQuery &q, const QString &label, const QString &table, bool mustChangeRow = false);

    // A memo line (a missing code, an error).
    void message(const QString &line) { m_memo << line; }
    const QStringList &messages() const { return m_memo; }

    // Writes the memo's lines and then `summary` to `name` in "rezultati" below the transfer
    // directory (Windows-1250, CR LF), replacing the file whole. On failure shows "Napaka pri
    // pisanju v LOG datoteko" with the reason and gives false; the run goes on.
    // Lines of `after` (what a closing pass did) follow the summary.
    bool writeSummaryFile(const QString &name, const QString &summary, const QStringList &after = {});
    // The summary file's path (empty before writeSummaryFile).
    const QString &summaryPath() const { return m_summaryPath; }
    // Appends the log entry: today's date, `head` (" REFRESH PALETE : ") and the summary, one
    // log line per line of it. A failure marks the run unclean.
    // Lines of `after` follow as log lines of their own.
    void logSummary(const QString &head, const QString &summary, const QStringList &after = {});

private:
    QString key(const QString &table, Counter role) const;

    TransferContext &m_ctx;
    bool m_goOn = true;
    QHash<QString, qint64> m_counters;
    QStringList m_memo;
    QString m_summaryPath;
};

// The summary text of a staged refresh: CR LF, then every line of `lines` after 16 blanks and
// followed by CR LF.
QString summaryText(const QStringList &lines);

}  // namespace zvt::transfer
