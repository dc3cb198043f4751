// What the catalogue refreshes share, over the kernel's refresh skeleton.
//
// A catalogue refresh walks its master file and, per master row, whatever hangs on it; the
// codebooks walk a second file after the first. Errors of a statement are counted per table
// and shown in a dialog whose kind the family chooses; a family may keep its dialogs quiet
// ("brez sporočil") and still count and list every error. The result file of every family lies
// below the codebooks' path field, the files are looked for below the family's own path field,
// and the log has one line per table with the family's label.
#pragma once

#include "transfer/ForwardingContext.h"
#include "transfer/RefreshRun.h"
#include "transfer/TransferContext.h"

#include "runtime/RunUi.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zvt::catalogues {

// A page button disabled for a run and enabled again however the run ends.
struct ButtonOff {
    bool &enabled;
    explicit ButtonOff(bool &b) : enabled(b) { enabled = false; }
    ~ButtonOff() { enabled = true; }
};

// Runs the log-parameter initialisation when the context offers it.
void initLogParameters(transfer::TransferContext &ctx);

// The dialogs of a run as the family shapes them: a statement error is asked with the family's
// kind, or not shown at all when the family's page says so; everything else passes unchanged.
class ShapedUi : public RunUi {
public:
    explicit ShapedUi(RunUi &inner) : m_inner(inner) {}
    void showMessage(const QString &text, DialogKind kind) override;
    bool askYesNo(const QString &text, DialogKind kind) override;
    void pokaziRezultat(const QString &path) override { m_inner.pokaziRezultat(path); }

    // The next dialog (a statement error) is of `kind`, or is not shown when `quiet`.
    void shapeNext(DialogKind kind, bool quiet)
    {
        m_kind = kind;
        m_quiet = quiet;
    }
    void clear()
    {
        m_kind.reset();
        m_quiet = false;
    }

private:
    RunUi &m_inner;
    std::optional<DialogKind> m_kind;
    bool m_quiet = false;
};

// The transfer context of a catalogue run: the caller's, with the dialogs shaped.
class CatalogueContext : public transfer::ForwardingContext {
public:
    explicit CatalogueContext(transfer::TransferContext &inner) : ForwardingContext(inner), m_ui(inner.ui()) {}
    ShapedUi &shapedUi() { return m_ui; }

    RunUi &ui() override { return m_ui; }

private:
    ShapedUi m_ui;
};

// Holds the shaped context so that it is there before the refresh skeleton takes it.
struct CatalogueContextHolder {
    explicit CatalogueContextHolder(transfer::TransferContext &ctx) : shaped(ctx) {}
    CatalogueContext shaped;
};

// One table of a family as the log and the counters name it.
struct CatalogueTable {
    QString table;     // the counters' table ("KA000HED")
    QString logLabel;  // "  VRBA.KA000HED  INS:"
    bool updates = true;
};

// The texts that make a family's refresh its own.
struct CatalogueTexts {
    QString resultName, resultTitle;
    QString checkEndText, realEndText;  // followed by the current table and ".       PREGLED?"
    QString closingMessage;             // no change seen
    QString errorMessage;               // errors counted
    bool errorMessageUnattended = false;  // shown also without a user (standard error)
    QString journalKind;
    QList<CatalogueTable> tables;       // master first; the first is the one the loop counts
};

// The counter texts of one table on a family's refresh page: read, new, changed (none where the
// page has none) and errors.
struct PageCounterTexts {
    QString table;
    QString *read = nullptr, *added = nullptr, *changed = nullptr, *errors = nullptr;
};

class CatalogueRun : private CatalogueContextHolder, public transfer::RefreshRun {
public:
    using Counters = std::function<void(const QString &, transfer::Counter, const QString &)>;
    CatalogueRun(transfer::TransferContext &ctx, bool checkOnly, CatalogueTexts texts, Counters counters);

    // Counters that write each figure into its table's texts on the page (a table no row names,
    // into the last row's).
    static Counters pageTexts(QList<PageCounterTexts> rows);

    // Runs the refresh; the family's error message also reaches a run without a user when
    // the family says so.
    transfer::TransferResult execute();

protected:
    QString label() const override { return m_texts.journalKind; }
    QString resultName() const override { return m_texts.resultName; }
    QString resultTitle() const override { return m_texts.resultTitle; }
    // Every family's result file lies below the codebooks' path field.
    QString resultDir() const override;
    QString journalKind() const override { return m_texts.journalKind; }
    QStringList logLines() const override;
    QString endQuestion() const override;
    QString closingMessage() const override { return m_texts.closingMessage; }
    QString errorMessage() const override { return m_texts.errorMessage; }
    QString totalsTable() const override { return m_texts.tables.value(0).table; }
    void counted(const QString &table, transfer::Counter role, qint64 value) override;

    // Opens and checks the family's files and prepares its statements (see RefreshRun::open).
    virtual bool openFiles(QString &message) = 0;
    // The refresh of one master row; statement errors go through `failed`.
    virtual void refreshMaster() = 0;
    // Runs after the last master row (also when the master file has none), for a family that
    // walks a second file after the first.
    virtual void afterMasters() {}

    // Checks that every file of `names` is in `dir`, in this order; a missing one shows
    // "Datoteka ", its path and " ne obstaja" and gives false.
    bool filesPresent(const QString &dir, const QStringList &names);
    // A failed statement or unusable row of `table`: counted, and shown with `text` as a
    // dialog of `kind` (not shown when `quiet`). "No" stops the run before its next master row.
    void failed(const QString &table, const QString &text, DialogKind kind, bool quiet = false);
    // Lets the page show its figures and events run; a cancel is tested by the caller.
    void showProgress(qint64 done);
    // The counters of a table as the page and log show them.
    QString counter(const QString &table, transfer::Counter role) const { return counterText(table, role); }

    // The directory that a page path field names (the transfer directory when it is empty).
    QString pathDir(const QString &field) const;

private:
    bool open(QString &message) final;
    void refreshRow() final;
    void runAfterMasters();

    CatalogueTexts m_texts;
    Counters m_counters;
    bool m_afterDone = false;
};

}  // namespace zvt::catalogues
