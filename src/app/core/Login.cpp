// Login: the login dialog's steps, the log parameters, the installations of a multi-installation
// database and the schema substitution.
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

// ---- Login --------------------------------------------------------------------------------

QString ZvtRun::dialogBaza(const QString &baza) const
{
    // Matches without regard to case and returns the alias as the list spells it: "prod" gives
    // "PROD" when PROD is listed; a name not listed gives an empty string.
    if (baza.isEmpty())
        return {};
    for (const QString &alias : osOracle.AliasList())
        if (alias.compare(baza, Qt::CaseInsensitive) == 0)
            return alias;
    return {};
}

void ZvtRun::izvediPrijavo()
{
    // In a single-installation run the automatic-login flag that CONNECT set is used once, then
    // cleared.
    if (!currMoreInstall) {
        p_autoConnect = pautoG;
        pautoG = false;
    }
    LoginFields f{currUser, currPassword, dialogBaza(currServer), false};
    // Logs in without asking only when the flag is set and a password is known.
    m_login.exec(f, p_autoConnect && !f.password.isEmpty(), [this](const LoginFields &x) { return btConnectClick(x); });

    menijiOmogoceni = osOracle.Connected();
    caption = pOrgMainCaption + QStringLiteral("       ") + currServer.toUpper();
    if (!osOracle.Connected())
        return;
    try {
        TOracleDataSet q(&osOracle);
        // The user's USERDEF1 becomes the parameter inicializirajParametre passes to the log
        // package.
        q.SQL() << QStringLiteral("select USERDEF1 from vrba.ISEC_USERS where upper(username) = :upor");
        q.DeclareVariable(QStringLiteral("upor"), otString);
        q.SetVariable(QStringLiteral("upor"), currUser.toUpper());
        q.Open();
        if (!q.Eof())
            currInitParam = q.FieldAsString(QStringLiteral("USERDEF1"));
        q.Close();
    } catch (const std::exception &) {
        // The log parameters then keep "INT".
    }
}

bool ZvtRun::btConnectClick(const LoginFields &fields)
{
    try {
        // Any open session is closed first, so a failed login leaves none behind.
        if (osOracle.Connected())
            osOracle.SetConnected(false);
    } catch (const std::exception &) {
        // A session that cannot even log off is gone all the same.
    }
    osOracle.SetLogonUsername(fields.user);
    osOracle.SetLogonPassword(fields.password);
    osOracle.SetLogonDatabase(fields.database);
    // Without a database from the alias list no login is tried: it would reach whatever
    // default database the client has.
    if (fields.database.isEmpty() || fields.user.isEmpty()) {
        m_ui.showMessage(kNedovoljenDostop, DialogKind::Error);
        return false;
    }
    try {
        osOracle.SetConnected(true);
    } catch (const std::exception &) {
        m_ui.showMessage(kNedovoljenDostop, DialogKind::Error);
        return false;
    }
    // The current user, server and password change only after a successful login.
    currPassword = fields.password;
    currServer = fields.database;
    currUser = fields.user;
    if (fields.shraniNastavitev && zapisljiveNastavitve()) {
        QString napaka;
        // The settings are written into a copy, and m_ini takes the copy only when both writing
        // and saving succeed.
        IniFile zapis = m_ini;
        if (ShraniNastavitev(zapis, *this, &napaka) && zapis.save(&napaka))
            m_ini = zapis;
        else
            m_ui.showMessage(napaka, DialogKind::Error);
    }
    // Probes the journal table once per login; every later journal write and read depends on this
    // result.
    try {
        TOracleDataSet q(&osOracle);
        q.SQL() << QStringLiteral("select * from luna_util.luna_zvt");
        q.Open();
        q.Close();
        p_zvtShrani = true;
    } catch (const std::exception &) {
        p_zvtShrani = false;
    }
    // After each successful login, vklopiPustljeneProzilce runs before the caller continues.
    vklopiPustljeneProzilce();
    return true;
}

void ZvtRun::inicializirajParametre()
{
    if (!osOracle.Connected())
        return;
    try {
        TOracleQuery q(&osOracle);
        // The schema substitution runs before the block is split into lines for the query.
        q.SQL() = zamenjave(QStringLiteral("begin \n vrba.pckLogParam.initParam(:initParam); \nend; ")).split(QLatin1Char('\n'));
        q.DeclareVariable(QStringLiteral("initParam"), otString);
        q.SetVariable(QStringLiteral("initParam"), currInitParam);
        q.Execute();
    } catch (const std::exception &) {
        // As on the served system: a session without log parameters still works.
    }
}

void ZvtRun::NapolniMUuser()
{
    // The defaults are the current server and the plain VRBA and FAKTUR schemas; only a
    // multi-installation run looks up its own.
    currInstanceAs = currServer;
    currUserAsVrba = QStringLiteral("VRBA");
    currUserAsFaktur = QStringLiteral("FAKTUR");
    if (!currMoreInstall)
        return;
    try {
        TOracleDataSet q(&osOracle);
        q.SQL() << QStringLiteral("select * from LUNA_UTIL.LUNA_INSTALATIONS where userName = :upor");
        q.DeclareVariable(QStringLiteral("upor"), otString);
        q.SetVariable(QStringLiteral("upor"), currUser);
        q.Open();
        // A user with no row keeps the defaults.
        if (!q.Eof()) {
            currInstanceAs = q.FieldAsString(QStringLiteral("INSTANCE"));
            currUserAsVrba = q.FieldAsString(QStringLiteral("USER_VRBA"));
            currUserAsFaktur = q.FieldAsString(QStringLiteral("USER_FAKTUR"));
        }
        q.Close();
    } catch (const std::exception &e) {
        m_ui.showMessage(sporociloNapake(e), DialogKind::Error);
    }
}

bool ZvtRun::aliJeVecInstacijNaTrenutniInstanci(const QString &instanca)
{
    QString napaka;
    const bool da = zvt::aliJeVecInstacijNaTrenutniInstanci(instanca, m_okolje.currentDir, &napaka);
    if (!napaka.isEmpty())
        m_ui.showMessage(napaka, DialogKind::Error);
    return da;
}

QString ZvtRun::zamenjave(const QString &niz) const
{
    // Replaces the schema names in SQL text with the installation's VRBA and FAKTUR users.
    return zvt::zamenjave(niz, QStringLiteral("SQL"), currUserAsVrba, currUserAsFaktur);
}

}  // namespace zvt
