#include "runtime/Zamenjave.h"

namespace zvt {

namespace {

bool replacesAfter(QChar c)
{
    switch (c.unicode()) {
    case u'*':
    case u'.':
    case u' ':
    case u'(':
    case u'=':
    case u',':
    case u'<':
    case u'>':
        return true;
    default:
        return false;
    }
}

// One left-to-right pass for one pattern. The character before a match is looked up in the
// remaining text only, so a prefix right after a replaced or kept prefix stays as written.
QString replacePass(const QString &text, const QString &pattern, const QString &replacement)
{
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype m = text.indexOf(pattern, from, Qt::CaseInsensitive);
        if (m < 0) {
            out += QStringView(text).mid(from);
            return out;
        }
        if (m == from || !replacesAfter(text.at(m - 1))) {
            out += QStringView(text).mid(from, m - from + pattern.size());
        } else {
            out += QStringView(text).mid(from, m - from);
            out += replacement;
        }
        from = m + pattern.size();
    }
}

}  // namespace

QString zamenjave(const QString &niz, const QString &tip, const QString &userAsVrba, const QString &userAsFaktur)
{
    const QString end = tip == QLatin1String("SQL") ? QStringLiteral(".") : QStringLiteral(" ");
    const QString once = replacePass(niz, QStringLiteral("VRBA") + end, userAsVrba + end);
    return replacePass(once, QStringLiteral("FAKTUR") + end, userAsFaktur + end);
}

}  // namespace zvt
