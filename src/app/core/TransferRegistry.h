// The transfers that REFRESH and PREPARE commands start, keyed by direction and item.
//
// The same item names different transfers in the two directions: GRUPE refreshes groups
// from files that the groups preparation wrote, while GRUPE023 and ANALIZEHC are families
// only when refreshing and are prepared as general tables. Each transfer joins the registry
// when it is built; an item whose transfer is missing is reported, never skipped silently.
#pragma once

#include <QHash>
#include <QString>

#include <functional>

namespace zvt {

class ZvtRun;

enum class Smer { Refresh, Prepare };

// The command word of a direction: "REFRESH" or "PREPARE".
QString imeSmeri(Smer smer);

// What one item of a REFRESH or PREPARE list asks for.
struct TransferRequest {
    Smer smer = Smer::Refresh;
    QString postavka;            // the item as the list gives it
    bool splosna = false;        // a general table (described by a structure file)
    QString tabela;              // general table: its name (PREPARE: without the filter)
    QString filter;              // general preparation: the filter from the double quotes
    QString strukturnaDatoteka;  // general table: the structure file
    QString pot;                 // word 3 of a tagged line, a directory ("" when not given)
};

// What a transfer reports when it returns. A transfer that could not start at all (a
// missing file, a refused structure) sets `izvedeno` false and says why in `sporocilo`.
struct TransferResult {
    bool izvedeno = true;
    qint64 vseh = 0, novih = 0, popr = 0, napak = 0;
    bool prekinjeno = false;  // stopped before its last row (cancel request or "No" to go on)
    QString sporocilo;
    // The directory the transfer wrote to (preparations); the long-text store is saved there.
    QString mapa;

    // True when the run counts as clean for the exit status.
    bool cisto() const { return izvedeno && napak == 0 && !prekinjeno; }
};

using Transfer = std::function<TransferResult(ZvtRun &, const TransferRequest &)>;

class TransferRegistry {
public:
    // True when `postavka` names one of the fixed families in that direction (items compare
    // case-sensitively); every other item is a general table.
    static bool jeDruzina(Smer smer, const QString &postavka);

    // Registers the transfer of a family item; replaces an earlier registration.
    void registriraj(Smer smer, const QString &postavka, Transfer transfer);
    // Registers the general-table transfer of a direction.
    void registrirajSplosno(Smer smer, Transfer transfer);

    // The transfer for an item, or nullptr when it is not built (yet).
    const Transfer *najdi(Smer smer, const QString &postavka) const;

private:
    QHash<QString, Transfer> m_druzine;
    Transfer m_splosnaRefresh, m_splosnaPrepare;
};

}  // namespace zvt
