// The command interpreter: the lines of a command list, CONNECT, LARGERB, SQL, REPLIKACIJA,
// and REFRESH and PREPARE lists, whose items start the families the registry holds.
#include "core/ZvtRun.h"

#include "core/RunShared.h"
#include "core/Cancel.h"
#include "settings/Kript.h"
#include "oracle/OracleQuery.h"
#include "runtime/Paths.h"
#include "runtime/VersionInfo.h"
#include "runtime/Zamenjave.h"

#include <QDir>
#include <QFileInfo>

namespace zvt {

using namespace core;

// ---- Command list -----------------------------------------------------------------------

bool ZvtRun::izvediUkaze()
{
    // Every list starts outside replication and with no lines from an earlier run; only a
    // REPLIKACIJA line turns replication on.
    p_replikacija = false;
    p_sl.clear();
    // Without a session or declared run parameters, or without a command type, there is nothing to
    // run, and that is not a failure.
    if (!(osOracle.Connected() || declRunParam) || runParamType.isEmpty())
        return true;

    // A type without a leading '@' is itself one command line built from the three values; with
    // '@' a list is loaded, and the values become source base, destination base and include.
    if (!runParamType.startsWith(QLatin1Char('@'))) {
        p_sl << enaUkaznaVrstica(runParamType, runParamvalue1, runParamvalue2, runParamvalue3);
    } else {
        if (!naloziUkaze()) {
            oznaciStatus(IzhodniStatus::Neuspeh);
            return false;
        }
        // The word NULL keeps the base already set rather than replacing it.
        if (runParamvalue1 != QLatin1String("NULL"))
            p_sourceBase = runParamvalue1;
        if (runParamvalue2 != QLatin1String("NULL"))
            p_destBase = runParamvalue2;
        currInclude = runParamvalue3;
    }

    bool ok = true;
    // The loop walks a copy, so it is not affected if p_sl changes while the lines run.
    const QStringList seznam = p_sl;
    try {
        for (const QString &vrstica : seznam) {
            // "Prekini" stops one transfer; a signal ends the whole run.
            if (signalPrekinitve()) {
                // A signal stops the remaining lines and counts as errors, not as a failed run.
                m_ui.showMessage(QStringLiteral("Izvajanje ukazov je prekinjeno."), DialogKind::Warning);
                oznaciStatus(IzhodniStatus::Napake);
                ok = false;
                break;
            }
            pAutomatika = true;
            const UkaznaVrstica u = razvrstiVrstico(vrstica, currInclude);
            // Lines the classifier marks as not to run are skipped and leave the result as it is.
            if (!u.izvedi)
                continue;
            // Only a failed CONNECT makes izvediVrstico return false; every other command reports
            // its own trouble and lets the list go on.
            if (!izvediVrstico(u, vrstica)) {
                ok = false;
                break;
            }
        }
    } catch (const std::exception &e) {
        // An error that no transfer handles ends the list at this line.
        m_ui.showMessage(sporociloNapake(e), DialogKind::Error);
        // An exception that escapes a command marks the run failed, the harsher status than
        // Napake.
        oznaciStatus(IzhodniStatus::Neuspeh);
        ok = false;
    }
    // However the list ended, a segment it switched on goes off again.
    izklopiLargeRBNaKoncu();
    return ok;
}

bool ZvtRun::izvediVrstico(const UkaznaVrstica &u, const QString &vrstica)
{
    // An over-long line is reported by its first 80 characters and skipped; returning true keeps
    // the rest of the list running.
    if (u.besede.predolga) {
        m_ui.showMessage(QStringLiteral("Ukazna vrstica je daljša, kot jo ZVT sprejme, in ni izvedena: ") + vrstica.left(80)
                             + QStringLiteral(" ..."),
                         DialogKind::Error);
        oznaciStatus(IzhodniStatus::Napake);
        return true;
    }
    // CONNECT is the only command whose result decides whether the list continues.
    if (u.ukaz == QLatin1String("CONNECT"))
        return ukazConnect(u.besede);
    if (u.ukaz == QLatin1String("LARGERB"))
        ukazLargeRB(u.besede);
    else if (u.ukaz == QLatin1String("SQL"))
        ukazSql(u.besede);
    else if (u.ukaz == QLatin1String("REPLIKACIJA"))
        ukazReplikacija();
    else if (u.ukaz == QLatin1String("REFRESH"))
        ukazSeznam(transfer::Direction::Refresh, u.besede);
    else if (u.ukaz == QLatin1String("PREPARE"))
        ukazSeznam(transfer::Direction::Prepare, u.besede);
    // Any other word does nothing.
    return true;
}

// Word 4 names the database, resolved against the source and destination bases; word 2 is the
// user; connectGeslo may change the password and sets pautoG, which izvediPrijavo reads later.
bool ZvtRun::ukazConnect(const RazclenjenaVrstica &w)
{
    const QString baza = nadomestiBazo(w.beseda4, p_sourceBase, p_destBase);
    QString geslo = currPassword;
    QString napaka;
    pautoG = connectGeslo(m_ini, baza, w.beseda2, geslo, w.beseda3, &napaka);
    if (!napaka.isEmpty())
        m_ui.showMessage(napaka, DialogKind::Warning);
    // The password from connectGeslo is kept even when it reported a problem.
    currPassword = geslo;
    if (!w.beseda2.isEmpty())
        currUser = w.beseda2;
    if (!baza.isEmpty())
        currServer = baza;
    // In a multi-installation run the server is always the installation's instance, and the users
    // VRBA and FAKTUR are swapped for that installation's own users and passwords, overriding
    // words 2 and 4.
    if (currMoreInstall) {
        currServer = currInstanceAs;
        if (w.beseda2 == QLatin1String("VRBA")) {
            currUser = currUserAsVrba;
            currPassword = currPassAsVrba;
        } else if (w.beseda2 == QLatin1String("FAKTUR")) {
            currUser = currUserAsFaktur;
            currPassword = currPassAsFaktur;
        }
    }

    // The database goes through the alias list; a name not in it becomes empty, and btConnectClick
    // then refuses. The last field leaves the settings unsaved.
    LoginFields f{currUser, currPassword, dialogBaza(currServer), false};
    const auto connect = [this](const LoginFields &x) { return btConnectClick(x); };
    // Only an interactive dialog gets a second try; in batch a failed connect ends the list.
    if (!btConnectClick(f) && m_login.interaktiven())
        m_login.exec(f, false, connect);

    menijiOmogoceni = osOracle.Connected();
    caption = pOrgMainCaption + QStringLiteral("       ") + currUser.toUpper() + QLatin1Char('@') + currServer.toUpper();
    if (aliJeVecInstacijNaTrenutniInstanci(currServer))
        caption += QStringLiteral("  (MULTIUSER) ");
    if (!osOracle.Connected()) {
        // Nothing of the list can run without a session.
        oznaciStatus(IzhodniStatus::Neuspeh);
        return false;
    }
    // The log parameters are set up again for each new session.
    inicializirajParametre();
    return true;
}

// Word 2 OFF switches the segment off and drops the duty to switch it off at the end; any other
// word switches it on, and only a successful switch makes the end of the list turn it off again.
void ZvtRun::ukazLargeRB(const RazclenjenaVrstica &w)
{
    if (w.beseda2 == QLatin1String("OFF")) {
        strani.mmActivateLargeRB = true;
        mmActivateLargeRBClick();
        m_largeRBOdKoncu = false;
    } else {
        strani.mmActivateLargeRB = false;
        if (mmActivateLargeRBClick())
            m_largeRBOdKoncu = true;
    }
}

// The flag is cleared first, so a second call does nothing.
void ZvtRun::izklopiLargeRBNaKoncu()
{
    if (!m_largeRBOdKoncu)
        return;
    m_largeRBOdKoncu = false;
    strani.mmActivateLargeRB = true;
    mmActivateLargeRBClick();
}

// A failing statement is reported together with its text and counted as an error; the list goes
// on. Nothing is committed here.
void ZvtRun::ukazSql(const RazclenjenaVrstica &w)
{
    const QString stavek = stavekSql(w.beseda2);
    try {
        TOracleQuery q(&osOracle);
        q.SQL() << stavek;
        q.Execute();
    } catch (const std::exception &e) {
        m_ui.showMessage(QStringLiteral("NAPAKA pri izvajanju: ") + stavek + QStringLiteral("\r\n") + sporociloNapake(e),
                         DialogKind::Error);
        oznaciStatus(IzhodniStatus::Napake);
    }
}

// From here on, the list saves and logs into the replication directories, and the last clean runs
// are read from the journal.
void ZvtRun::ukazReplikacija()
{
    p_replikacija = true;
    currSaveDir = currReplSaveDir;
    currDirLog = currReplDirLog;
    naloziZadnjeOsvezitve();
}

// A PREPARE list sets p_autoPrepare, and nothing here clears it again. A list too long to split
// runs none of its items.
void ZvtRun::ukazSeznam(transfer::Direction smer, const RazclenjenaVrstica &w)
{
    if (smer == transfer::Direction::Prepare)
        p_autoPrepare = true;
    const SeznamPostavk s = razdeliSeznam(w.beseda2, smer == transfer::Direction::Prepare);
    if (s.predolg) {
        m_ui.showMessage(transfer::directionWord(smer) + QStringLiteral(": seznam je daljši, kot ga ZVT sprejme, in ni izveden: ")
                             + w.beseda2.left(80) + QStringLiteral(" ..."),
                         DialogKind::Error);
        oznaciStatus(IzhodniStatus::Napake);
        return;
    }
    for (const QString &postavka : s.postavke) {
        // Only a signal ends the list between items; the page's Prekini is cleared again for each
        // transfer in zazeniPrenos.
        if (signalPrekinitve())
            return;
        zazeniPrenos(smer, postavka, w.beseda3);
    }
}

// Returns false after reporting when the name holds a path, so the item is not run.
bool ZvtRun::jeNavadnaPostavka(transfer::Direction smer, const QString &postavka, const QString &ime)
{
    // Items name files inside the transfer directory.
    if (isPlainItemName(ime))
        return true;
    m_ui.showMessage(transfer::directionWord(smer) + QStringLiteral(": ime postavke ") + postavka
                         + QStringLiteral(" ne sme vsebovati poti (/ ali \\); postavka mora biti datoteka v direktoriju prenosa."),
                     DialogKind::Error);
    oznaciStatus(IzhodniStatus::Napake);
    return false;
}

void ZvtRun::zazeniPrenos(transfer::Direction smer, const QString &postavka, const QString &pot)
{
    using transfer::Direction;
    transfer::TransferRequest r;
    r.direction = smer;
    r.item = postavka;
    // Word 3 comes upper-cased from the parser; the directory is found without regard to case.
    r.path = pot.isEmpty() ? QString() : najdiPot(normalizirajMapo(pot));
    const transfer::FamilyDescriptor *druzina = m_registry.family(smer, postavka);
    // An item that no registered family claims runs as a general transfer of the table it names.
    r.general = druzina == nullptr;

    if (druzina) {
        // The command starts the family as its menu item and page button would, with the
        // page's check-only box cleared and word 3 in the page's path field.
        if (smer == Direction::Refresh && !druzina->checkOnlyBox.isEmpty())
            strani.checkBoxes.insert(druzina->checkOnlyBox, false);
        if (!r.path.isEmpty() && !druzina->pathField.isEmpty())
            strani.pathFields.insert(druzina->pathField, r.path);
    } else {
        // A general preparation splits the item into table and filter; an unclosed quote or a
        // missing table is reported and nothing runs.
        if (smer == Direction::Prepare) {
            const PostavkaPriprave pp = razdeliPostavkoPriprave(postavka);
            if (pp.filterNotClosed || pp.tabela.isEmpty()) {
                m_ui.showMessage(QStringLiteral("PREPARE ") + postavka
                                     + (pp.filterNotClosed ? QStringLiteral(": filtru manjka zaključni narekovaj; priprava ni izvedena.")
                                                           : QStringLiteral(": manjka ime tabele; priprava ni izvedena.")),
                                 DialogKind::Error);
                oznaciStatus(IzhodniStatus::Napake);
                return;
            }
            r.table = pp.tabela;
            r.filter = pp.filter;
            // Only the table name is checked for a path, so the filter may hold any characters.
            if (!jeNavadnaPostavka(smer, postavka, pp.tabela))
                return;
        } else {
            if (!jeNavadnaPostavka(smer, postavka, postavka))
                return;
            // A general refresh takes the whole item as the table name.
            r.table = postavka;
            const QString &box = m_registry.general().checkOnlyBox;
            if (!box.isEmpty())
                strani.checkBoxes.insert(box, false);
            currTabela = postavka;
        }
        // The structure file is directory plus table plus ".str": with the directory
        // "/data/prenos/" and the table ARTIKLI it is "/data/prenos/ARTIKLI.str" before najdiPot
        // resolves it.
        const QString mapa = r.path.isEmpty() ? currSaveDir : r.path;
        r.structureFile = najdiPot(mapa + r.table + QStringLiteral(".str"));
        if (smer == Direction::Prepare) {
            // The preparation writes beside its structure file, and so does the rest of the list.
            currSaveDir = normalizirajMapo(FileDirName(r.structureFile).FileDir);
        }
    }

    // A family may be registered without a transfer behind it; such an item is reported and
    // skipped.
    const transfer::Transfer *t = m_registry.find(smer, postavka);
    if (!t) {
        m_ui.showMessage(transfer::directionWord(smer) + QLatin1Char(' ') + postavka
                             + QStringLiteral(": ta prenos v tej izdaji ZVT še ni izdelan; ni izveden."),
                         DialogKind::Error);
        oznaciStatus(IzhodniStatus::Napake);
        return;
    }

    // The page's cancel request belongs to one run of a transfer.
    pKonec = false;
    // The store's save count before the run shows later whether this transfer stored texts.
    const quint64 shranjevanjaPrej = m_longText.shranjevanja();
    // The guard calls finished() however the transfer ends, also when it throws.
    struct Napredek {
        transfer::TransferProgress &p;
        ~Napredek() { p.finished(); }
    } napredekPrenosa{progress()};
    napredekPrenosa.p.started(postavka);
    const transfer::TransferResult rez = (*t)(*this, r);
    // A transfer that did not run may still have no message; the status is marked in any case.
    if (!rez.ran) {
        if (!rez.message.isEmpty())
            m_ui.showMessage(rez.message, DialogKind::Error);
        oznaciStatus(IzhodniStatus::Napake);
    } else if (!rez.clean() || prekinjeno()) {
        oznaciStatus(IzhodniStatus::Napake);
    }
    // The reason chosen is the transfer's own first, then the signal, for example "signal 15" for
    // SIGTERM, and otherwise Prekini.
    if (rez.stopped || prekinjeno()) {
        // Say why, also when this was the last item of the list.
        const QString zakaj = !rez.stopReason.isEmpty() ? rez.stopReason
                              : signalPrekinitve()      ? QStringLiteral("signal %1").arg(signalStopped())
                                                        : QStringLiteral("Prekini");
        m_ui.showMessage(transfer::directionWord(smer) + QLatin1Char(' ') + postavka + QStringLiteral(": prenos je bil ustavljen pred koncem (")
                             + zakaj + QStringLiteral(")."),
                         DialogKind::Warning);
    }
    // Texts a preparation put into the store reach the disk with its DBF files at once, so
    // neither a crash nor a later change of directory loses them.
    if (smer == Direction::Prepare && m_longText.isLoaded() && m_longText.shranjevanja() != shranjevanjaPrej) {
        QString napaka;
        // The texts go to the folder the transfer reports, or to currSaveDir when it reports none.
        if (!m_longText.SaveFileStringList(rez.folder.isEmpty() ? currSaveDir : normalizirajMapo(rez.folder), &napaka)) {
            m_ui.showMessage(napaka, DialogKind::Error);
            oznaciStatus(IzhodniStatus::Napake);
        }
    }
}

}  // namespace zvt
