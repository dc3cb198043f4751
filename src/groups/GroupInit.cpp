#include "groups/GroupInit.h"

#include "runtime/Paths.h"

#include <QFileInfo>

namespace zvt::groups {

const tipGrupaStr *GroupTable::entry(const QString &code) const
{
    for (int i = 1; i <= zadnji && i < Entries; ++i)
        if (grupe[size_t(i)].grupa == code)
            return &grupe[size_t(i)];
    return nullptr;
}

bool preberiInicializacijoGrup(const QStringList &lines, GroupTable &table, QString *error)
{
    table = GroupTable();
    int zadnji = 0;
    bool glava = true;
    bool polja = false;
    for (const QString &vrstica : lines) {
        const QString l = vrstica.trimmed();
        // "###" comes first: it is never a header, even right after another marker.
        if (l == QLatin1String("###")) {
            if (++zadnji > GroupTable::MaxBlocks) {
                table = GroupTable();
                if (error)
                    *error = QStringLiteral("Inicializacija grup ima več kot %1 blokov (###); največ jih je %1. Nič ni pripravljeno.")
                                 .arg(GroupTable::MaxBlocks);
                return false;
            }
            table.grupe[size_t(zadnji)].aktivnosti.clear();
            glava = true;
            polja = false;
            continue;
        }
        tipGrupaStr &g = table.grupe[size_t(zadnji)];
        if (glava) {
            // Whatever the line holds, it is the header: an empty line gives an empty code.
            g.storitve = l.contains(QLatin1String("STORITVE"));
            const qsizetype presledek = l.indexOf(QLatin1Char(' '));
            g.grupa = presledek < 0 ? l : l.left(presledek);
            table.seznam += g.grupa + QLatin1Char(',');
            glava = false;
        } else if (l == QLatin1String("POLJA")) {
            polja = true;
        } else if (!polja && !l.isEmpty()) {
            g.aktivnosti += l + QLatin1Char(',');
        }
    }
    // Only the one trailing entry without a code goes; an empty text leaves -1.
    if (table.grupe[size_t(zadnji)].grupa.isEmpty())
        --zadnji;
    table.zadnji = zadnji;
    return true;
}

QString preberiSeznam023(const QStringList &lines)
{
    QString s;
    for (const QString &l : lines)
        s += l.trimmed() + QLatin1Char(',');
    return QLatin1Char(',') + s;
}

bool activityTaken(const QString &aktivnosti, const QString &code)
{
    if (aktivnosti.isEmpty() || aktivnosti == QLatin1String("*,"))
        return true;
    return !code.isEmpty() && aktivnosti.contains(code);
}

QString initFilePath(const QString &dir, const QString &name)
{
    return najdiPot(normalizirajMapo(dir) + name);
}

bool loadInitFile(const QString &dir, const QString &name, QStringList &memo, bool *found, QString *error)
{
    const QString pot = initFilePath(dir, name);
    const bool obstaja = QFileInfo(pot).isFile();
    if (found)
        *found = obstaja;
    if (!obstaja)
        return true;
    QStringList vrstice;
    if (!readTextLines(pot, vrstice, error))
        return false;
    memo = vrstice;
    return true;
}

bool saveInitFile(const QString &dir, const QString &name, const QStringList &memo, QString *error)
{
    // The file that is there, whatever the case of its name, is replaced: never a twin beside it.
    return writeTextFile(initFilePath(dir, name), memo, error);
}

}  // namespace zvt::groups
