// The general-table transfer as the program runs it: the state of its two pages, reading a
// structure file for either page, and the registration of PREPARE and REFRESH of general
// tables in the program's transfer registry.
//
// The pages of the desktop are thin forms over `SplosneStrani`: they show its fields, copy
// what the user changed back, and call the operations below. Unattended runs use the same
// state without a window.
#pragma once

#include "general/Struktura.h"

#include "transfer/TransferContext.h"
#include "transfer/TransferRegistry.h"

#include <QList>
#include <QString>

#include <memory>

namespace zvt {

// One item of the update-field list "Polja, ki se posodabljajo pri popravkih".
struct PoljeZaPopravek {
    QString ime;  // upper-cased
    bool izbrano = true;
};

// The fields of the pages "Priprava splošnih tabel" and "Osveževanje splošnih tabel:".
struct SplosneStrani {
    // Preparation page.
    QString naslovPriprave = QStringLiteral("Priprava splošnih tabel");
    bool cbDetail = false;        // "Detail tabela": master structures (.mst), DBF without POPRAVI
    QString edStrPriprava;        // the chosen structure file
    QString edFilter;             // "WHERE ....    ORDER BY  ...."
    QString edStevecPriprave;     // the row counter
    QString gbPriprava;           // group caption: the table
    QString edKljucPriprava, edAutoPriprava;
    bool btPrSplosnoEnabled = false;
    bool btDBFPregledVisible = false;
    QString zadnjiDBF;            // the file "Pregled DBF" opens

    // Refresh page.
    QString edStrOsvezitev;       // the chosen structure file
    QString gbOsvezitev;          // group caption: the table
    QString edKljucOsv, edAutoOsv;
    bool btOsSplosnoEnabled = false;
    bool btOsvPrekiniEnabled = false;
    QList<PoljeZaPopravek> cbUpdateFields;
    QString cbUpdateFieldsZa;     // the structure file the list was filled for

    // The open dialog's filter and default extension, by "Detail tabela".
    QString filterDialoga() const;
    QString privzetaKoncnica() const;
    // True when the upper-cased name is in the update-field list and ticked.
    bool IsFieldCheckedForUpdate(const QString &AFieldName) const;
};

// What a finished refresh leaves for the page (counters as the page shows them).
struct StevciOsvezitve {
    QString vseh, novih, razlicnih, dodanih, popravljenih, napak, brezSifre;
};

// The general tables as the program keeps them between runs: the description of the current
// table and the state of the two pages. Shared by the registered transfers and the desktop.
class SplosniPrenos : public transfer::FamilyState {
public:
    SplosnaStruktura opis;
    SplosneStrani strani;
    StevciOsvezitve stevci;

    // Reads a structure file into the description: loads it, parses it and checks its names.
    // False with the reason in `napaka` when the file cannot be read; missing columns only
    // show their messages (the transfers run with the description).
    bool naloziStrukturo(transfer::TransferContext &ctx, const QString &pot, QString *napaka);

    // The refresh page reads its structure (`preberiStrukturo`): caption, the current table,
    // key and auto fields, "Osveži" enabled, and the update-field list filled for this
    // structure unless it was filled for the same file before (the user's ticks are kept).
    bool preberiStrukturo(transfer::TransferContext &ctx, QString *napaka = nullptr);
    // The refresh page's file chooser after the choice (`sbOsvGetStrClick`): the folder
    // becomes the transfer directory, the counters are emptied, the file is read.
    bool sbOsvGetStrClick(transfer::TransferContext &ctx, const QString &pot, QString *napaka = nullptr);
    // The preparation page's file chooser after the choice (`spGetStrClick`).
    bool spGetStrClick(transfer::TransferContext &ctx, const QString &pot, QString *napaka = nullptr);

    // "Priprava": runs the preparation of the chosen structure.
    transfer::TransferResult btPrSplosnoClick(transfer::TransferContext &ctx);
    // "Osveži": switches the table's triggers off, runs the refresh (check-only when
    // `samoPregled`) and switches them on.
    transfer::TransferResult btOsSplosnoClick(transfer::TransferContext &ctx, bool samoPregled);

    // Fills the update-field list from the description: every column, ticked unless its
    // name ends with "IPL".
    void napolniPoljaZaPopravek();
};

// The check box of the refresh page "Samo pregled" as the registry names it.
inline const QString GeneralCheckOnlyBox = QStringLiteral("cbSamoPregled");

// Registers PREPARE and REFRESH of general tables; gives their shared state.
std::shared_ptr<SplosniPrenos> registerGeneralTables(transfer::TransferRegistry &registry);

}  // namespace zvt
