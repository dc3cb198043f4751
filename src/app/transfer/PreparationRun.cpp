/*
 * Gives every preparation one set of endings and one progress stage. PreparationRun keeps a copy
 * of the long-text store taken at construction. Each ending but a successful commit calls the
 * family's abandon callback and restores that copy, then fills the shared result and returns it.
 * prepareFromInitFile runs the family's load callback before its prepare callback and stops early
 * when the load fails, or when the file is missing in an unattended run.
 */
#include "transfer/PreparationRun.h"

#include "transfer/InitText.h"
#include "transfer/TransferContext.h"
#include "transfer/TransferProgress.h"

#include "runtime/RunUi.h"

#include <utility>

namespace zvt::transfer {

// The store is copied here, at construction, so the copy must be taken before any row adds texts
// to it.
PreparationRun::PreparationRun(TransferContext &ctx, TransferResult &result, PreparationTexts texts, std::function<void()> abandon,
                               std::function<bool(QString *)> commit)
    : m_ctx(ctx), m_result(result), m_texts(std::move(texts)), m_abandon(std::move(abandon)), m_commit(std::move(commit)),
      m_storeBefore(ctx.longTexts())
{
}

// The temporaries go first, then the store is put back, so nothing written for these rows
// survives.
TransferResult PreparationRun::failed(const QString &message)
{
    m_abandon();
    m_ctx.longTexts() = m_storeBefore;
    m_result.ran = false;
    m_result.message = message;
    return m_result;
}

TransferResult PreparationRun::refused(const QString &why)
{
    return failed(why + m_texts.unchanged);
}

TransferResult PreparationRun::databaseError(const QString &message)
{
    return failed(m_texts.family + QStringLiteral(": ") + message + m_texts.unchangedAfterError);
}

TransferResult PreparationRun::stopped()
{
    m_result.stopped = true;
    // A nonzero stop signal is named by its number. Otherwise the stop came from the cancel
    // button.
    m_result.stopReason = m_ctx.stopSignal() != 0 ? QStringLiteral("signal %1").arg(m_ctx.stopSignal()) : QStringLiteral("Prekini");
    m_abandon();
    m_ctx.longTexts() = m_storeBefore;
    m_ctx.ui().showMessage(m_texts.family + QStringLiteral(": priprava je bila prekinjena (") + m_result.stopReason + QLatin1Char(')')
                               + m_texts.unchanged,
                           DialogKind::Warning);
    return m_result;
}

TransferResult PreparationRun::finish()
{
    // The family sets m_result.stopped during its loop, and this picks the ending from it.
    return m_result.stopped ? stopped() : commit();
}

TransferResult PreparationRun::commit()
{
    QString why;
    // When the commit fails, the family's callback fills why, and refused() adds the unchanged
    // text and abandons the files.
    if (!m_commit(&why))
        return refused(why);
    // For example, with a closing message, closingAfterPrepare false and closingUnattended true,
    // the message shows only when no PREPARE command ran.
    const bool shown = !m_texts.closingMessage.isEmpty() && (m_texts.closingAfterPrepare || !m_ctx.autoPrepare())
                       && (m_texts.closingUnattended || !m_ctx.unattended());
    if (shown)
        m_ctx.ui().showMessage(m_texts.closingMessage, DialogKind::Information);
    return m_result;
}

PreparationStage::PreparationStage(TransferContext &ctx, const QString &stage) : m_ctx(ctx)
{
    m_ctx.progress().started(stage);
}

PreparationStage::~PreparationStage()
{
    m_ctx.progress().finished();
}

TransferResult prepareFromInitFile(TransferContext &ctx, const QString &family, const QString &initFileName, const QString &initName,
                                   const std::function<bool(bool *found)> &load, const std::function<TransferResult()> &prepare)
{
    bool found = false;
    if (!load(&found)) {
        TransferResult r;
        r.ran = false;
        r.message = family + QStringLiteral(": inicializacije ni mogoče prebrati; nič ni pripravljeno.");
        return r;
    }
    // With a user present, a missing file does not stop the preparation; prepare runs as it would
    // from the page.
    if (!found && ctx.unattended()) {
        TransferResult r;
        r.ran = false;
        r.message = family + QStringLiteral(": ni datoteke ") + initFilePath(ctx.transferDir(), initFileName) + QStringLiteral(" z ")
                    + initName + QStringLiteral("; nič ni pripravljeno.");
        return r;
    }
    return prepare();
}

}  // namespace zvt::transfer
