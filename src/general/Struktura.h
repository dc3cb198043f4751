// Structure files of general tables and the description they give.
//
// A structure file (".str" for an ordinary table, ".mst" for a master table whose DBF file
// translates codes) names the table, its key columns, the column numbered automatically with
// its numbering statement, and the columns that travel. Its header lines ("TABELA=",
// "KLJUC=", "AUTO=") end at the first line that contains the word "STRUKTURA"; every line
// after it describes one column as eight comma-separated items:
//
//     name, U when updated, type, length, decimals, (reserved), master code column, master table
//
// The reader follows the format as the structure editors write it and as people have edited
// it by hand for years: any header line other than TABELA and KLJUC, a blank one included,
// clears the numbering, and an empty column name ends the column list.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <stdexcept>

namespace zvt {

class RunUi;

namespace transfer {
class TransferContext;
}

struct tipKljuc {
    QString imePolja;
    QString tipPolja;  // upper-cased
};

struct tipKolone {
    QString imePolja;
    bool update = false;  // flag "U": the column is updated when an existing row differs
    QString tipPolja;     // upper-cased
    int dolzina = 0;
    int decMest = 0;
    int pozOd = 0;        // 1-based start in a record made of all columns in order
    QString mKolona;      // code column of the master table; set for a translated column
    QString mTabela;      // master table of a translated column
};

// The description of the current general table.
struct SplosnaStruktura {
    static constexpr int MaxKljucev = 6;
    static constexpr int MaxKolon = 101;

    QString tabela;          // after the schema substitution
    QString tabelaZapisana;  // as the structure file writes it (the long-text keys use it)
    QString poljeAuto;
    QString sekAuto;         // upper-cased
    std::array<tipKljuc, MaxKljucev> aKljuc{};
    std::array<tipKolone, MaxKolon> aKolone{};

    // Empties the key and column lists, as the callers do before a file is read.
    void pocisti();
    // The key entries up to the first empty name.
    QList<tipKljuc> kljuci() const;
    // The column entries up to the first empty name.
    QList<tipKolone> kolone() const;
    // The column record of `ime` (compared without regard to case), or nullptr.
    const tipKolone *kolona(const QString &ime) const;
    // The table part after the first ".", or the whole name.
    QString currTabela() const;
    // The owner prefix up to and including the first ".", or empty.
    QString predpona() const;
};

// A structure file that cannot be read as a whole: a length that is not a number, more keys
// or columns than the description holds. The message names the file's line.
class NapakaStrukture : public std::runtime_error {
public:
    explicit NapakaStrukture(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &sporocilo() const { return m_message; }

private:
    QString m_message;
};

// The dictionary check of column names (`ColumnExists`). Called with column "#####" it only
// prepares the check for `owner` and `table` (a "." in `table` overrides the owner) and
// gives false; with a column name it tells whether the column exists and, when it does not
// and `show` is set, shows the owner, ".", the table, "  polje: ", the column and
// "  NE OBSTAJA!".
class PreverjanjeStolpcev {
public:
    virtual ~PreverjanjeStolpcev() = default;
    virtual bool ColumnExists(const QString &owner, const QString &table, const QString &column, bool show) = 0;
};

// ColumnExists over the session of a run, through "dba_tab_columns".
class SlovarStolpcev : public PreverjanjeStolpcev {
public:
    explicit SlovarStolpcev(transfer::TransferContext &ctx) : m_ctx(ctx) {}
    bool ColumnExists(const QString &owner, const QString &table, const QString &column, bool show) override;

private:
    transfer::TransferContext &m_ctx;
    QString m_lastnik, m_tabela;
};

// Removes and returns the text before the first "," of `line`, trimmed; the rest becomes the
// text after the comma, at most 100 characters. Without a comma the whole line is returned
// and the line becomes empty. `cut`, when given, is set when more than blanks were dropped
// from the rest: the reader refuses such a line rather than read it changed.
QString NextListItem(QString &line, bool *cut = nullptr);

constexpr qsizetype MaxStructureValue = 100;

// Why the numbering statement of an AUTO line may not run, or empty text when it may. A
// structure file travels with the DBF files, so only the forms the numbering needs pass: one
// SELECT (no second statement, no INTO, no FOR UPDATE), or a block whose only statement is
// ":naslednji := [owner.]getSequence('literal')", with or without begin and end.
QString checkNumberingStatement(const QString &statement);

// Reads the lines of a structure file into `opis` and gives the number of columns read, or
// -1 when a named column does not exist in the table (each one was shown, and the
// description is complete all the same). `zamenjaj` is the schema substitution of the
// installation being served. Throws NapakaStrukture for a file it cannot read as a whole:
// one without its STRUKTURA line, a value that the 100-character limit would cut, a
// numbering statement that checkNumberingStatement refuses, a length that is not a number,
// more keys or columns than the description holds.
int ParseStructure(const QStringList &meDyn, SplosnaStruktura &opis, const std::function<QString(const QString &)> &zamenjaj,
                   PreverjanjeStolpcev &preveri, const QString &imeDatoteke = QString());

// True for a plain SQL identifier (a letter, then letters, digits, "_", "$", "#"), the only
// names from a structure file that go into statement text.
bool jeIdentifikator(const QString &ime);
// True for "TABLE" or "OWNER.TABLE" made of plain identifiers.
bool jeImeTabele(const QString &ime);
// Checks every table and column name of the description; the first that is not a plain
// identifier gives a message naming it, else empty text.
QString preveriImena(const SplosnaStruktura &opis);

// The key names joined by `locilo` ("," and a blank on the refresh page, a blank on the
// preparation page).
QString kljuciZaStran(const SplosnaStruktura &opis, const QString &locilo);
// The auto field of the pages: a blank, poljeAuto, ",  " and sekAuto; empty without numbering.
QString autoZaStran(const SplosnaStruktura &opis);

}  // namespace zvt
