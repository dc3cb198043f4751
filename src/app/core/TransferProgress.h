// The counters and progress of a running transfer, as the pages show them.
//
// Transfers report through this interface and never touch a widget. The desktop shows the
// figures on the transfer's page and lets pending window events run in `napredek`, which
// is how its "Prekini" button gets to set the cancel request between rows. Unattended runs
// and tests use the default, which shows nothing.
#pragma once

#include <QString>

namespace zvt {

class TransferProgress {
public:
    virtual ~TransferProgress() = default;
    // A transfer starts on the page of `stran` (the item: "SKS", "OBR", a table name).
    virtual void zacni(const QString &stran) { (void)stran; }
    // The counter field `ime` (the page's name for it, e.g. "edVsehSKS") now shows
    // `vrednost`; a counter that never counted stays empty, which means no error.
    virtual void stevec(const QString &ime, const QString &vrednost)
    {
        (void)ime;
        (void)vrednost;
    }
    // `opravljeno` rows done of `skupaj` (negative when the total is not known). Called
    // before each row (or every 100 rows), after which the transfer tests the cancel request.
    virtual void napredek(qint64 opravljeno, qint64 skupaj)
    {
        (void)opravljeno;
        (void)skupaj;
    }
    // The transfer ended, however it ended.
    virtual void koncaj() {}
};

}  // namespace zvt
