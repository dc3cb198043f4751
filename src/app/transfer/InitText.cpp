/*
 * Parses the groups and palettes initialisation texts, and loads and saves them as files of the
 * transfer directory. preberiInicializacijoGrup fills a fixed GroupTable whose entry looks up
 * codes. preberiInicializacijoPalet builds a growing PaletteGroups whose forCode falls back to its
 * last block. Both take a block's code from its head line through headCode; loadPageInitText and
 * savePageInitText wrap loadInitFile and saveInitFile for the pages, showing a returned reason as
 * an error dialog.
 */
#include "transfer/InitText.h"

#include "transfer/TransferContext.h"

#include "runtime/Paths.h"
#include "runtime/RunUi.h"

#include <QFileInfo>

namespace zvt::transfer {

namespace {

// A head line's code: the text before the first blank, the whole line when it has none.
QString headCode(const QString &line)
{
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    return blank < 0 ? line : line.left(blank);
}

QString withoutTrailingBlanks(QString s)
{
    // isSpace also removes tabs and a trailing CR, not only blanks.
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    s.truncate(n);
    return s;
}

}  // namespace

const tipGrupaStr *GroupTable::entry(const QString &code) const
{
    // Entry 0 is never searched; with zadnji at -1 or 0 the loop does not run and the result is
    // nullptr. With duplicate codes the lowest entry wins.
    for (int i = 1; i <= zadnji && i < Entries; ++i)
        if (grupe[size_t(i)].grupa == code)
            return &grupe[size_t(i)];
    return nullptr;
}

bool preberiInicializacijoGrup(const QStringList &lines, GroupTable &table, QString *error)
{
    // Reset first, so a table reused for a second text keeps nothing from the first.
    table = GroupTable();
    int zadnji = 0;
    // Before any "###" the parser is in entry 0's head, so a first line that is not "###" becomes
    // entry 0's header.
    bool glava = true;
    bool polja = false;
    for (const QString &vrstica : lines) {
        const QString l = vrstica.trimmed();
        // "###" comes first: it is never a header, even right after another marker.
        if (l == QLatin1String("###")) {
            // MaxBlocks is 99, so entries 1 to 99 fit and the hundredth "###" is refused. Example:
            // "###", "A01 STORITVE", "X1", "POLJA", "F" gives entry 1 with code A01, services on,
            // aktivnosti "X1," and seznam "A01,".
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
            g.grupa = headCode(l);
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

const tipGrupaStr *PaletteGroups::forCode(const QString &code) const
{
    if (grupe.empty())
        return nullptr;
    // Every block but the last is searched, and the last answers any code not found before it.
    // Example: with blocks A, B, C, code "B" gives B and "Z" gives C.
    for (size_t i = 0; i + 1 < grupe.size(); ++i)
        if (grupe[i].grupa == code)
            return &grupe[i];
    return &grupe.back();
}

PaletteGroups preberiInicializacijoPalet(const QStringList &lines)
{
    PaletteGroups p;
    if (lines.isEmpty())
        return p;
    // A non-empty text always has at least one block, so forCode never gives nullptr for it; each
    // "###" adds one more.
    p.grupe.emplace_back();
    bool glava = true;
    for (const QString &vrstica : lines) {
        const QString l = withoutTrailingBlanks(vrstica);
        if (l == QLatin1String("###")) {
            p.grupe.emplace_back();
            glava = true;
            continue;
        }
        if (!glava)
            continue;  // a comment
        tipGrupaStr &g = p.grupe.back();
        g.grupa = headCode(l);
        g.storitve = l.contains(QLatin1String("STORITVE"));
        p.seznam += g.grupa + QLatin1Char(',');
        glava = false;
    }
    return p;
}

QString initFilePath(const QString &dir, const QString &name)
{
    return najdiPot(normalizirajMapo(dir) + name);
}

bool loadInitFile(const QString &dir, const QString &name, QStringList &memo, bool *found, QString *error)
{
    const QString pot = initFilePath(dir, name);
    // `found` tells only whether a plain file is at the path, and it is set even when the read
    // then fails.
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

bool loadPageInitText(TransferContext &ctx, const QString &name, QStringList &memo, bool *found, bool emptyWhenMissing)
{
    QString why;
    bool there = false;
    if (!loadInitFile(ctx.transferDir(), name, memo, &there, &why)) {
        ctx.ui().showMessage(why, DialogKind::Error);
        return false;
    }
    // The memo is cleared only for a missing file; a read failure has already returned, leaving
    // `found` unset.
    if (!there && emptyWhenMissing)
        memo.clear();
    if (found)
        *found = there;
    return true;
}

bool savePageInitText(TransferContext &ctx, const QString &name, const QStringList &memo)
{
    QString why;
    if (saveInitFile(ctx.transferDir(), name, memo, &why))
        return true;
    ctx.ui().showMessage(why, DialogKind::Error);
    return false;
}

}  // namespace zvt::transfer
