// What a transfer may ask of the run that starts it.
//
// Run control implements this interface; transfers see nothing else of it. Every value that a
// transfer needs from the run comes through here, and everything a transfer leaves behind (log
// lines, a journal row, a cancel request) goes back through here, so that a family can be run
// by the program, by the desktop and by a test alike.
#pragma once

#include <QString>
#include <QStringList>

class TOracleSession;

namespace zvt {
class RunUi;
class LongTextStore;
}  // namespace zvt

namespace zvt::transfer {

class TransferProgress;

class TransferContext {
public:
    virtual ~TransferContext() = default;

    virtual TOracleSession &session() = 0;
    virtual RunUi &ui() = 0;
    virtual TransferProgress &progress() = 0;

    // The transfer directory, with its closing separator.
    virtual QString transferDir() const = 0;
    // A page that chooses a structure file makes its folder the transfer directory.
    virtual void setTransferDir(const QString &dir) = 0;
    // The user of the session, as the log lines and stamps name it.
    virtual QString user() const = 0;

    // The table of the last general transfer, which closing questions name.
    virtual QString currentTable() const = 0;
    virtual void setCurrentTable(const QString &table) = 0;
    // A page's check box and path field, as the settings, the pages and commands set them.
    virtual bool checkBox(const QString &name) const = 0;
    virtual QString pathField(const QString &name) const = 0;

    // An unattended run: no closing questions, errors reported and the run goes on.
    virtual bool unattended() const = 0;
    // "Prekini" was pressed, or a signal arrived; tested before each row.
    virtual bool cancelRequested() const = 0;
    // Asks the run to stop before its next row (a numbering that fails stops the transfer).
    virtual void requestCancel() = 0;
    // The signal that stopped the run, 0 when none did.
    virtual int stopSignal() const = 0;
    // How many written rows a refresh commits together (COMMIT_EVERY, ZVT_COMMIT_EVERY); 1, a
    // commit per row, unless the installation chose batches.
    virtual int commitEvery() const { return 1; }

    // A REPLIKACIJA command ran (or replication is set): preparations take only rows stamped
    // since the last clean refresh, and refreshes switch triggers.
    virtual bool replication() const = 0;
    // A PREPARE command ran in this list.
    virtual bool autoPrepare() const = 0;
    // The time of the last clean refresh of `kind` ("DD.MM.YYYY HH24:MI"), or "1.1.1900".
    virtual QString lastCleanRun(const QString &kind) const = 0;

    // The long-text store of the transfer directory.
    virtual LongTextStore &longTexts() = 0;
    // The schema substitution for the installation being served.
    virtual QString substitute(const QString &sql) const = 0;
    // The lines of a statement, each substituted.
    QStringList substituted(const QStringList &lines) const
    {
        QStringList out;
        out.reserve(lines.size());
        for (const QString &l : lines)
            out << substitute(l);
        return out;
    }

    // Runs the log-parameter initialisation of the served schema ("vrba.pckLogParam.initParam"
    // with the user's parameter), on which stamps written by getUser rely; errors are ignored.
    virtual void initLogParameters() {}

    // Starts the run clock whose reading the journal row carries.
    virtual void startClock() = 0;
    // One journal row of `kind` with status "N" or "D" (nothing when the journal is off).
    // Errors are not caught: they end the calling refresh.
    virtual void writeJournalRow(const QString &kind, const QString &status) = 0;
    // Appends lines to the log file of the installation; false (and shown) when it failed.
    virtual bool appendLogLines(const QStringList &lines) = 0;
    // Notes that the run is not clean (a trigger left off, a log line lost).
    virtual void markUnclean() = 0;

    // Switches every trigger of `owner`.`table` ("DISABLE" or "ENABLE"); only in replication
    // mode, otherwise true at once. False when the trigger list could not be read (shown).
    // Failures of single triggers throw, or are collected in `errors` when given.
    virtual bool switchTableTriggers(const QString &owner, const QString &table, const QString &action,
                                     QStringList *errors) = 0;
    // Switches the named triggers; failures are collected in `errors` when given.
    virtual void switchNamedTriggers(const QStringList &names, const QString &action, QStringList *errors) = 0;
    // The setting "Izklopi trigerje" (CURR_TRIGGERS): refreshes that keep the source's stamps
    // switch their tables' stamping triggers off while they write.
    virtual bool switchOffTriggers() const { return false; }
};

}  // namespace zvt::transfer
