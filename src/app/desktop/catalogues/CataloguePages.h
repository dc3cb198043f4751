// The desktop side of the catalogue families: the pages of the common codebooks (SKS), the
// print forms (OBR), the parameters (PARAM) and the medical-data analyses (ANALIZEHC),
// registered for the page ids of the families' descriptors, and what the pages share: running
// the family's transfer from a page and the hidden "save" buttons.
#pragma once

#include "transfer/TransferProgress.h"
#include "transfer/TransferRegistry.h"

#include <QList>
#include <QStringList>

#include <functional>

class QLineEdit;
class QPushButton;
class QWidget;

namespace zvt::transfer {
class TransferContext;
}

namespace zvt::desktop {

class NapredekPrenosa;
class TfmZVT;

// Registers the pages of page ids "SKS" (tabPripravaSKS, tabOsveziSKS), "OBR" (tabPripravaObr,
// tabOsveziOBR), "PARAM" (tabPripravaParametri, tabOsveziParametri) and "ANALIZEHC"
// (tabPrAnaMedHC, tabOsveziAnaMedHC) over the states the families' transfers use.
void registerCataloguePages();

using PageCounter = std::function<void(const QString &table, transfer::Counter role, qint64 value)>;

// Runs the registered transfer of `item` in `direction` from a page, as its start button does:
// through the window (menus and the button wait, progress on `progress`, `counter` shows the
// figures as they change). The log lines the run wrote are kept as the window's last log lines
// (those the "save" buttons write). A preparation that used the long-text store saves it
// beside its files, as an unattended one does.
transfer::TransferResult runFromPage(TfmZVT &window, NapredekPrenosa *progress, QPushButton *startButton,
                                     transfer::Direction direction, const QString &item, const PageCounter &counter);

// The counter fields of one table on a refresh page: read, new, changed (none on pages without
// it) and errors.
struct CounterFields {
    QString table;
    QLineEdit *read = nullptr, *added = nullptr, *changed = nullptr, *errors = nullptr;
};

// Runs the refresh of `item` from its page as runFromPage does, the fields of `rows` cleared
// first and each counter shown in its table's fields as it changes (a table no row names, in
// the last row's).
transfer::TransferResult refreshFromPage(TfmZVT &window, NapredekPrenosa *progress, QPushButton *startButton, const QString &item,
                                         const QList<CounterFields> &rows);

// The same for a transfer the registry does not hold (the analyses preparation runs from its
// page only): `operation` runs over the window's run as a registered one would.
using PageTransfer = std::function<transfer::TransferResult(transfer::TransferContext &)>;
transfer::TransferResult runOnPage(TfmZVT &window, NapredekPrenosa *progress, QPushButton *startButton,
                                   transfer::Direction direction, const PageTransfer &operation, const PageCounter &counter);

// The log lines of the last refresh run from the window's catalogue pages.
QStringList lastLogLines(TfmZVT &window);

// The hidden "save" buttons: asks for a file ("*.txt", in the transfer directory, proposed
// `proposedName`), writes the last log lines into it, makes its folder the transfer directory
// and says "USPEŠNO SHRANJENO". False when the user gave no file or the write failed (shown).
bool saveLastLogLines(TfmZVT &window, QWidget *parent, const QString &proposedName);
// The same with the file already chosen.
bool saveLastLogLinesTo(TfmZVT &window, const QString &path);

}  // namespace zvt::desktop
