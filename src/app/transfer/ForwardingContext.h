// A transfer context that hands everything to another one, for a caller that changes one part of
// what a transfer sees (its dialogs, the log lines it leaves) and keeps the rest of the run's.
#pragma once

#include "transfer/TransferContext.h"

namespace zvt::transfer {

// Wraps another TransferContext, and each member it overrides forwards to that context unchanged.
// A subclass therefore overrides only what it wants to differ and can still reach the wrapped
// context through inner(). It keeps no state of its own and holds the inner context by reference,
// not ownership, so the inner context must outlive it. Setters such as setTransferDir,
// setCurrentTable, requestCancel and markUnclean change the inner context. What they set is
// therefore seen by the whole run and by any other wrapper around it; nothing is copied or cached
// here.
class ForwardingContext : public TransferContext {
public:
    explicit ForwardingContext(TransferContext &inner) : m_inner(inner) {}

    TOracleSession &session() override { return m_inner.session(); }
    RunUi &ui() override { return m_inner.ui(); }
    TransferProgress &progress() override { return m_inner.progress(); }
    QString transferDir() const override { return m_inner.transferDir(); }
    void setTransferDir(const QString &dir) override { m_inner.setTransferDir(dir); }
    QString user() const override { return m_inner.user(); }
    QString currentTable() const override { return m_inner.currentTable(); }
    void setCurrentTable(const QString &table) override { m_inner.setCurrentTable(table); }
    bool checkBox(const QString &name) const override { return m_inner.checkBox(name); }
    QString pathField(const QString &name) const override { return m_inner.pathField(name); }
    bool unattended() const override { return m_inner.unattended(); }
    bool cancelRequested() const override { return m_inner.cancelRequested(); }
    void requestCancel() override { m_inner.requestCancel(); }
    int stopSignal() const override { return m_inner.stopSignal(); }
    bool replication() const override { return m_inner.replication(); }
    bool autoPrepare() const override { return m_inner.autoPrepare(); }
    QString lastCleanRun(const QString &kind) const override { return m_inner.lastCleanRun(kind); }
    LongTextStore &longTexts() override { return m_inner.longTexts(); }
    QString substitute(const QString &sql) const override { return m_inner.substitute(sql); }
    int commitEvery() const override { return m_inner.commitEvery(); }
    void initLogParameters() override { m_inner.initLogParameters(); }
    void startClock() override { m_inner.startClock(); }
    void writeJournalRow(const QString &kind, const QString &status) override { m_inner.writeJournalRow(kind, status); }
    bool appendLogLines(const QStringList &lines) override { return m_inner.appendLogLines(lines); }
    void markUnclean() override { m_inner.markUnclean(); }
    bool switchTableTriggers(const QString &owner, const QString &table, const QString &action, QStringList *errors) override
    {
        return m_inner.switchTableTriggers(owner, table, action, errors);
    }
    void switchNamedTriggers(const QStringList &names, const QString &action, QStringList *errors) override
    {
        m_inner.switchNamedTriggers(names, action, errors);
    }
    bool switchOffTriggers() const override { return m_inner.switchOffTriggers(); }

protected:
    TransferContext &inner() { return m_inner; }

private:
    TransferContext &m_inner;
};

}  // namespace zvt::transfer
