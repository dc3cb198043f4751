/*
 * Registers the page builders of the catalogue families and runs transfers from those pages
 * through the main window, keeping the log lines each run writes. Each builder casts the
 * descriptor's shared state to its family's type and picks a refresh or preparation form by
 * direction. runFromPage and refreshFromPage look up the registered transfer and pass it to
 * runOnPage. runOnPage wraps the window's run in a log-noting context, runs it through the window
 * and stores the noted lines in a memo object owned by the window. After a preparation that
 * changed the long-text store, it also saves that store. The save functions write the memo to a
 * text file.
 */
#include "desktop/catalogues/CataloguePages.h"

#include "desktop/catalogues/AnaPreparationForm.h"
#include "desktop/catalogues/AnaRefreshForm.h"
#include "desktop/catalogues/ObrPreparationForm.h"
#include "desktop/catalogues/ObrRefreshForm.h"
#include "desktop/catalogues/PalPreparationForm.h"
#include "desktop/catalogues/PalRefreshForm.h"
#include "desktop/catalogues/ParPreparationForm.h"
#include "desktop/catalogues/ParRefreshForm.h"
#include "desktop/main/PageFactory.h"
#include "desktop/catalogues/SksPreparationForm.h"
#include "desktop/catalogues/SksRefreshForm.h"
#include "desktop/main/TfmZVT.h"
#include "core/ZvtRun.h"

#include "catalogues/Catalogues.h"
#include "runtime/LongTextStore.h"
#include "runtime/Paths.h"
#include "transfer/ForwardingContext.h"
#include "transfer/TransferContext.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace zvt::desktop {

namespace {

// The window's last log lines, kept beside it for as long as it lives.
class LastLogLines : public QObject {
public:
    // memo finds this object by its object name alone, so the name set here and the name searched
    // for must stay the same.
    explicit LastLogLines(QObject *parent) : QObject(parent) { setObjectName(QStringLiteral("zvtLastLogLines")); }
    QStringList lines;
};

// Looks only among the window's direct children. It creates the memo on first use, so every later
// call returns the same object with the lines kept so far.
LastLogLines &memo(TfmZVT &window)
{
    if (auto *m = window.findChild<LastLogLines *>(QStringLiteral("zvtLastLogLines"), Qt::FindDirectChildrenOnly))
        return *m;
    // The window is the Qt parent, so the memo is deleted with the window and nothing else owns
    // it.
    return *new LastLogLines(&window);
}

// The run's context, with the log lines the transfer appends noted on the way.
class LogNotingContext : public transfer::ForwardingContext {
public:
    LogNotingContext(transfer::TransferContext &inner, QStringList &lines) : ForwardingContext(inner), m_lines(lines) {}

    // Each call replaces the noted list instead of adding to it, so after a run only the lines of
    // its last appendLogLines call remain.
    bool appendLogLines(const QStringList &lines) override
    {
        // The memo holds the lines of the last refresh, whether the log took them or not.
        m_lines = lines;
        return ForwardingContext::appendLogLines(lines);
    }

private:
    // A reference to the caller's list: the list must outlive this context, as runOnPage's local
    // list does.
    QStringList &m_lines;
};

}  // namespace

void registerCataloguePages()
{
    // The pages and the registered transfers share one state; a page over a state of its own
    // would show what the transfers never see.
    registerPage(QStringLiteral("SKS"), [](TfmZVT &window, const transfer::FamilyDescriptor &d, transfer::Direction direction) -> QWidget * {
        // dynamic_pointer_cast yields null when the state is missing or belongs to another
        // family's type, and the builder then returns no page.
        auto state = std::dynamic_pointer_cast<SksState>(d.state);
        if (!state)
            return nullptr;
        // Any direction other than Refresh gets the preparation form.
        if (direction == transfer::Direction::Refresh)
            return new SksRefreshForm(window, std::move(state));
        return new SksPreparationForm(window, std::move(state));
    });
    registerPage(QStringLiteral("OBR"), [](TfmZVT &window, const transfer::FamilyDescriptor &d, transfer::Direction direction) -> QWidget * {
        auto state = std::dynamic_pointer_cast<ObrState>(d.state);
        if (!state)
            return nullptr;
        if (direction == transfer::Direction::Refresh)
            return new ObrRefreshForm(window, std::move(state));
        return new ObrPreparationForm(window, std::move(state));
    });
    registerPage(QStringLiteral("PALETE"), [](TfmZVT &window, const transfer::FamilyDescriptor &d, transfer::Direction direction) -> QWidget * {
        auto state = std::dynamic_pointer_cast<PalState>(d.state);
        if (!state)
            return nullptr;
        if (direction == transfer::Direction::Refresh)
            return new PalRefreshForm(window, std::move(state));
        return new PalPreparationForm(window, std::move(state));
    });
    registerPage(QStringLiteral("PARAM"), [](TfmZVT &window, const transfer::FamilyDescriptor &d, transfer::Direction direction) -> QWidget * {
        auto state = std::dynamic_pointer_cast<ParState>(d.state);
        if (!state)
            return nullptr;
        if (direction == transfer::Direction::Refresh)
            return new ParRefreshForm(window, std::move(state));
        return new ParPreparationForm(window, std::move(state));
    });
    // The analyses' preparation page stands on the family's state although the registry has no
    // preparation for it: the page runs it itself.
    registerPage(QStringLiteral("ANALIZEHC"), [](TfmZVT &window, const transfer::FamilyDescriptor &d, transfer::Direction direction) -> QWidget * {
        auto state = std::dynamic_pointer_cast<AnaState>(d.state);
        if (!state)
            return nullptr;
        if (direction == transfer::Direction::Refresh)
            return new AnaRefreshForm(window, std::move(state));
        return new AnaPreparationForm(window, std::move(state));
    });
}

// The request carries only the direction and the item. Because the lambda captures the transfer
// and the request by reference, the operation must be called before this function returns.
transfer::TransferResult runFromPage(TfmZVT &window, NapredekPrenosa *progress, QPushButton *startButton,
                                     transfer::Direction direction, const QString &item, const PageCounter &counter)
{
    const transfer::Transfer *t = window.registry().find(direction, item);
    if (!t) {
        // With no registered transfer nothing runs: the result only has ran false, and the
        // progress, button, counters and log memo are left as they were.
        transfer::TransferResult r;
        r.ran = false;
        return r;
    }
    transfer::TransferRequest request;
    request.direction = direction;
    request.item = item;
    return runOnPage(window, progress, startButton, direction,
                     [&](transfer::TransferContext &context) { return (*t)(context, request); }, counter);
}

transfer::TransferResult refreshFromPage(TfmZVT &window, NapredekPrenosa *progress, QPushButton *startButton, const QString &item,
                                         const QList<CounterFields> &rows)
{
    // Null fields are skipped, so rows without a changed field (as on the parameters page) can
    // still be passed.
    for (const CounterFields &r : rows)
        for (QLineEdit *e : {r.read, r.added, r.changed, r.errors})
            if (e)
                e->clear();
    return runFromPage(window, progress, startButton, transfer::Direction::Refresh, item,
                       [&](const QString &table, transfer::Counter role, qint64 v) {
                           // rows must not be empty, since the last row is the fallback for any
                           // table no row names. For example, a counter for a table missing from
                           // rows is written into the last row's fields.
                           const CounterFields *r = &rows.constLast();
                           for (const CounterFields &candidate : rows)
                               if (candidate.table == table) {
                                   r = &candidate;
                                   break;
                               }
                           // Roles other than these four, such as Prepared, give no field and are
                           // dropped.
                           QLineEdit *e = role == transfer::Counter::Read      ? r->read
                                          : role == transfer::Counter::New     ? r->added
                                          : role == transfer::Counter::Changed ? r->changed
                                          : role == transfer::Counter::Errors  ? r->errors
                                                                               : nullptr;
                           if (e)
                               e->setText(QString::number(v));
                       });
}

transfer::TransferResult runOnPage(TfmZVT &window, NapredekPrenosa *progress, QPushButton *startButton,
                                   transfer::Direction direction, const PageTransfer &operation, const PageCounter &counter)
{
    ZvtRun &run = window.run();
    // The save count is taken before the run so a change in it afterwards shows that the run
    // stored into the long-text store.
    const quint64 storedBefore = run.FFileStringList().shranjevanja();
    // The list starts from the previous last lines, so a run that appends no log lines leaves the
    // memo as it was.
    QStringList lines = lastLogLines(window);
    LogNotingContext context(run, lines);
    const transfer::TransferResult r = window.izvediPrenos(progress, startButton, [&] { return operation(context); }, counter);
    // The memo is updated whatever the result of the run, and only once the window's run call has
    // returned.
    memo(window).lines = lines;
    // Only a preparation saves the store, and only when the store is loaded and its save count
    // moved during this run.
    if (direction == transfer::Direction::Prepare && run.FFileStringList().isLoaded()
        && run.FFileStringList().shranjevanja() != storedBefore) {
        QString error;
        // The save goes to the result's folder when the run reported one, normalised; otherwise it
        // goes to the run's current save directory. A failed save is shown, and the result is
        // still returned unchanged.
        if (!run.FFileStringList().SaveFileStringList(r.folder.isEmpty() ? run.currSaveDir : normalizirajMapo(r.folder), &error))
            run.ui().showMessage(error, DialogKind::Error);
    }
    return r;
}

QStringList lastLogLines(TfmZVT &window)
{
    // Returns a copy, so callers cannot change the memo through it.
    return memo(window).lines;
}

bool saveLastLogLines(TfmZVT &window, QWidget *parent, const QString &proposedName)
{
    QFileDialog d(parent, QString(), window.run().currSaveDir, QStringLiteral("*.txt"));
    d.setObjectName(QStringLiteral("sdShrani"));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setDefaultSuffix(QStringLiteral("txt"));
    d.selectFile(proposedName);
    // A cancelled dialog returns false without any message, and the memo and save directory are
    // left untouched.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return false;
    return saveLastLogLinesTo(window, d.selectedFiles().constFirst());
}

bool saveLastLogLinesTo(TfmZVT &window, const QString &path)
{
    ZvtRun &run = window.run();
    QString error;
    // On a failed write the error is shown and currSaveDir keeps its old value.
    if (!writeTextFile(path, lastLogLines(window), &error)) {
        run.ui().showMessage(error, DialogKind::Error);
        return false;
    }
    // Only a successful write moves the save directory to the written file's folder, so the next
    // dialog opens there.
    run.currSaveDir = normalizirajMapo(QFileInfo(path).absolutePath());
    run.ui().showMessage(QStringLiteral("USPEŠNO SHRANJENO"), DialogKind::Information);
    return true;
}

}  // namespace zvt::desktop
