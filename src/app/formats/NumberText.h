// The one owner of the number text forms that cross the program's layers.
//
// The program writes numbers with a decimal point, never a locale's separator; where it reads a
// number that a person or another installation wrote, it accepts a decimal comma too. Numbers
// are compared as numbers, so "4,2", "4.2" and "4.20" are one value.
#pragma once

#include <QString>

#include <optional>

namespace zvt::formats {

// The text of a number as written by a person or another installation, with "," taken as
// the decimal point, trimmed; empty when it is not a plain decimal number (sign, digits, at
// most one point).
inline QString normalisedNumber(const QString &text)
{
    QString s = text.trimmed();
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    if (s.isEmpty())
        return {};
    qsizetype i = 0;
    if (s.at(0) == QLatin1Char('-') || s.at(0) == QLatin1Char('+'))
        ++i;
    bool digit = false, point = false;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c.isDigit() && c.unicode() < 128)
            digit = true;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else
            return {};
    }
    return digit ? s : QString();
}

// The canonical text of a decimal number for comparison: no "+", no leading zeros, no trailing
// zeros after the point, no lone point, "0" for every zero. Empty for what is not a number.
inline QString canonicalNumber(const QString &text)
{
    QString s = normalisedNumber(text);
    if (s.isEmpty())
        return {};
    bool negative = false;
    if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
        negative = s.startsWith(QLatin1Char('-'));
        s.remove(0, 1);
    }
    QString whole = s, fraction;
    if (const qsizetype p = s.indexOf(QLatin1Char('.')); p >= 0) {
        whole = s.left(p);
        fraction = s.mid(p + 1);
    }
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString out = fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction;
    if (negative && out != QLatin1String("0"))
        out.prepend(QLatin1Char('-'));
    return out;
}

// True when the two texts are the same number (both empty counts as equal); texts that are not
// numbers compare as text.
inline bool sameNumber(const QString &a, const QString &b)
{
    const QString ca = canonicalNumber(a), cb = canonicalNumber(b);
    if (ca.isEmpty() || cb.isEmpty())
        return a.trimmed() == b.trimmed();
    return ca == cb;
}

}  // namespace zvt::formats
