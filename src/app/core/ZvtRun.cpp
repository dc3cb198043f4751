#include "ZvtRun.h"

#include "Cancel.h"
#include "OracleQuery.h"
#include "Paths.h"
#include "VersionInfo.h"
#include "Zamenjave.h"
#include "Kript.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace zvt {

namespace {

const QString kNedovoljenDostop = QStringLiteral("NEDOVOLJEN DOSTOP");

// A name from the data dictionary that goes into the text of a statement.
bool jeNavadnoIme(const QString &ime)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$#]{0,127}$"));
    return re.match(ime).hasMatch();
}

QString sporociloNapake(const std::exception &e)
{
    if (const auto *o = dynamic_cast<const EOracleError *>(&e))
        return o->Message();
    return QString::fromLocal8Bit(e.what());
}

}  // namespace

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

// ---- Command list -----------------------------------------------------------------------

bool ZvtRun::izvediUkaze()
{
    p_replikacija = false;
    p_sl.clear();
    if (!(osOracle.Connected() || declRunParam) || runParamType.isEmpty())
        return true;

    if (!runParamType.startsWith(QLatin1Char('@'))) {
        p_sl << enaUkaznaVrstica(runParamType, runParamvalue1, runParamvalue2, runParamvalue3);
    } else {
        if (!naloziUkaze()) {
            oznaciStatus(IzhodniStatus::Neuspeh);
            return false;
        }
        if (runParamvalue1 != QLatin1String("NULL"))
            p_sourceBase = runParamvalue1;
        if (runParamvalue2 != QLatin1String("NULL"))
            p_destBase = runParamvalue2;
        currInclude = runParamvalue3;
    }

    bool ok = true;
    const QStringList seznam = p_sl;
    try {
        for (const QString &vrstica : seznam) {
            // "Prekini" stops one transfer; a signal ends the whole run.
            if (signalPrekinitve()) {
                m_ui.showMessage(QStringLiteral("Izvajanje ukazov je prekinjeno."), DialogKind::Warning);
                oznaciStatus(IzhodniStatus::Napake);
                ok = false;
                break;
            }
            pAutomatika = true;
            const UkaznaVrstica u = razvrstiVrstico(vrstica, currInclude);
            if (!u.izvedi)
                continue;
            if (!izvediVrstico(u, vrstica)) {
                ok = false;
                break;
            }
        }
    } catch (const std::exception &e) {
        // An error that no transfer handles ends the list at this line.
        m_ui.showMessage(sporociloNapake(e), DialogKind::Error);
        oznaciStatus(IzhodniStatus::Neuspeh);
        ok = false;
    }
    // However the list ended, a segment it switched on goes off again.
    izklopiLargeRBNaKoncu();
    return ok;
}

bool ZvtRun::izvediVrstico(const UkaznaVrstica &u, const QString &vrstica)
{
    if (u.besede.predolga) {
        m_ui.showMessage(QStringLiteral("Ukazna vrstica je daljša, kot jo ZVT sprejme, in ni izvedena: ") + vrstica.left(80)
                             + QStringLiteral(" ..."),
                         DialogKind::Error);
        oznaciStatus(IzhodniStatus::Napake);
        return true;
    }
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

bool ZvtRun::ukazConnect(const RazclenjenaVrstica &w)
{
    const QString baza = nadomestiBazo(w.beseda4, p_sourceBase, p_destBase);
    QString geslo = currPassword;
    QString napaka;
    pautoG = connectGeslo(m_ini, baza, w.beseda2, geslo, w.beseda3, &napaka);
    if (!napaka.isEmpty())
        m_ui.showMessage(napaka, DialogKind::Warning);
    currPassword = geslo;
    if (!w.beseda2.isEmpty())
        currUser = w.beseda2;
    if (!baza.isEmpty())
        currServer = baza;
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

    LoginFields f{currUser, currPassword, dialogBaza(currServer), false};
    const auto connect = [this](const LoginFields &x) { return btConnectClick(x); };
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
    inicializirajParametre();
    return true;
}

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

void ZvtRun::izklopiLargeRBNaKoncu()
{
    if (!m_largeRBOdKoncu)
        return;
    m_largeRBOdKoncu = false;
    strani.mmActivateLargeRB = true;
    mmActivateLargeRBClick();
}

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

void ZvtRun::ukazReplikacija()
{
    p_replikacija = true;
    currSaveDir = currReplSaveDir;
    currDirLog = currReplDirLog;
    naloziZadnjeOsvezitve();
}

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
        if (signalPrekinitve())
            return;
        zazeniPrenos(smer, postavka, w.beseda3);
    }
}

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
    r.general = druzina == nullptr;

    if (druzina) {
        // The command starts the family as its menu item and page button would, with the
        // page's check-only box cleared and word 3 in the page's path field.
        if (smer == Direction::Refresh && !druzina->checkOnlyBox.isEmpty())
            strani.checkBoxes.insert(druzina->checkOnlyBox, false);
        if (!r.path.isEmpty() && !druzina->pathField.isEmpty())
            strani.pathFields.insert(druzina->pathField, r.path);
    } else {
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
            if (!jeNavadnaPostavka(smer, postavka, pp.tabela))
                return;
        } else {
            if (!jeNavadnaPostavka(smer, postavka, postavka))
                return;
            r.table = postavka;
            const QString &box = m_registry.general().checkOnlyBox;
            if (!box.isEmpty())
                strani.checkBoxes.insert(box, false);
            currTabela = postavka;
        }
        const QString mapa = r.path.isEmpty() ? currSaveDir : r.path;
        r.structureFile = najdiPot(mapa + r.table + QStringLiteral(".str"));
        if (smer == Direction::Prepare) {
            // The preparation writes beside its structure file, and so does the rest of the list.
            currSaveDir = normalizirajMapo(FileDirName(r.structureFile).FileDir);
        }
    }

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
    const quint64 shranjevanjaPrej = m_longText.shranjevanja();
    struct Napredek {
        transfer::TransferProgress &p;
        ~Napredek() { p.finished(); }
    } napredekPrenosa{progress()};
    napredekPrenosa.p.started(postavka);
    const transfer::TransferResult rez = (*t)(*this, r);
    if (!rez.ran) {
        if (!rez.message.isEmpty())
            m_ui.showMessage(rez.message, DialogKind::Error);
        oznaciStatus(IzhodniStatus::Napake);
    } else if (!rez.clean() || prekinjeno()) {
        oznaciStatus(IzhodniStatus::Napake);
    }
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
        if (!m_longText.SaveFileStringList(rez.folder.isEmpty() ? currSaveDir : normalizirajMapo(rez.folder), &napaka)) {
            m_ui.showMessage(napaka, DialogKind::Error);
            oznaciStatus(IzhodniStatus::Napake);
        }
    }
}

// ---- Login --------------------------------------------------------------------------------

QString ZvtRun::dialogBaza(const QString &baza) const
{
    if (baza.isEmpty())
        return {};
    for (const QString &alias : osOracle.AliasList())
        if (alias.compare(baza, Qt::CaseInsensitive) == 0)
            return alias;
    return {};
}

void ZvtRun::izvediPrijavo()
{
    if (!currMoreInstall) {
        p_autoConnect = pautoG;
        pautoG = false;
    }
    LoginFields f{currUser, currPassword, dialogBaza(currServer), false};
    m_login.exec(f, p_autoConnect && !f.password.isEmpty(), [this](const LoginFields &x) { return btConnectClick(x); });

    menijiOmogoceni = osOracle.Connected();
    caption = pOrgMainCaption + QStringLiteral("       ") + currServer.toUpper();
    if (!osOracle.Connected())
        return;
    try {
        TOracleDataSet q(&osOracle);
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
    currPassword = fields.password;
    currServer = fields.database;
    currUser = fields.user;
    if (fields.shraniNastavitev && zapisljiveNastavitve()) {
        QString napaka;
        IniFile zapis = m_ini;
        if (ShraniNastavitev(zapis, *this, &napaka) && zapis.save(&napaka))
            m_ini = zapis;
        else
            m_ui.showMessage(napaka, DialogKind::Error);
    }
    try {
        TOracleDataSet q(&osOracle);
        q.SQL() << QStringLiteral("select * from luna_util.luna_zvt");
        q.Open();
        q.Close();
        p_zvtShrani = true;
    } catch (const std::exception &) {
        p_zvtShrani = false;
    }
    return true;
}

void ZvtRun::inicializirajParametre()
{
    if (!osOracle.Connected())
        return;
    try {
        TOracleQuery q(&osOracle);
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
    return zvt::zamenjave(niz, QStringLiteral("SQL"), currUserAsVrba, currUserAsFaktur);
}

// ---- Journal and log ------------------------------------------------------------------------

void ZvtRun::shranivLUNAZVT(const QString &vrsta, const QString &napaka)
{
    if (!p_zvtShrani)
        return;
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
    quUpdateLuna_zvt.SetVariable(QStringLiteral("izvajazvt"), uraKonec());
    quUpdateLuna_zvt.Execute();
    osOracle.Commit();
}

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

bool ZvtRun::DajVLog(const QStringList &meDyn)
{
    return zvt::DajVLog(currDirLog, currMoreInstall, currUserAsVrba, meDyn, m_ui);
}

bool ZvtRun::appendLogLines(const QStringList &lines)
{
    return DajVLog(lines);
}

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
