// File texts turned into bind values for columns a family declares as numbers. An empty text
// binds NULL; a text that is not such a number is the row's error, never a rounded or zero
// value.
#pragma once

#include <QString>
#include <QVariant>

namespace zvt::transfer {

// An integer, or NULL for an empty text. Blanks around the digits are allowed (N fields read
// right-aligned); "15.5" or "15,0" is refused. Throws RowError naming `field` and the text.
QVariant celoAliNull(const QString &text, const QString &field);

// A decimal number, or NULL for an empty text; "," is taken as the decimal point. Throws
// RowError naming `field` and the text.
QVariant realnoAliNull(const QString &text, const QString &field);

}  // namespace zvt::transfer
