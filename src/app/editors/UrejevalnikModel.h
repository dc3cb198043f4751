// The structure editors without widgets: the general one writes ".str" files for ordinary
// tables, the master one ".mst" files for the master tables whose DBF files translate codes.
// Both load a table from the dictionary into a grid of columns, compose the file text and
// the DBF fields from the grid ("Pripravi"), write the file and create the empty DBF
// ("Shrani"), and read an existing file back into the grid. The forms only show this state.
#pragma once

#include "transfer/DbfCreation.h"
#include "general/Priprava.h"
#include "general/Struktura.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class TOracleSession;

namespace zvt {

using transfer::tipDBFStruktura;


class ZvtRun;

// One column of a table as the dictionary describes it. Empty precision or scale: NULL.
struct StolpecSlovarja {
    QString ime, tip, natancnost, decimalke, dolzina, nullable;
};

// The dictionary views the editors read.
class SlovarUrejevalnika {
public:
    virtual ~SlovarUrejevalnika() = default;
    virtual QStringList uporabniki() = 0;
    virtual QStringList tabele(const QString &lastnik) = 0;
    virtual QList<StolpecSlovarja> stolpci(const QString &lastnik, const QString &tabela) = 0;
};

// all_users, all_tables and all_tab_columns through a session.
class OracleSlovarUrejevalnika : public SlovarUrejevalnika {
public:
    explicit OracleSlovarUrejevalnika(::TOracleSession &seja) : m_seja(seja) {}
    QStringList uporabniki() override;
    QStringList tabele(const QString &lastnik) override;
    QList<StolpecSlovarja> stolpci(const QString &lastnik, const QString &tabela) override;

private:
    ::TOracleSession &m_seja;
};

// One grid row below the heading. A mark is "+", an unmarked cell a blank.
struct VrsticaMreze {
    QString pr = QStringLiteral(" "), upd = QStringLiteral(" ");
    QString kolona, tip, dol, dec, nul, odvKolona, odvTabela;
    bool oznacenPR() const { return pr == QLatin1String("+"); }
    bool oznacenUPD() const { return upd == QLatin1String("+"); }
};

// The DBF field of a column of a master table: VARCHAR2 of 256 and more is a memo, numbers
// are characters with a place for the decimal point, DATE is a date field, LONG and BLOB
// types memos, anything else characters of its length.
tipDBFStruktura prirediTipMaster(const QString &ime, const QString &tip, int dolzina, int decimalk);

// The type written into a structure file for a grid type: NUMBER with decimals "0" becomes
// INTEGER. A NUMBER without a scale (an empty decimals cell) stays NUMBER, so the refresh
// does not refuse its fractional values.
QString tipZaDatoteko(const QString &tip, const QString &dec);

class UrejevalnikStrukture {
public:
    enum class Vrsta { Splosna, Master };

    static constexpr int MaxMaster = 4;

    UrejevalnikStrukture(ZvtRun &run, SlovarUrejevalnika &slovar, Vrsta vrsta);

    Vrsta vrsta() const { return m_vrsta; }
    ZvtRun &run() { return m_run; }
    bool master() const { return m_vrsta == Vrsta::Master; }
    static QStringList naslovi(Vrsta vrsta);

    // ---- owner and table ------------------------------------------------------------
    // Opening the window: the users, and for the general editor the owner of the settings.
    void odpri();
    QStringList uporabniki() const { return m_uporabniki; }
    QString lastnik() const { return m_lastnik; }
    // Leaving the owner box: upper-cased, made current.
    void nastaviLastnika(const QString &lastnik);
    // Entering the table box: the table list of the current owner (refilled when it changed).
    QStringList tabele();
    QString tabela() const { return m_tabela; }
    // Changing the table box: loads the table.
    void naloziTabelo(const QString &tabela);

    // ---- grid and side panel ----------------------------------------------------------
    QList<VrsticaMreze> &mreza() { return m_mreza; }
    const QList<VrsticaMreze> &mreza() const { return m_mreza; }
    // A click on column 0 ("PR") or 1 ("UPD") of data row `vrstica` (0 is the first column).
    void klikCelice(int vrstica, int stolpec);
    QString kljuc;                 // meKljuc: one line per key column, "name type"
    QString autoPolje;             // cbAuto
    QStringList autoSeznam;        // cbAuto's list
    QString autoSekvenca;          // meAuto
    bool sekvencaVidna() const { return !autoPolje.isEmpty(); }
    // Leaving cbAuto: a column that occurs in the key text is refused with a message.
    void zapustiAuto();

    // ---- Pripravi / Shrani / open -------------------------------------------------------
    // Composes the file text and the DBF fields; false (after a message) when a length or
    // decimals cell is not a number.
    bool pripravi();
    QString besedilo;                       // meStr
    QList<tipDBFStruktura> poljaDBF() const { return m_polja; }
    QStringList masterTabele() const { return m_masterji; }
    // The warning listing master tables whose DBF files are missing, or empty.
    QString opozoriloMaster() const;
    // The save dialog's filter, extension and start path.
    QString filterDatoteke() const;
    QString koncnica() const { return master() ? QStringLiteral("mst") : QStringLiteral("str"); }
    QString predlaganaPot() const;
    // Writes the text to `pot` (empty: the dialog was cancelled) and creates the DBF. True
    // when the file was written (the window closes).
    bool shrani(const QString &pot);
    // The DBF the editor creates for the current table.
    QString potDBF() const;
    // Reads a structure file into the editor's own description and the grid.
    bool odpriDatoteko(const QString &pot);
    QString datoteka;                       // edStrFile
    const SplosnaStruktura &opis() const { return *m_opis; }

private:
    bool ustvariDBF();
    void sporoci(const QString &s);

    ZvtRun &m_run;
    SlovarUrejevalnika &m_slovar;
    Vrsta m_vrsta;
    QStringList m_uporabniki, m_seznamTabel;
    QString m_lastnik, m_lastnikSeznama, m_tabela;
    QList<VrsticaMreze> m_mreza;
    QList<tipDBFStruktura> m_polja;
    QStringList m_masterji;
    std::unique_ptr<SplosnaStruktura> m_opis;
};

}  // namespace zvt
