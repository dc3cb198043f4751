// The groups initialisation text: which groups a groups transfer carries, with which
// activities and whether their services go too; the 023 list; and the files in the transfer
// directory that keep both texts.
#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace zvt::groups {

// One block of the groups text.
struct tipGrupaStr {
    QString grupa;       // CODE_061
    bool storitve = false;
    QString aktivnosti;  // selector lines, each followed by a comma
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

// Parses the groups text. A text with more blocks than the table holds is refused: false with
// `error` naming the limit, and the table is left empty.
bool preberiInicializacijoGrup(const QStringList &lines, GroupTable &table, QString *error);

// The 023 list: a comma, then every line trimmed and followed by a comma (",G1,G2,").
QString preberiSeznam023(const QStringList &lines);

// True when activity `code` is taken by the selectors of a block: all activities when the
// selectors are empty or the single line "*", otherwise a plain substring test; an empty code
// is never taken by the substring test.
bool activityTaken(const QString &aktivnosti, const QString &code);

inline const QString GroupsFileName = QStringLiteral("xg_grupe.str");
inline const QString Groups023FileName = QStringLiteral("xg_023.str");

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

}  // namespace zvt::groups
