// The groups initialisation text: which groups a groups transfer carries, with which
// activities and whether their services go too; the 023 list; and the files in the transfer
// directory that keep both texts. The parser and the file helpers are the transfer kernel's,
// shared with the palettes.
#pragma once

#include "transfer/InitText.h"

#include <QString>
#include <QStringList>

namespace zvt::groups {

using transfer::GroupTable;
using transfer::initFilePath;
using transfer::loadInitFile;
using transfer::preberiInicializacijoGrup;
using transfer::saveInitFile;
using transfer::tipGrupaStr;

// The 023 list: a comma, then every line trimmed and followed by a comma (",G1,G2,").
QString preberiSeznam023(const QStringList &lines);

// True when activity `code` is taken by the selectors of a block: all activities when the
// selectors are empty or the single line "*", otherwise a plain substring test; an empty code
// is never taken by the substring test.
bool activityTaken(const QString &aktivnosti, const QString &code);

inline const QString GroupsFileName = QStringLiteral("xg_grupe.str");
inline const QString Groups023FileName = QStringLiteral("xg_023.str");

}  // namespace zvt::groups
