/*
 * Turns a field's text into a value to bind. Blank text gives a null QVariant, otherwise a whole
 * number or a double. Text that does not parse throws RowError naming the field and the text.
 */
#include "transfer/BoundValues.h"

#include "transfer/TransferDbf.h"

#include "formats/NumberText.h"

namespace zvt::transfer {

namespace {
[[noreturn]] void refuse(const QString &text, const QString &field, const char *what)
{
    throw RowError(QStringLiteral("polje %1: \"%2\" ni %3").arg(field, text, QString::fromUtf8(what)));
}
}  // namespace

QVariant celoAliNull(const QString &text, const QString &field)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    if (!ok)
        refuse(text, field, "celo število");
    return QVariant(v);
}

QVariant realnoAliNull(const QString &text, const QString &field)
{
    if (text.trimmed().isEmpty())
        return {};
    const QString n = formats::normalisedNumber(text);
    bool ok = false;
    const double v = n.toDouble(&ok);
    // Text that is not blank but normalises to nothing is refused as well.
    if (n.isEmpty() || !ok)
        refuse(text, field, "število");
    return QVariant(v);
}

}  // namespace zvt::transfer
