// Run control: creation, settings, the first activation, the run timer and the end of a run,
// and the context that transfers see.
#include "core/ZvtRun.h"

#include "core/RunShared.h"
#include "core/TriggerRecord.h"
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

ZvtOkolje ZvtOkolje::zaProgram(const QString &programPath, const QProcessEnvironment &env)
{
    ZvtOkolje o;
    o.programPath = programPath;
    o.fileVersion = TFileVerInfo::buildVersion();
    o.settingsPath = potNastavitev(QFileInfo(programPath).absolutePath(), env);
    const QString databases = env.value(QStringLiteral("ZVT_DATABASES"));
    o.databasesDir = databases.isEmpty() ? QDir(QFileInfo(o.settingsPath).absolutePath()).filePath(QStringLiteral("databases"))
                                         : databases;
    o.currentDir = QDir::currentPath();
    o.privzete = PrivzeteMape::zaOkolje(env);
    return o;
}

ZvtRun::ZvtRun(ZvtOkolje okolje, RunUi &ui, LoginDialog &login, const transfer::TransferRegistry &registry)
    : m_okolje(std::move(okolje)),
      m_ui(ui),
      m_login(login),
      m_registry(registry),
      m_longText([this] { return currSaveDir; })
{
    osOracle.SetDatabasesDirectory(m_okolje.databasesDir);
    m_prozilci = std::make_unique<TriggerRecord>(QFileInfo(m_okolje.settingsPath).absolutePath());
}

ZvtRun::~ZvtRun() = default;

void ZvtRun::oznaciStatus(IzhodniStatus s)
{
    if (s == IzhodniStatus::Neuspeh || (s == IzhodniStatus::Napake && m_status == IzhodniStatus::Uspeh))
        m_status = s;
}

bool ZvtRun::prekinjeno() const
{
    return pKonec || signalPrekinitve();
}

int ZvtRun::stopSignal() const
{
    return signalPrekinitve() ? signalStopped() : 0;
}

// ---- Start-up ---------------------------------------------------------------------------

void ZvtRun::FormCreate(const QStringList &parameters)
{
    p_prvicNaFormi = true;
    p_nizMain = QStringLiteral("ZVT");
    caption = p_nizMain;
    p_sl.clear();

    const TFileVerInfo info(m_okolje.programPath, m_okolje.fileVersion);
    pOrgMainCaption = p_nizMain + besediloVerzije(info);

    // Settings. A file that cannot be read leaves the defaults; it is reported, never
    // overwritten silently by a later save.
    m_ini = IniFile(m_okolje.settingsPath);
    QString napaka;
    m_iniNeberljiv = !m_ini.load(&napaka);
    if (m_iniNeberljiv)
        m_ui.showMessage(napaka, DialogKind::Error);
    preberiNastavitveInStrani();
    currMainCaption = p_nizMain;

    // The six positional parameters; 5 and 6 override the directories of the settings.
    declRunParam = !parameters.isEmpty();
    runParamType = runParamvalue1 = runParamvalue2 = runParamvalue3 = runParamvalue4 = runParamvalue5 = QString();
    if (declRunParam) {
        runParamType = parameters.value(0);
        runParamvalue1 = parameters.value(1);
        if (parameters.size() >= 3)
            runParamvalue2 = parameters.at(2);
        if (parameters.size() >= 4)
            runParamvalue3 = parameters.at(3);
        if (parameters.size() >= 5) {
            runParamvalue4 = parameters.at(4);
            currSaveDir = normalizirajMapo(runParamvalue4);
            currDirLog = currSaveDir;
        }
        if (parameters.size() >= 6) {
            runParamvalue5 = parameters.at(5);
            currDirLog = normalizirajMapo(runParamvalue5);
        }
    }
    pAutomatika = false;
    currInitParam = QStringLiteral("INT");
}

void ZvtRun::preberiNastavitveInStrani()
{
    QString napakaGesla;
    const QString geslo = currPassword;
    static_cast<Nastavitve &>(*this) = preberiNastavitve(m_ini, m_okolje.privzete, &napakaGesla);
    if (!napakaGesla.isEmpty())
        m_ui.showMessage(napakaGesla, DialogKind::Warning);
    // A batch size that cannot be used is said once, at start-up; the run goes on committing
    // every row.
    if (!commitEveryError.isEmpty())
        m_ui.showMessage(commitEveryError, DialogKind::Warning);
    // Without a stored password the session's password stays what it was.
    if (currPassword.isEmpty())
        currPassword = geslo;
    // The pages' path fields get the transfer directory of the file, before replication
    // replaces it.
    napolniStraniPrenosov(datotecnaMapa(QStringLiteral("CURR_SAVE_DIR"), m_okolje.privzete.saveDir));
    strani.cbNSamoPreverjanje = currSamoPreverjanje;
    strani.cbTrigers = currTrigers;
    strani.cbReplikacija = currReplikacija;
}

void ZvtRun::napolniStraniPrenosov(const QString &pot)
{
    auto napolni = [&](const transfer::FamilyDescriptor &f) {
        if (!f.pathField.isEmpty())
            strani.pathFields.insert(f.pathField, pot);
        if (!f.checkOnlyBox.isEmpty())
            strani.checkBoxes.insert(f.checkOnlyBox, currSamoPreverjanje);
    };
    for (const transfer::FamilyDescriptor &f : m_registry.families())
        napolni(f);
    napolni(m_registry.general());
}

QString ZvtRun::datotecnaMapa(const QString &kljuc, const QString &privzeta) const
{
    return normalizirajMapo(m_ini.readString(QStringLiteral("ZVT"), kljuc, privzeta));
}

void ZvtRun::napolniStranNastavitev()
{
    strani.edNPotLog = currDirLog;
    strani.edNPot = currSaveDir;
    strani.edNReplPotLog = currReplDirLog;
    strani.edNReplPot = currReplSaveDir;
    strani.edOwner = currOwner;
    // In replication mode the current directories are the replication ones. Shown as the
    // ordinary directories, a save would write them over "CURR_SAVE_DIR" and "CURR_DIR_LOG"
    // and the ordinary directories would be lost; the page shows the file's own instead.
    if ((currReplikacija || p_replikacija) && currSaveDir == currReplSaveDir)
        strani.edNPot = datotecnaMapa(QStringLiteral("CURR_SAVE_DIR"), m_okolje.privzete.saveDir);
    if ((currReplikacija || p_replikacija) && currDirLog == currReplDirLog)
        strani.edNPotLog = datotecnaMapa(QStringLiteral("CURR_DIR_LOG"), m_okolje.privzete.dirLog);
}

bool ZvtRun::zapisljiveNastavitve()
{
    if (!m_iniNeberljiv)
        return true;
    // Written now, the file would keep only what the program knows and lose the rest.
    m_ui.showMessage(QStringLiteral("Datoteke %1 ni bilo mogoče prebrati; nastavitve niso shranjene, da se njena vsebina ne izgubi.")
                         .arg(m_ini.path()),
                     DialogKind::Error);
    return false;
}

bool ZvtRun::btNShraniClick()
{
    if (!preveriDirektorije(strani.edNPot, strani.edNPotLog, m_ui))
        return false;
    if (!zapisljiveNastavitve())
        return false;
    currSaveDir = normalizirajMapo(strani.edNPot);
    currDirLog = normalizirajMapo(strani.edNPotLog);
    currReplSaveDir = normalizirajMapo(strani.edNReplPot);
    currReplDirLog = normalizirajMapo(strani.edNReplPotLog);
    currSamoPreverjanje = strani.cbNSamoPreverjanje;
    currTrigers = strani.cbTrigers;
    currReplikacija = strani.cbReplikacija;
    currOwner = strani.edOwner;
    QString napaka;
    IniFile zapis = m_ini;
    if (!ShraniNastavitev(zapis, *this, &napaka) || !zapis.save(&napaka)) {
        m_ui.showMessage(napaka, DialogKind::Error);
        return false;
    }
    m_ini = zapis;
    // Read again, so that the replication switch and the stored password apply at once.
    preberiNastavitveInStrani();
    return true;
}

bool ZvtRun::naloziUkaze()
{
    const QString ime = imeUkazneDatoteke(runParamType);
    QString pot = QDir::fromNativeSeparators(QString(ime).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (QFileInfo(pot).isRelative())
        pot = QDir(m_okolje.currentDir).filePath(pot);
    pot = najdiPot(pot);
    QStringList vrstice;
    QString napaka;
    if (ime.isEmpty() || !readCommandFile(pot, vrstice, &napaka)) {
        m_ui.showMessage(napaka.isEmpty() ? QStringLiteral("Ukazna datoteka ni podana.") : napaka, DialogKind::Error);
        return false;
    }
    p_sl = vrstice;
    return true;
}

void ZvtRun::FormActivate()
{
    napolniStranNastavitev();
    if (!p_prvicNaFormi)
        return;
    // Cleared at once: a modal window that returns is no new first activation.
    p_prvicNaFormi = false;

    preveriDirektorije(currSaveDir, currDirLog, m_ui);

    if (runParamType.startsWith(QLatin1String("@MU_"))) {
        currMoreInstall = true;
        p_autoConnect = true;
    }
    if (runParamType.startsWith(QLatin1Char('@'))) {
        pAutomatika = true;
        if (!naloziUkaze()) {
            oznaciStatus(IzhodniStatus::Neuspeh);
            m_zaprto = true;
            return;
        }
        if (!p_sl.isEmpty()) {
            const RazclenjenaVrstica w = razcleniVrstico(p_sl.first());
            if (w.ukaz == QLatin1String("CONNECT") && !w.predolga) {
                currUser = w.beseda2;
                currPassword = w.beseda3;
                // The database placeholders stand for parameters 2 and 3 here too, as in
                // every later CONNECT of the list; taken literally, "XXXXXS" would name no
                // database and the login could never succeed.
                currServer = nadomestiBazo(w.beseda4, runParamvalue1 == QLatin1String("NULL") ? QString() : runParamvalue1,
                                           runParamvalue2 == QLatin1String("NULL") ? QString() : runParamvalue2);
                p_autoConnect = true;
                QString napaka;
                pautoG = connectGeslo(m_ini, currServer, currUser, currPassword, w.beseda3, &napaka);
                if (!napaka.isEmpty())
                    m_ui.showMessage(napaka, DialogKind::Warning);
            }
        }
    }

    izvediPrijavo();
    if (!osOracle.Connected()) {
        if (declRunParam)
            m_ui.showMessage(QStringLiteral("Prijava v bazo ni uspela; ukazi niso izvedeni."), DialogKind::Error);
        oznaciStatus(IzhodniStatus::Neuspeh);
        m_zaprto = true;
        return;
    }

    if (aliJeVecInstacijNaTrenutniInstanci(currServer)) {
        caption = p_nizMain + QStringLiteral("  ") + currUser + QLatin1Char('@') + currServer + QStringLiteral("  (MULTIUSER) ");
        currMoreInstall = true;
    } else {
        currMoreInstall = false;
    }

    if (declRunParam && (osOracle.Connected() || !p_autoConnect))
        tiAutoStart = true;

    inicializirajParametre();

    if (!runParamType.isEmpty() && osOracle.Connected()) {
        p_iMUStevecVseh = 0;
        if (currMoreInstall) {
            try {
                naloziInstalacije();
            } catch (const std::exception &e) {
                m_ui.showMessage(sporociloNapake(e), DialogKind::Error);
                oznaciStatus(IzhodniStatus::Neuspeh);
                tiAutoStart = false;
                m_zaprto = true;
                return;
            }
        }
    }

    if (!declRunParam && osOracle.Connected()) {
        NapolniMUuser();
        p_autoConnect = true;
        p_sl.clear();
        pautoG = false;
        pAutomatika = false;
    }
}

void ZvtRun::naloziInstalacije()
{
    TOracleDataSet q(&osOracle);
    q.SQL() << QStringLiteral("select * from LUNA_UTIL.LUNA_INSTALATIONS order by userIndex");
    q.Open();
    while (!q.Eof()) {
        if (p_iMUStevecVseh >= MaxInstalacij)
            throw EOracleError(QStringLiteral("LUNA_UTIL.LUNA_INSTALATIONS ima več kot %1 namestitev; toliko jih ZVT ne podpira.")
                                   .arg(MaxInstalacij));
        const int i = p_iMUStevecVseh++;
        bUserVrba[i] = {q.FieldAsString(QStringLiteral("user_Vrba")), q.FieldAsString(QStringLiteral("pass_Vrba"))};
        bUserFaktur[i] = {q.FieldAsString(QStringLiteral("user_Faktur")), q.FieldAsString(QStringLiteral("pass_Faktur"))};
        bInstance[i] = q.FieldAsString(QStringLiteral("instance"));
        q.Next();
    }
    q.Close();
}

void ZvtRun::tiAutoStartTimer()
{
    tiAutoStart = false;
    const QString user = currUser;
    const QString server = currServer;
    const QString password = currPassword;
    bool ok = true;
    if (currMoreInstall) {
        if (p_iMUStevecVseh == 0) {
            m_ui.showMessage(QStringLiteral("V LUNA_UTIL.LUNA_INSTALATIONS ni nobene namestitve: ukazi niso izvedeni."),
                             DialogKind::Error);
            oznaciStatus(IzhodniStatus::Napake);
        }
        for (int i = 0; i < p_iMUStevecVseh && ok; ++i) {
            currInstanceAs = bInstance[i];
            currUserAsVrba = bUserVrba[i].user;
            currPassAsVrba = bUserVrba[i].password;
            currUserAsFaktur = bUserFaktur[i].user;
            currPassAsFaktur = bUserFaktur[i].password;
            currServer = currInstanceAs;
            ok = izvediUkaze();
        }
    } else {
        ok = izvediUkaze();
    }
    if (ok) {
        currUser = user;
        currServer = server;
        currPassword = password;
    }
    m_zaprto = true;
}

void ZvtRun::FormClose()
{
    izklopiLargeRBNaKoncu();
    p_sl.clear();
}

void ZvtRun::FormDestroy()
{
    if (m_longText.isLoaded()) {
        QString napaka;
        if (!m_longText.SaveFileStringList(currSaveDir, &napaka)) {
            m_ui.showMessage(napaka, DialogKind::Error);
            oznaciStatus(IzhodniStatus::Napake);
        }
    }
    // A normal logoff commits, as the Oracle client does when the program ends: the SQL
    // commands of a list have no commit of their own and must not be lost.
    try {
        if (osOracle.Connected())
            osOracle.SetConnected(false);
    } catch (const std::exception &e) {
        m_ui.showMessage(sporociloNapake(e), DialogKind::Error);
        oznaciStatus(IzhodniStatus::Neuspeh);
    }
}

}  // namespace zvt
