// The counters and progress of a running transfer, as its page shows them.
//
// Transfers report through this interface and never touch a widget. The desktop shows the
// figures on the transfer's page and lets pending window events run in `progress`, which is
// how its "Prekini" button gets to set the cancel request between rows. Unattended runs and
// tests use the default, which shows nothing.
#pragma once

#include <QString>

namespace zvt::transfer {

// What a refresh counts, per table. Each page shows the roles its family counts; a counter
// that never counted stays empty, which means none (for errors: no error).
enum class Counter {
    Read,          // rows read from the file ("Vseh", "Števec")
    New,           // rows the target does not have ("Novih")
    Changed,       // rows that differ ("Popr", "Različnih")
    Inserted,      // new rows written ("Dodanih")
    Updated,       // changed rows written ("Popravljenih")
    Errors,        // rows that failed ("Napak")
    Untranslated,  // rows left out because a code has no local key ("Brez šifre")
    Prepared,      // rows a preparation wrote
};

class TransferProgress {
public:
    virtual ~TransferProgress() = default;
    // A transfer starts on the page `page` (the item: "SKS", "OBR", a table name).
    virtual void started(const QString &page) { (void)page; }
    // Counter `role` of `table` now stands at `value`.
    virtual void counter(const QString &table, Counter role, qint64 value)
    {
        (void)table;
        (void)role;
        (void)value;
    }
    // `done` rows of `total` (negative when the total is not known). Called before each row or
    // every 100 rows, after which the transfer tests the cancel request.
    virtual void progress(qint64 done, qint64 total)
    {
        (void)done;
        (void)total;
    }
    // The transfer ended, however it ended.
    virtual void finished() {}
};

}  // namespace zvt::transfer
