/*
 * Builds log and result paths below the configured directories, reusing existing files whatever
 * the case of their names, and writes them through the Paths writers; a failed log write is
 * reported through the RunUi. ZadnjeOsvezitve keeps a bounded list of last runs, searched linearly
 * by kind, which is cleared before each load.
 */
#include "runtime/RunLog.h"

#include "runtime/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace zvt {

QString imeLogDatoteke(bool currMoreInstall, const QString &currUserAsVrba)
{
    return currMoreInstall ? QStringLiteral("ZVT_") + currUserAsVrba + QStringLiteral(".LOG")
                           : QStringLiteral("LUNA_SYS.LOG");
}

bool DajVLog(const QString &currDirLog, bool currMoreInstall, const QString &currUserAsVrba, const QStringList &meDyn,
             RunUi &ui)
{
    // normalizirajMapo gives the directory its closing '/' so the name can be appended; najdiPot
    // then reuses an existing log whose name differs only in case.
    const QString path = najdiPot(normalizirajMapo(currDirLog) + imeLogDatoteke(currMoreInstall, currUserAsVrba));
    QString error;
    if (!appendTextLines(path, meDyn, &error)) {
        ui.showMessage(QStringLiteral("Napaka pri pisanju v: ") + path + QStringLiteral("\n") + error,
                       DialogKind::Error);
        return false;
    }
    return true;
}

QString imeRezultataTabele(const QString &tabela)
{
    // Without a '.', lastIndexOf gives -1 and mid(0) keeps the whole name, so "VRBA.ARTIKLI" and
    // "ARTIKLI" both give "ARTIKLI.rez".
    const qsizetype dot = tabela.lastIndexOf(QLatin1Char('.'));
    return tabela.mid(dot + 1) + QStringLiteral(".rez");
}

QString potRezultata(const QString &transferDir, const QString &name)
{
    return najdiPot(normalizirajMapo(transferDir) + QLatin1String(ResultDirectory) + QLatin1Char('/') + name);
}

bool zapisiRezultat(const QString &transferDir, const QString &name, const QStringList &lines, QString *error)
{
    const QString dir = najdiPot(normalizirajMapo(transferDir) + QLatin1String(ResultDirectory));
    // The directory is looked up without regard to case, so an existing "Rezultati" is reused; it
    // is created only when nothing matches.
    if (!QFileInfo(dir).isDir() && !QDir().mkpath(dir)) {
        if (error)
            *error = QStringLiteral("Direktorija %1 ni mogoče ustvariti").arg(dir);
        return false;
    }
    return writeTextFile(potRezultata(transferDir, name), lines, error);
}

void infoMessage(RunUi &ui, bool pAutomatika, const QString &niz)
{
    if (!pAutomatika)
        ui.showMessage(niz, DialogKind::Information);
}

void ZadnjeOsvezitve::clear()
{
    m_entries.clear();
}

bool ZadnjeOsvezitve::dodaj(const QString &vrsta, const QString &datum)
{
    if (m_entries.size() >= MaxEntries)
        return false;
    m_entries.append({vrsta, datum});
    return true;
}

QString ZadnjeOsvezitve::najdizadnjiRefresh(const QString &vrsta) const
{
    for (const aCharChar &e : m_entries) {
        if (e.vrsta == vrsta)
            return e.datum;
    }
    return NoRun;
}

}  // namespace zvt
