#include "runtime/CommandLine.h"

#include <limits>

namespace zvt {

namespace {

// Trimming as the command files have always been read: every character up to the blank
// counts as white space (tabs and other control characters included).
bool isTrimmed(QChar c)
{
    return c.unicode() <= u' ';
}

QString trimmed(const QString &s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isTrimmed(s.at(b)))
        ++b;
    while (e > b && isTrimmed(s.at(e - 1)))
        --e;
    return s.mid(b, e - b);
}

QString trimmedLeft(const QString &s)
{
    qsizetype b = 0;
    while (b < s.size() && isTrimmed(s.at(b)))
        ++b;
    return s.mid(b);
}

// The next blank-delimited word of `rest` (trimmed, upper-cased); `rest` keeps what follows
// the blank, at most `limit` characters. Without a blank the word is empty and `rest` stays.
QString nextWord(QString &rest, qsizetype limit)
{
    const qsizetype p = rest.indexOf(QLatin1Char(' '));
    const QString word = p < 0 ? QString() : trimmed(rest.left(p)).toUpper();
    rest = rest.mid(p + 1, limit);
    return word;
}

const QString kPrepareRefreshSql = QStringLiteral("PREPARE,REFRESH,SQL");

RazclenjenaVrstica parse(const QString &vrstica, qsizetype restLimit, qsizetype tailLimit)
{
    RazclenjenaVrstica r;
    QString s = vrstica;
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    s += QLatin1Char(' ');
    const qsizetype p = s.indexOf(QLatin1Char(' '));
    r.ukaz = trimmed(s.left(p)).toUpper();
    QString rest = s.mid(p + 1, restLimit);
    // An empty word is found in no text (the substring test of the command files never
    // matched an empty word), so a line that begins with a blank is split into words.
    if (!r.ukaz.isEmpty() && kPrepareRefreshSql.contains(r.ukaz)) {
        r.beseda2 = trimmed(rest);
        return r;
    }
    r.beseda2 = nextWord(rest, restLimit);
    if (trimmed(rest).isEmpty())
        return r;
    rest = trimmedLeft(rest);
    r.beseda3 = nextWord(rest, tailLimit);
    if (trimmed(rest).isEmpty())
        return r;
    r.beseda4 = nextWord(rest, tailLimit);
    return r;
}

}  // namespace

RazclenjenaVrstica razcleniVrstico(const QString &vrstica)
{
    RazclenjenaVrstica cut = parse(vrstica, MaxRestLength, MaxTailLength);
    constexpr qsizetype unlimited = std::numeric_limits<int>::max();
    const RazclenjenaVrstica whole = parse(vrstica, unlimited, unlimited);
    cut.predolga = cut.ukaz != whole.ukaz || cut.beseda2 != whole.beseda2 || cut.beseda3 != whole.beseda3
        || cut.beseda4 != whole.beseda4;
    return cut;
}

QString nadomestiBazo(const QString &baza, const QString &sourceBase, const QString &destBase)
{
    if (!baza.startsWith(QLatin1String("XXXXX")))
        return baza;
    return baza == QLatin1String("XXXXXS") ? sourceBase : destBase;
}

QString oznakaVrstice(const QString &vrstica)
{
    const qsizetype u = vrstica.indexOf(QLatin1Char('_'));  // 0-based; position u + 1
    if (u == 1)
        return {};
    if (u >= 2 && u <= 11)
        return vrstica.mid(1, u - 1);
    return QStringLiteral("XXX");
}

bool oznakaVkljucena(const QString &oznaka, const QString &currInclude)
{
    return !oznaka.isEmpty() && currInclude.contains(oznaka, Qt::CaseSensitive);
}

UkaznaVrstica razvrstiVrstico(const QString &vrstica, const QString &currInclude)
{
    UkaznaVrstica u;
    if (vrstica.startsWith(QLatin1Char('#')))
        return u;
    if (vrstica.startsWith(QLatin1Char('/')) && currInclude != QLatin1String("ALL")) {
        if (!oznakaVkljucena(oznakaVrstice(vrstica), currInclude))
            return u;
        u.besede = razcleniVrstico(vrstica);
        const qsizetype underscore = vrstica.indexOf(QLatin1Char('_'));
        u.ukaz = u.besede.ukaz.mid(underscore + 1, 30);
    } else {
        u.besede = razcleniVrstico(vrstica);
        u.ukaz = u.besede.ukaz;
    }
    u.izvedi = !u.ukaz.isEmpty();
    return u;
}

SeznamPostavk razdeliSeznam(const QString &seznam, bool prepare)
{
    SeznamPostavk r;
    if (prepare && seznam.contains(QLatin1Char('"'))) {
        const QString item = trimmed(seznam);
        if (!item.isEmpty())
            r.postavke << item;
        return r;
    }
    QString rest = seznam;
    if (!rest.endsWith(QLatin1Char(',')))
        rest += QLatin1Char(',');
    while (!rest.isEmpty()) {
        const qsizetype p = rest.indexOf(QLatin1Char(','));
        const QString item = trimmed(rest.left(p));
        rest = rest.mid(p + 1);
        if (rest.size() > MaxTailLength) {
            // Cut to 100 characters, the rest of the list would lose its closing comma and
            // its last items; such a list is refused as a whole.
            r.predolg = true;
            r.postavke.clear();
            return r;
        }
        if (!item.isEmpty())
            r.postavke << item;
    }
    return r;
}

PostavkaPriprave razdeliPostavkoPriprave(const QString &postavka)
{
    PostavkaPriprave r;
    const qsizetype q1 = postavka.indexOf(QLatin1Char('"'));
    if (q1 < 0) {
        r.tabela = trimmed(postavka);
        return r;
    }
    const qsizetype q2 = postavka.indexOf(QLatin1Char('"'), q1 + 1);
    r.tabela = trimmed(postavka.left(q1));
    r.filterNotClosed = q2 < 0;
    r.filter = trimmed(q2 < 0 ? postavka.mid(q1 + 1) : postavka.mid(q1 + 1, q2 - q1 - 1));
    return r;
}

bool isPlainItemName(const QString &item)
{
    const QString name = item.trimmed();
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && name != QLatin1String(".") && name != QLatin1String("..");
}

QString imeUkazneDatoteke(const QString &runParamType)
{
    return runParamType.startsWith(QLatin1Char('@')) ? runParamType.mid(1) : QString();
}

QString enaUkaznaVrstica(const QString &runParamType, const QString &runParamvalue1, const QString &runParamvalue2,
                         const QString &runParamvalue3)
{
    return runParamType + QLatin1Char(' ') + runParamvalue1 + QLatin1Char(' ') + runParamvalue2 + QLatin1Char(' ')
        + runParamvalue3;
}

QString stavekSql(const QString &beseda2)
{
    if (beseda2.size() < 2)
        return {};
    return beseda2.mid(1, beseda2.size() - 2);
}

}  // namespace zvt
