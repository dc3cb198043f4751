// How every preparation ends, whatever family it writes for.
//
// A preparation writes its files into temporaries (PreparedFiles) and then ends one of four ways:
// refused before its first row (the files stay), a database error (the files are abandoned and
// the run has failed), a stop by "Prekini" or a signal (the files are abandoned, with a warning
// naming the reason), or the files put in place whole and a closing message shown. Every family
// gives its own texts; what differs between families (which files are named after which ending,
// when the closing message is shown, whether the long-text store is saved) is a parameter, not
// a copy.
#pragma once

#include "transfer/TransferRegistry.h"

#include "runtime/LongTextStore.h"

#include <QString>

#include <functional>

namespace zvt::transfer {

class TransferContext;

struct PreparationTexts {
    // Heads a database error and the stop warning: the family's label ("PALETE", "PARAM") or,
    // for a preparation of one table, its name.
    QString family{};
    // Follows the reason when the files stayed as they were after a stop or a failed commit:
    // "; datoteke palet so ostale nespremenjene.".
    QString unchanged{};
    // Follows a database error's message; some families word it apart from `unchanged`, one
    // adds nothing.
    QString unchangedAfterError{};
    // Shown as information after a clean run; none when empty.
    QString closingMessage{};
    // The closing message is also shown when a PREPARE command ran (else only without one).
    bool closingAfterPrepare = false;
    // The closing message is also shown in an unattended run (else only with a user).
    bool closingUnattended = false;
};

class PreparationRun {
public:
    // `result` is the family's own; every ending below fills it and gives a copy back, so that a
    // family can `return run.stopped();`. `abandon` removes the temporaries; `commit` puts the
    // files in place (the long-text store first, if the family saves it) or gives the reason.
    // The long-text store as it stands now is kept: every ending but a clean commit puts it back,
    // so the texts of rows whose files were abandoned never reach a later save beside the old
    // files.
    PreparationRun(TransferContext &ctx, TransferResult &result, PreparationTexts texts, std::function<void()> abandon,
                   std::function<bool(QString *)> commit);

    // The run failed with `message` as it stands; the files are abandoned.
    TransferResult failed(const QString &message);
    // The run failed before or while writing: `why`, then the family's "unchanged" text.
    TransferResult refused(const QString &why);
    // A statement failed: "<family>: message" and the family's text after an error.
    TransferResult databaseError(const QString &message);
    // "Prekini" or a signal stopped the run before its last row: the reason goes into the result
    // and a warning, and the old files stay.
    TransferResult stopped();
    // The end of the row loop: stopped() when the result says the run stopped early, else commit().
    TransferResult finish();
    // Every row was read: the files are put in place, and the closing message is shown where
    // the family shows it. A failed commit is reported with the family's "unchanged" text.
    TransferResult commit();

private:
    TransferContext &m_ctx;
    TransferResult &m_result;
    PreparationTexts m_texts;
    std::function<void()> m_abandon;
    std::function<bool(QString *)> m_commit;
    LongTextStore m_storeBefore;
};

// A preparation shown as one stage of the progress: started here, finished however it ends.
class PreparationStage {
public:
    PreparationStage(TransferContext &ctx, const QString &stage);
    ~PreparationStage();
    PreparationStage(const PreparationStage &) = delete;
    PreparationStage &operator=(const PreparationStage &) = delete;

private:
    TransferContext &m_ctx;
};

// A preparation started by a command rather than from its page: the page's initialisation text
// is loaded from its file first. `load` gives false when the file could not be read and tells
// whether it was there; an unattended run without it prepares nothing, since an empty text
// would prepare empty files over the good ones. `initName` is what the file holds, as the
// message names it ("inicializacijo palet").
TransferResult prepareFromInitFile(TransferContext &ctx, const QString &family, const QString &initFileName,
                                   const QString &initName, const std::function<bool(bool *found)> &load,
                                   const std::function<TransferResult()> &prepare);

}  // namespace zvt::transfer
