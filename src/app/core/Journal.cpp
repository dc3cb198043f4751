// The journal table, the last clean runs that replication reads, and the log lines.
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

// ---- Journal and log ------------------------------------------------------------------------

void ZvtRun::shranivLUNAZVT(const QString &vrsta, const QString &napaka)
{
    // p_zvtShrani is true only when the login could read the journal table; without it nothing is
    // written.
    if (!p_zvtShrani)
        return;
    // The date comes from the database clock, cut to whole minutes by the to_char and to_date
    // round trip.
    TOracleDataSet cas(&osOracle);
    cas.SQL() << QStringLiteral(
        "select to_date(to_char(sysdate,'DD.MM.YYYY HH24:MI'),'DD.MM.YYYY HH24:MI') datum from dual  ");
    cas.Open();
    const QDateTime datum = cas.FieldAsDate(QStringLiteral("datum"));
    cas.Close();

    TOracleQuery quUpdateLuna_zvt(&osOracle);
    quUpdateLuna_zvt.SQL() << QStringLiteral("insert into luna_util.luna_zvt")
                           << QStringLiteral("(datumzvt,user_zvt,vrstazvt,napakezvt,izvajazvt)") << QStringLiteral("values")
                           << QStringLiteral("(:datumzvt,:user_zvt,:vrstazvt,:napakezvt,:izvajazvt)");
    quUpdateLuna_zvt.DeclareVariable(QStringLiteral("datumzvt"), otDate);
    quUpdateLuna_zvt.DeclareVariable(QStringLiteral("user_zvt"), otString);
    quUpdateLuna_zvt.DeclareVariable(QStringLiteral("vrstazvt"), otString);
    quUpdateLuna_zvt.DeclareVariable(QStringLiteral("napakezvt"), otString);
    quUpdateLuna_zvt.DeclareVariable(QStringLiteral("izvajazvt"), otInteger);
    quUpdateLuna_zvt.SetVariable(QStringLiteral("datumzvt"), datum);
    quUpdateLuna_zvt.SetVariable(QStringLiteral("user_zvt"), currUser);
    quUpdateLuna_zvt.SetVariable(QStringLiteral("vrstazvt"), vrsta);
    quUpdateLuna_zvt.SetVariable(QStringLiteral("napakezvt"), napaka);
    // The last column holds the value of uraKonec().
    quUpdateLuna_zvt.SetVariable(QStringLiteral("izvajazvt"), uraKonec());
    quUpdateLuna_zvt.Execute();
    // The row is committed at once, and with it anything else the session still had pending.
    osOracle.Commit();
}

// Loads, for every kind of run in the journal, the time of its latest run without errors; a kind
// that never ran cleanly gets no entry.
void ZvtRun::naloziZadnjeOsvezitve()
{
    if (!p_zvtShrani)
        return;
    // Emptied first: a second REPLIKACIJA, or the next installation of a multi-installation
    // run, must not see runs that an earlier load found.
    m_zadnje.clear();
    TOracleDataSet q(&osOracle);
    q.SQL() << QStringLiteral(
        "select vrstazvt,to_char(datumzvt,'DD.MM.YYYY HH24:MI') datumzvt  from luna_util.luna_zvt vrs  where vrstaZvt in "
        "(select vrstaZvt from luna_util.luna_zvt group by vrstazvt)        and datumzvt=(select max(datumzvt) from "
        "luna_util.luna_zvt where vrstazvt=vrs.vrstaZvt            and napakezvt='N')");
    q.Open();
    while (!q.Eof()) {
        // dodaj refuses when the table is full; the loop stops then, and kinds not yet read are
        // left out.
        if (!m_zadnje.dodaj(q.FieldAsString(QStringLiteral("vrstazvt")), q.FieldAsString(QStringLiteral("datumzvt")))) {
            m_ui.showMessage(QStringLiteral("Tabela zadnjih osvežitev je polna (%1 vrst); ostale vrste dobijo \"1.1.1900\".")
                                 .arg(ZadnjeOsvezitve::MaxEntries),
                             DialogKind::Warning);
            break;
        }
        q.Next();
    }
    q.Close();
}

// Forwards the lines with the log directory, the multi-installation flag and the installation's
// VRBA user.
bool ZvtRun::DajVLog(const QStringList &meDyn)
{
    return zvt::DajVLog(currDirLog, currMoreInstall, currUserAsVrba, meDyn, m_ui);
}

bool ZvtRun::appendLogLines(const QStringList &lines)
{
    // The interface's log call goes the same way as the run's own.
    return DajVLog(lines);
}

}  // namespace zvt
