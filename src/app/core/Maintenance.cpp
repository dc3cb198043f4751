// Maintenance actions: triggers switched off and on, and the large rollback segment.
#include "ZvtRun.h"

#include "RunShared.h"
#include "Cancel.h"
#include "Kript.h"
#include "OracleQuery.h"
#include "Paths.h"
#include "VersionInfo.h"
#include "Zamenjave.h"

#include <QDir>
#include <QFileInfo>

namespace zvt {

using namespace core;

// ---- Maintenance actions ----------------------------------------------------------------------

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

    for (const QString &ime : std::as_const(imena)) {
        try {
            if (!jeNavadnoIme(ime))
                throw EOracleError(QStringLiteral("Ime prožilca \"%1\" ni navadno ime; prožilca ne preklopim.").arg(ime));
            TOracleQuery quTemporary(&osOracle);
            quTemporary.SQL() << QStringLiteral("alter trigger ") + ime + QLatin1Char(' ') + action;
            quTemporary.Execute();
        } catch (const std::exception &e) {
            if (!napake)
                throw;
            napake->append(sporociloNapake(e));
        }
    }
    return true;
}

void ZvtRun::preklopiImenovaneTrigerje(const QStringList &imena, const QString &action, QStringList *napake)
{
    if (action != QLatin1String("DISABLE") && action != QLatin1String("ENABLE"))
        throw EOracleError(QStringLiteral("Neznano dejanje za prožilce: ") + action);
    for (const QString &ime : imena) {
        try {
            if (!jeNavadnoIme(ime))
                throw EOracleError(QStringLiteral("Ime prožilca \"%1\" ni navadno ime; prožilca ne preklopim.").arg(ime));
            TOracleQuery quUpdate2(&osOracle);
            quUpdate2.SQL() << QStringLiteral("ALTER TRIGGER ") + ime + QLatin1Char(' ') + action;
            quUpdate2.Execute();
        } catch (const std::exception &e) {
            if (napake)
                napake->append(sporociloNapake(e));
        }
    }
}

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
    if (!declRunParam)
        m_ui.showMessage(QStringLiteral("LARGE RB is ") + stanje, DialogKind::Information);
    return true;
}

}  // namespace zvt
