/*
 * Guards switch triggers off through the context in their constructors and back on in their
 * destructors. The table guard retries ENABLE and rethrows when DISABLE throws. On destruction it
 * reports any ENABLE failure and marks the run unclean. The named guard drops every error in both
 * directions.
 */
#include "transfer/TriggerGuards.h"

#include "transfer/TransferContext.h"

#include "runtime/RunUi.h"

#include <exception>

namespace zvt::transfer {

namespace {

QString messageOf(const std::exception &e)
{
    return QString::fromLocal8Bit(e.what());
}

}  // namespace

TableTriggerGuard::TableTriggerGuard(TransferContext &ctx, const QString &owner, const QString &table)
    : m_ctx(ctx), m_owner(owner), m_table(table)
{
    try {
        // A constructor that throws runs no destructor, so the catch below is the only place that
        // can switch back on what was already switched off.
        m_ok = m_ctx.switchTableTriggers(m_owner, m_table, QStringLiteral("DISABLE"), nullptr);
    } catch (...) {
        // Those switched off before the failure go on again.
        QStringList errors;
        try {
            m_ctx.switchTableTriggers(m_owner, m_table, QStringLiteral("ENABLE"), &errors);
        } catch (...) {
        }
        throw;
    }
}

TableTriggerGuard::~TableTriggerGuard()
{
    // With m_ok false nothing was switched off, so nothing is switched on or reported.
    if (!m_ok)
        return;
    QStringList errors;
    try {
        if (!m_ctx.switchTableTriggers(m_owner, m_table, QStringLiteral("ENABLE"), &errors))
            errors << QStringLiteral("seznama prožilcev ni bilo mogoče prebrati");
    } catch (const std::exception &e) {
        errors << messageOf(e);
    }
    if (!errors.isEmpty()) {
        m_ctx.ui().showMessage(QStringLiteral("Prožilcev tabele %1 ni bilo mogoče vklopiti:\r\n").arg(m_table)
                                   + errors.join(QStringLiteral("\r\n")),
                               DialogKind::Error);
        m_ctx.markUnclean();
    }
}

NamedTriggerGuard::NamedTriggerGuard(TransferContext &ctx, const QStringList &names) : m_ctx(ctx), m_names(names)
{
    QStringList ignored;
    m_ctx.switchNamedTriggers(m_names, QStringLiteral("DISABLE"), &ignored);
}

NamedTriggerGuard::~NamedTriggerGuard()
{
    QStringList ignored;
    try {
        m_ctx.switchNamedTriggers(m_names, QStringLiteral("ENABLE"), &ignored);
    } catch (...) {
    }
}

}  // namespace zvt::transfer
