// The initialisation texts that choose what a groups or palettes transfer carries: the user
// writes them on the preparation page and keeps them in a text file of the transfer directory.
// Both read blocks separated by "###" whose first line (the head) names a code, with
// "STORITVE" in the head asking for the services too; they differ in what else they read.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace zvt::transfer {

class TransferContext;

// One block of an initialisation text.
struct tipGrupaStr {
    QString grupa;       // the code (CODE_061 for groups, CODE_116 for palettes)
    bool storitve = false;
    QString aktivnosti;  // groups: selector lines, each followed by a comma; palettes: empty
};

// The groups text parsed: entry 0 takes a header written before the first "###"; the
// transfers use entries 1 to `zadnji`, which may be -1 (an empty text) or 0.
struct GroupTable {
    static constexpr int Entries = 100;
    static constexpr int MaxBlocks = Entries - 1;
    std::array<tipGrupaStr, Entries> grupe;
    int zadnji = 0;
    QString seznam;  // every parsed code followed by a comma ("A01,B02,")

    // The entry whose code is exactly `code` among 1..zadnji, or nullptr.
    const tipGrupaStr *entry(const QString &code) const;
};

// Parses the groups text (lines trimmed on both sides; selector lines up to "POLJA"). A text
// with more blocks than the table holds is refused: false with `error` naming the limit, and
// the table is left empty.
bool preberiInicializacijoGrup(const QStringList &lines, GroupTable &table, QString *error);

// The palettes text parsed: every block in text order, as many as the text holds.
struct PaletteGroups {
    std::vector<tipGrupaStr> grupe;
    QString seznam;  // every head line's code followed by a comma ("12,A7,")

    // The block that decides for palette `code`: the first block except the last whose code
    // equals it, else the last; nullptr for a text without blocks.
    const tipGrupaStr *forCode(const QString &code) const;
};

// Reads the palettes text: lines lose their trailing blanks only; "###" ends a block; a
// block's first line is its head (the code up to the first blank, so a head that begins with
// a blank has an empty code; services when "STORITVE" occurs, exact case); every other line is
// a comment. A block without a head (two "###" in a row, or "###" last) has an empty code and
// adds nothing to the list.
PaletteGroups preberiInicializacijoPalet(const QStringList &lines);

// The path of `name` in `dir`, found without regard to case; the name as given when the
// folder has no such file.
QString initFilePath(const QString &dir, const QString &name);

// Loads `name` from `dir` into `memo` when the file exists; a missing file leaves the memo as
// it is and gives true. False with `error` when the file exists but cannot be read (then the
// memo is kept too). `found` tells whether the file was there.
bool loadInitFile(const QString &dir, const QString &name, QStringList &memo, bool *found, QString *error);

// Writes `memo` (even when empty) over the file `name` in `dir` (Windows-1250, CR LF). A
// character Windows-1250 lacks is refused, naming the line; the old file then stays.
bool saveInitFile(const QString &dir, const QString &name, const QStringList &memo, QString *error);

// A page's text and its file in the transfer directory, as the pages' buttons handle them: the
// same as loadInitFile and saveInitFile, with a failure shown to the user. With
// `emptyWhenMissing` a missing file empties the memo instead of leaving it as it is.
bool loadPageInitText(TransferContext &ctx, const QString &name, QStringList &memo, bool *found, bool emptyWhenMissing = false);
bool savePageInitText(TransferContext &ctx, const QString &name, const QStringList &memo);

}  // namespace zvt::transfer
