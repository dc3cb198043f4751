// Maintenance actions: triggers switched off and on, and the large rollback segment.
#include "core/ZvtRun.h"

#include "core/RunShared.h"
#include "core/TriggerRecord.h"

#include "formats/DateText.h"

#include <QDate>
#include <QMap>

#include <algorithm>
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

// ---- Maintenance actions ----------------------------------------------------------------------

namespace {

// "OWNER.NAME", or "NAME" in the login user's schema, as plain names.
bool jeImeProzilca(const QString &ime)
{
    // "TRG" gives one part and "APP.TRG" two. "A.B.C" has too many parts. An empty part, as in
    // "APP." or ".TRG", fails the pattern, which needs a leading letter.
    const QStringList deli = ime.split(QLatin1Char('.'));
    return deli.size() <= 2 && std::all_of(deli.cbegin(), deli.cend(), [](const QString &d) { return jeNavadnoIme(d); });
}

}  // namespace

// Both names are bound as values, and the owner is compared with table_owner. Any status other
// than DISABLED, in any case, counts as on.
bool ZvtRun::jeProzilecVklopljen(const QString &lastnik, const QString &ime)
{
    TOracleDataSet q(&osOracle);
    q.SQL() << QStringLiteral("select status from dba_triggers where table_owner=:lastnik and trigger_name=:ime");
    q.BindVariable(QStringLiteral("lastnik"), otString, lastnik);
    q.BindVariable(QStringLiteral("ime"), otString, ime);
    q.Open();
    // A trigger the dictionary does not show is taken as on: switching it is what was asked.
    const bool vklopljen = q.Eof() || q.FieldAsString(QStringLiteral("status")).compare(QLatin1String("DISABLED"), Qt::CaseInsensitive) != 0;
    q.Close();
    return vklopljen;
}

// Entry i of imena is the name as it goes into the ALTER statement. Entry i of kvalificirana is
// its upper-cased "OWNER.NAME" key, the form used by m_izklopljeni and the record.
void ZvtRun::preklopi(const QString &lastnik, const QStringList &imena, const QStringList &kvalificirana, const QString &action,
                      bool spec, QStringList *napake)
{
    // Off: only triggers that are on, recorded first, so that a run killed meanwhile leaves
    // them to the next login. On: only those this run switched off.
    QStringList izbrana, izbranaKv;
    for (qsizetype i = 0; i < imena.size(); ++i) {
        const QString &kv = kvalificirana.at(i);
        if (action == QLatin1String("DISABLE")) {
            // A trigger this run already switched off is skipped, so a repeated DISABLE neither
            // alters nor records it twice.
            if (m_izklopljeni.contains(kv))
                continue;
            // "APP.TRG_X" gives "TRG_X" here and "APP" just below.
            const QString ime = kv.section(QLatin1Char('.'), 1);
            if (!jeProzilecVklopljen(kv.section(QLatin1Char('.'), 0, 0), ime))
                continue;
        } else if (!m_izklopljeni.contains(kv)) {
            continue;
        }
        izbrana << imena.at(i);
        izbranaKv << kv;
    }
    if (izbrana.isEmpty())
        return;
    // The whole selection is recorded before the first ALTER; a record that cannot be written
    // throws before any trigger changes.
    if (action == QLatin1String("DISABLE")) {
        QString napaka;
        if (!m_prozilci->switchingOff(currServer, lastnik, izbranaKv, &napaka))
            throw EOracleError(napaka + QStringLiteral("; prožilci ostanejo vklopljeni."));
    }
    QStringList vklopljena;
    for (qsizetype i = 0; i < izbrana.size(); ++i) {
        try {
            // Without napake the first failure is rethrown, and the triggers altered before it
            // stay as they are. With napake the loop goes on. A trigger whose DISABLE failed is
            // not added to m_izklopljeni, though the record above still names it.
            TOracleQuery q(&osOracle);
            // Names go unquoted into the statement text; callers pass only names that passed the
            // name check. spec changes only the case of the keywords.
            q.SQL() << (spec ? QStringLiteral("alter trigger ") : QStringLiteral("ALTER TRIGGER ")) + izbrana.at(i) + QLatin1Char(' ') + action;
            q.Execute();
            if (action == QLatin1String("DISABLE"))
                m_izklopljeni.insert(izbranaKv.at(i));
            else
                vklopljena << izbranaKv.at(i);
        } catch (const std::exception &e) {
            if (!napake)
                throw;
            napake->append(sporociloNapake(e));
        }
    }
    // Only triggers whose ENABLE succeeded leave m_izklopljeni and the record; a failed one stays
    // in both.
    for (const QString &kv : std::as_const(vklopljena))
        m_izklopljeni.remove(kv);
    if (!vklopljena.isEmpty())
        m_prozilci->switchedOn(currServer, lastnik, vklopljena);
}

// Returns true and does nothing unless replication is on. Returns false only when the table's
// trigger list cannot be read, after showing the statement, its values and the error.
bool ZvtRun::preklopiTrigerje(const QString &owner, const QString &table, const QString &action, QStringList *napake)
{
    if (!p_replikacija && !currReplikacija)
        return true;
    if (action != QLatin1String("DISABLE") && action != QLatin1String("ENABLE"))
        throw EOracleError(QStringLiteral("Neznano dejanje za prožilce: ") + action);
    // The dictionary keeps names upper-cased; a table named with its schema is looked up by
    // its own name.
    const QString lastnik = owner.toUpper();
    QString tabela = table.toUpper();
    // Owner "app" and table "app.orders" give "APP" and "ORDERS".
    if (const qsizetype pika = tabela.lastIndexOf(QLatin1Char('.')); pika >= 0)
        tabela = tabela.mid(pika + 1);

    QStringList imena;
    TOracleDataSet quTmp(&osOracle);
    quTmp.SQL() << QStringLiteral("select trigger_name from dba_triggers where table_owner=:lastnik and table_name=:tabela");
    quTmp.DeclareVariable(QStringLiteral("lastnik"), otString);
    quTmp.DeclareVariable(QStringLiteral("tabela"), otString);
    quTmp.SetVariable(QStringLiteral("lastnik"), lastnik);
    quTmp.SetVariable(QStringLiteral("tabela"), tabela);
    try {
        quTmp.Open();
        while (!quTmp.Eof()) {
            imena << quTmp.FieldAsString(QStringLiteral("trigger_name"));
            quTmp.Next();
        }
        quTmp.Close();
    } catch (const std::exception &e) {
        m_ui.showMessage(quTmp.SQL().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n(") + lastnik + QStringLiteral(", ")
                             + tabela + QStringLiteral(")\r\n") + sporociloNapake(e),
                         DialogKind::Error);
        return false;
    }

    QStringList veljavna, kvalificirana;
    for (const QString &ime : std::as_const(imena)) {
        // Without napake the call throws before any trigger is switched; with napake the name is
        // reported and skipped.
        if (!jeNavadnoIme(ime)) {
            const QString m = QStringLiteral("Ime prožilca \"%1\" ni navadno ime; prožilca ne preklopim.").arg(ime);
            if (!napake)
                throw EOracleError(m);
            napake->append(m);
            continue;
        }
        veljavna << ime;
        kvalificirana << lastnik + QLatin1Char('.') + ime.toUpper();
    }
    preklopi(lastnik, veljavna, kvalificirana, action, true, napake);
    return true;
}

// Names come as "NAME" or "OWNER.NAME". An invalid name is reported only when napake is given and
// never thrown.
void ZvtRun::preklopiImenovaneTrigerje(const QStringList &imena, const QString &action, QStringList *napake)
{
    if (action != QLatin1String("DISABLE") && action != QLatin1String("ENABLE"))
        throw EOracleError(QStringLiteral("Neznano dejanje za prožilce: ") + action);
    // Grouped by owner, as the record keeps them; a name without one is in the login user's schema.
    QMap<QString, QPair<QStringList, QStringList>> poLastniku;
    for (const QString &ime : imena) {
        if (!jeImeProzilca(ime)) {
            if (napake)
                napake->append(QStringLiteral("Ime prožilca \"%1\" ni navadno ime; prožilca ne preklopim.").arg(ime));
            continue;
        }
        // With currUser "app", "trg1" gives owner "APP" and key "APP.TRG1", while "x.trg1" gives
        // "X" and "X.TRG1".
        const QString lastnik = ime.contains(QLatin1Char('.')) ? ime.section(QLatin1Char('.'), 0, 0).toUpper() : currUser.toUpper();
        const QString kv = lastnik + QLatin1Char('.') + ime.section(QLatin1Char('.'), -1).toUpper();
        poLastniku[lastnik].first << ime;
        poLastniku[lastnik].second << kv;
    }
    // Owners run in sorted order, each with its own error list. An error thrown for one owner is
    // collected, and the next owner still runs; without napake every error is dropped.
    for (auto it = poLastniku.cbegin(); it != poLastniku.cend(); ++it) {
        QStringList zbrane;
        try {
            preklopi(it.key(), it.value().first, it.value().second, action, false, &zbrane);
        } catch (const std::exception &e) {
            zbrane << sporociloNapake(e);
        }
        if (napake)
            *napake << zbrane;
    }
}

// Handles the entries of the current database that no live run holds. An entry is forgotten only
// when every name in it was switched on. Otherwise it is kept for the next login, and the run is
// marked as having errors.
void ZvtRun::vklopiPustljeneProzilce()
{
    if (!m_prozilci)
        return;
    for (const TriggerRecord::Entry &e : m_prozilci->leftBehind(currServer)) {
        QStringList vklopljeni, napake;
        for (const QString &kv : e.names) {
            // The names come from a file and go into statement text, so each must pass the same
            // check as a given name.
            if (!jeImeProzilca(kv)) {
                napake << QStringLiteral("%1: ni ime prožilca").arg(kv);
                continue;
            }
            try {
                TOracleQuery q(&osOracle);
                q.SQL() << QStringLiteral("ALTER TRIGGER ") + kv + QStringLiteral(" ENABLE");
                q.Execute();
                vklopljeni << kv;
            } catch (const std::exception &ex) {
                napake << kv + QStringLiteral(": ") + sporociloNapake(ex);
            }
        }
        if (!vklopljeni.isEmpty()) {
            const QString m = QStringLiteral("Prožilci, ki jih je pustil izklopljene prekinjen prenos, so spet vklopljeni: ")
                              + vklopljeni.join(QStringLiteral(", "));
            m_ui.showMessage(m, DialogKind::Warning);
            DajVLog({formats::logDate(QDate::currentDate()) + QStringLiteral("  PROŽILCI: ") + currUser + QStringLiteral("  ")
                     + QStringLiteral("spet vklopljeni ") + vklopljeni.join(QLatin1Char(','))});
        }
        if (napake.isEmpty()) {
            TriggerRecord::forget(e);
        } else {
            m_ui.showMessage(QStringLiteral("Prožilcev, ki jih je pustil izklopljene prekinjen prenos, ni bilo mogoče vklopiti:\r\n")
                                 + napake.join(QStringLiteral("\r\n")),
                             DialogKind::Error);
            oznaciStatus(IzhodniStatus::Napake);
        }
    }
}

// True in the flag sends OFFLINE and false sends ONLINE, both bound as values. The flag flips only
// after the call succeeds. A failure shows the state that was asked for and marks the run as
// having errors.
bool ZvtRun::mmActivateLargeRBClick()
{
    const QString stanje = strani.mmActivateLargeRB ? QStringLiteral("OFFLINE") : QStringLiteral("ONLINE");
    try {
        TOracleQuery quTemporary(&osOracle);
        quTemporary.SQL() << QStringLiteral("begin") << QStringLiteral("luna_util.activateLARGERB(:ime,:stanje);")
                          << QStringLiteral("end;");
        quTemporary.DeclareVariable(QStringLiteral("ime"), otString);
        quTemporary.DeclareVariable(QStringLiteral("stanje"), otString);
        quTemporary.SetVariable(QStringLiteral("ime"), currLargeRBName);
        quTemporary.SetVariable(QStringLiteral("stanje"), stanje);
        quTemporary.Execute();
    } catch (const std::exception &e) {
        m_ui.showMessage(QStringLiteral("ERROR ON PUTING LARGE RB ") + stanje + QStringLiteral("\r\n\r\n") + sporociloNapake(e),
                         DialogKind::Error);
        oznaciStatus(IzhodniStatus::Napake);
        return false;
    }
    strani.mmActivateLargeRB = !strani.mmActivateLargeRB;
    // The confirmation appears only in a run started without parameters.
    if (!declRunParam)
        m_ui.showMessage(QStringLiteral("LARGE RB is ") + stanje, DialogKind::Information);
    return true;
}

}  // namespace zvt
