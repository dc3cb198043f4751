// The groups pages on the desktop: "tabPrGrupe" (the groups preparation) and "tabPripr023"
// (the 023 text with its file), thin forms over the family's GrupeState.
#pragma once

#include <QString>
#include <QStringList>

class QPlainTextEdit;

namespace zvt::desktop {

// Registers the pages of the groups family (page id "GRUPE": tabPrGrupe, tabOsveziGrupe) and of
// the 023 groups ("GRUPE023": tabPripr023, TabOsvezi023).
void registerGroupPages();

// A memo's lines as the text files keep them: an empty memo has no line, and the line break
// after the last line opens none.
QStringList memoLines(const QPlainTextEdit &memo);
void setMemoLines(QPlainTextEdit &memo, const QStringList &lines);

}  // namespace zvt::desktop
