// Triggers switched off for the life of a guard and on again however the transfer ends: return,
// error, cancel or a signal that ends the run through its cancel request. What a killed run
// left off is the business of the run's record of switched triggers (see the context).
#pragma once

#include <QString>
#include <QStringList>

namespace zvt::transfer {

class TransferContext;

// All triggers of one table; only in replication mode (the context decides).
class TableTriggerGuard {
public:
    TableTriggerGuard(TransferContext &ctx, const QString &owner, const QString &table);
    ~TableTriggerGuard();
    TableTriggerGuard(const TableTriggerGuard &) = delete;
    TableTriggerGuard &operator=(const TableTriggerGuard &) = delete;
    // False when the trigger list could not be read: the transfer must not run.
    bool ok() const { return m_ok; }

private:
    TransferContext &m_ctx;
    QString m_owner, m_table;
    bool m_ok = false;
};

// Triggers named by the family; a trigger that is missing is passed over.
class NamedTriggerGuard {
public:
    NamedTriggerGuard(TransferContext &ctx, const QStringList &names);
    ~NamedTriggerGuard();
    NamedTriggerGuard(const NamedTriggerGuard &) = delete;
    NamedTriggerGuard &operator=(const NamedTriggerGuard &) = delete;

private:
    TransferContext &m_ctx;
    QStringList m_names;
};

}  // namespace zvt::transfer
