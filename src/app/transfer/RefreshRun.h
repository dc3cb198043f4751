// The skeleton every refresh stands on.
//
// `run` owns the fixed steps: the run clock, the result file opened before the first row, the
// family's files and statements (`open`), the row loop over the main file with its progress,
// cancel test and per-row error policy, the final commit, the result file put in place, the
// log lines, the journal row and the closing question or message. A family gives what is its
// own: how its files are opened and checked, how one row is found, compared and written, and
// its texts. A row that cannot be read (RowError) or a statement that fails is counted and
// reported through `statementFailed`: with a user present the dialog asks "NADALJEVANJE?" and
// No stops before the next row; unattended, the error is reported and the run goes on.
//
// Commits: a family ends every written row with commitRow() and undoes a row that failed
// half-way with rollbackRow(). With commitEvery() at 1 (the default) these are the session's
// Commit and Rollback. With N above 1, rows are committed N at a time: each written row ends in
// a savepoint, so rollbackRow() undoes only the row since the last one; "Prekini", a "No" to
// "NADALJEVANJE?", a signal, the end of the table and an error that ends the run commit what is
// done. A family with a transaction of its own (a parameter, a deletion) calls commitNow().
#pragma once

#include "transfer/ResultFile.h"
#include "transfer/TransferProgress.h"
#include "transfer/TransferRegistry.h"

#include "dbf/XBase.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>

namespace zvt::transfer {

class TransferContext;

class RefreshRun {
public:
    RefreshRun(TransferContext &ctx, bool checkOnly);
    virtual ~RefreshRun();
    RefreshRun(const RefreshRun &) = delete;
    RefreshRun &operator=(const RefreshRun &) = delete;

    TransferResult run();

protected:
    // What the run is called in messages and on its page (a table, "SKS").
    virtual QString label() const = 0;
    // The result file's name in "rezultati" and its first line; no result file when the name
    // is empty. The result file is written below resultDir() (the transfer directory when
    // empty).
    virtual QString resultName() const = 0;
    virtual QString resultTitle() const = 0;
    virtual QString resultDir() const { return {}; }
    // Opens and checks the family's files and prepares its statements. False when the refresh
    // cannot run: `message` says why (empty when the reason was shown already).
    virtual bool open(QString &message) = 0;
    // The file whose records the row loop walks.
    virtual dbf::TXBase &mainFile() = 0;
    // Refreshes the current record of the main file (and whatever hangs on it). Throws RowError
    // for a value it cannot use; statement errors are reported through statementFailed.
    virtual void refreshRow() = 0;
    // After a RowError escaped refreshRow: close what the row left open.
    virtual void rowAbandoned() {}
    // Where a row that escaped with a RowError is named in the error report.
    virtual QString rowName() const;
    // The journal kind of the run; no journal row when empty.
    virtual QString journalKind() const = 0;
    // The log lines of the run (see logLine).
    virtual QStringList logLines() const = 0;
    // Asked at the end when changes were seen and a user is present; Yes shows the result file.
    virtual QString endQuestion() const = 0;
    // Shown at the end when no change was seen and a user is present.
    virtual QString closingMessage() const = 0;
    // Shown at the end when errors were counted (empty: nothing shown).
    virtual QString errorMessage() const { return {}; }
    // A counter changed (for a page that keeps the figures of its last run).
    virtual void counted(const QString &table, Counter role, qint64 value)
    {
        (void)table;
        (void)role;
        (void)value;
    }
    // The counter of a run's totals: what the result reports as read, new, changed, errors.
    virtual QString totalsTable() const { return label(); }

    // ---- What the skeleton offers a family ---------------------------------------------------
    TransferContext &ctx() { return m_ctx; }
    const TransferContext &ctx() const { return m_ctx; }
    bool checkOnly() const { return m_checkOnly; }
    // False once "No" was answered to "NADALJEVANJE?" or a cancel was requested.
    bool goingOn() const;
    // Adds one to counter `role` of `table` and shows it; gives the new value.
    qint64 count(const QString &table, Counter role);
    // A counter as the page and the log lines show it: empty when it never counted.
    QString counterText(const QString &table, Counter role) const;
    qint64 counterValue(const QString &table, Counter role) const;
    // A statement's lines through the schema substitution of the installation being refreshed.
    QStringList sub(const QStringList &lines) const;
    // A line of the result file.
    void resultLine(const QString &line);
    // A new or changed row was seen (also in check-only mode). A line written into the result
    // file after its title counts as such too.
    void noteChange() { m_changesSeen = true; }
    // A failed statement or unreadable row of `table`: counted, the journal status becomes "D",
    // and `text` is shown: with a user present as a question with "NADALJEVANJE?" appended (No
    // stops before the next row), unattended as a message prefixed with `table` and ": ".
    void statementFailed(const QString &table, const QString &text);
    // One log line: the date, "  REFRESH:", " ", the user and `tail` for the first line; 21
    // blanks, the user and `tail` for every further line.
    QString logLine(bool first, const QString &tail) const;
    // The path of the result file.
    QString resultPath() const { return m_result.path(); }
    // The current row's writes are done: committed now, or with the batch they join.
    void commitRow();
    // Undoes what the current row wrote since the row before it was done (or since the last
    // commit); earlier rows of the batch stay.
    void rollbackRow();
    // Commits everything written so far, the open batch with it: for a transaction of the
    // family's own that must not wait for the batch.
    void commitNow();

private:
    // The counters of one table, by role.
    using TableCounters = std::array<qint64, size_t(Counter::Prepared) + 1>;

    TransferContext &m_ctx;
    bool m_checkOnly;
    bool m_goOn = true;
    bool m_changesSeen = false;
    QString m_status = QStringLiteral("N");
    QHash<QString, TableCounters> m_counters;
    ResultFile m_result;
    int m_commitEvery = 1;
    int m_rowsInBatch = 0;  // rows done since the last commit
};

}  // namespace zvt::transfer
