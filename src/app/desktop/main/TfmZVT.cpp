/*
 * Implements the main window: a stacked widget, pcZVT, holds the start page, settings and help,
 * plus transfer pages built on first use. The m_postavke table maps each transfer menu action to a
 * direction, an item, a page name and flags. mmPrenosClick finds or builds that page through a
 * PageFactory or a plain StranPrenosa and shows it. Every transfer runs through izvediPrenos,
 * which allows one run at a time, locks the menu bar and the start button, and routes progress and
 * counters to the page. Stop and close requests made during a run reach the window through the
 * event processing in napredek, and exceptions from menu operations become error messages in
 * varno.
 */
#include "desktop/main/TfmZVT.h"

#include "desktop/main/NapredekPrenosa.h"
#include "oracle/OracleTypes.h"
#include "desktop/main/PageFactory.h"
#include "runtime/Paths.h"
#include "desktop/main/SlikaZacetka.h"
#include "desktop/main/StranPrenosa.h"
#include "core/ZvtRun.h"
#include "ui_TfmZVT.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace zvt::desktop {

namespace {

// Drops the accelerator marks from a menu text, so "&Osveži" becomes "Osveži".
QString brezPospesevalnika(QString napis)
{
    return napis.remove(QLatin1Char('&'));
}

// Oracle errors give their own Message; other exceptions give what(), decoded in the local 8-bit
// encoding.
QString sporociloNapake(const std::exception &e)
{
    if (const auto *o = dynamic_cast<const EOracleError *>(&e))
        return o->Message();
    return QString::fromLocal8Bit(e.what());
}

}  // namespace

TfmZVT::TfmZVT(ZvtRun &run, const transfer::TransferRegistry &registry, QWidget *parent)
    : QMainWindow(parent), m_ui(std::make_unique<Ui::TfmZVT>()), m_run(run), m_registry(registry)
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("fmZVT"));
    m_ui->vlTabNull->addWidget(new SlikaZacetka(m_ui->TabNull));
    m_ui->mmOsvezevanje->menuAction()->setObjectName(QStringLiteral("mmOsvezevanje"));
    m_ui->mmPriprava->menuAction()->setObjectName(QStringLiteral("mmPriprava"));
    m_ui->Connect1->menuAction()->setObjectName(QStringLiteral("Connect1"));
    // The designed client size, centred on the screen.
    resize(635, 427 + menuBar()->sizeHint().height());
    // Centring is skipped when there is no primary screen.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());

    const auto R = transfer::Direction::Refresh;
    const auto P = transfer::Direction::Prepare;
    // Each entry holds the action, direction, item, page name, whether to initialise parameters,
    // whether it uses the general tables, and an optional page family. Both general preparation
    // items share tabPrSplosne, so they open one page instance.
    m_postavke = {
        {m_ui->mmOsvSplosne, R, {}, QStringLiteral("tabOsSplosno"), true, true},
        {m_ui->mmOsveziSKS, R, QStringLiteral("SKS"), QStringLiteral("tabOsveziSKS"), true},
        {m_ui->mmOsveziObr, R, QStringLiteral("OBR"), QStringLiteral("tabOsveziOBR"), true},
        {m_ui->mmOsveziParametri, R, QStringLiteral("PARAM"), QStringLiteral("tabOsveziParametri"), false},
        {m_ui->mmOsveziGrupe, R, QStringLiteral("GRUPE"), QStringLiteral("tabOsveziGrupe"), false},
        {m_ui->mmOsveziPalete, R, QStringLiteral("PALETE"), QStringLiteral("tabOsvPal"), false},
        {m_ui->mmAnalizemedpodatkovOsv, R, QStringLiteral("ANALIZEHC"), QStringLiteral("tabOsveziAnaMedHC"), false},
        {m_ui->mmGrupe023, R, QStringLiteral("GRUPE023"), QStringLiteral("TabOsvezi023"), false},
        {m_ui->mmPriprSplosno, P, {}, QStringLiteral("tabPrSplosne"), false, true},
        {m_ui->MasterDetailtabele, P, {}, QStringLiteral("tabPrSplosne"), false, true},
        {m_ui->mmPripraviSKS, P, QStringLiteral("SKS"), QStringLiteral("tabPripravaSKS"), false},
        {m_ui->mmPripraviObrazci, P, QStringLiteral("OBR"), QStringLiteral("tabPripravaObr"), false},
        {m_ui->mmPripraviParametri, P, QStringLiteral("PARAM"), QStringLiteral("tabPripravaParametri"), false},
        {m_ui->mmGrupeaktivnosti, P, QStringLiteral("GRUPE"), QStringLiteral("tabPrGrupe"), false},
        {m_ui->mmPrPalete, P, QStringLiteral("PALETE"), QStringLiteral("tabPrPalete"), false},
        // The analyses and the 023 groups have preparation pages of their own, run from those
        // pages only; in a command list PREPARE ANALIZEHC and PREPARE GRUPE023 name general tables.
        {m_ui->AnalizemedpodatkovPrip, P, {}, QStringLiteral("tabPrAnaMedHC"), false, false, QStringLiteral("ANALIZEHC")},
        {m_ui->mmpriprGrupe0231, P, {}, QStringLiteral("tabPripr023"), false, false, QStringLiteral("GRUPE023")},
    };
    // Must follow the table, because povezi connects each entry's action; an entry added later
    // would get no slot.
    povezi();

    m_ui->pcZVT->setCurrentWidget(m_ui->TabNull);
    // The transfer menus stay disabled until a login enables them.
    omogociMenije(false);
    napolniNastavitve(true);
}

TfmZVT::~TfmZVT() = default;

void TfmZVT::povezi()
{
    // Opening a menu shows the empty page, as clicking its header did.
    for (QMenu *m : {m_ui->Connect1, m_ui->mmOsvezevanje, m_ui->mmPriprava})
        connect(m, &QMenu::aboutToShow, this, [this] { pokaziStran(m_ui->TabNull); });

    connect(m_ui->Prijava1, &QAction::triggered, this, &TfmZVT::Prijava1Click);
    connect(m_ui->Nastavitev1, &QAction::triggered, this, [this] {
        napolniNastavitve(false);
        pokaziStran(m_ui->tabNastavi);
    });
    connect(m_ui->mmActivateLargeRB, &QAction::triggered, this, &TfmZVT::mmActivateLargeRBClick);
    connect(m_ui->Pomo1, &QAction::triggered, this, [this] { pokaziStran(m_ui->tabHelp); });
    connect(m_ui->mmKonec, &QAction::triggered, this, &QWidget::close);
    // The editor actions are looked up by object name when they fire, so dodajUrejevalnike may
    // register them after construction.
    for (QAction *a : {m_ui->mmKrStrukture, m_ui->mmKreiranjeMasterDetailstrukture}) {
        connect(a, &QAction::triggered, this, [this, a] {
            const auto d = m_dejanja.constFind(a->objectName());
            if (d != m_dejanja.constEnd())
                varno(d.value());
            else
                niIzdelano(a);
        });
    }
    // p is copied into the outer lambda; the inner lambda refers to that copy, which lives as long
    // as the connection.
    for (const PostavkaMenija &p : std::as_const(m_postavke))
        connect(p.akcija, &QAction::triggered, this, [this, p] { varno([this, &p] { mmPrenosClick(p); }); });

    connect(m_ui->btNShrani, &QPushButton::clicked, this, [this] { varno([this] { btNShraniClick(); }); });
    // textEdited fires only on user typing, not on setText, so only real edits mark the settings
    // as edited and keep napolniNastavitve(false) from overwriting them.
    for (QLineEdit *e : {m_ui->edOwner, m_ui->edNPot, m_ui->edNPotLog, m_ui->edNReplPot, m_ui->edNReplPotLog})
        connect(e, &QLineEdit::textEdited, this, [this] { m_nastavitveUrejene = true; });
    for (QCheckBox *c : {m_ui->cbNSamoPreverjanje, m_ui->cbTrigers, m_ui->cbReplikacija})
        connect(c, &QCheckBox::clicked, this, [this] { m_nastavitveUrejene = true; });
}

// ---- Pages and menus ------------------------------------------------------------------------

void TfmZVT::pokaziStran(QWidget *stran)
{
    // A null page is ignored, so callers may pass a lookup result directly.
    if (stran)
        m_ui->pcZVT->setCurrentWidget(stran);
}

QWidget *TfmZVT::trenutnaStran() const
{
    return m_ui->pcZVT->currentWidget();
}

// The name becomes both the object name and the lookup key. A show hook is stored only when one is
// given.
void TfmZVT::dodajStran(const QString &ime, QWidget *stran, std::function<void()> obPrikazu)
{
    stran->setObjectName(ime);
    m_ui->pcZVT->addWidget(stran);
    m_strani.insert(ime, stran);
    if (obPrikazu)
        m_obPrikazu.insert(ime, std::move(obPrikazu));
}

QWidget *TfmZVT::stran(const QString &ime) const
{
    // Unknown names give nullptr, which is how mmPrenosClick knows to build the page.
    return m_strani.value(ime, nullptr);
}

void TfmZVT::dodajDejanje(const QString &imeMenija, std::function<void()> dejanje)
{
    m_dejanja.insert(imeMenija, std::move(dejanje));
}

void TfmZVT::omogociMenije(bool omogoci)
{
    // Only the refresh and preparation menus are switched; the connection menu and the rest stay
    // usable.
    m_ui->mmOsvezevanje->menuAction()->setEnabled(omogoci);
    m_ui->mmPriprava->menuAction()->setEnabled(omogoci);
}

void TfmZVT::niIzdelano(QAction *akcija)
{
    m_run.ui().showMessage(brezPospesevalnika(akcija->text())
                               + QStringLiteral(": ta del v tej izdaji ZVT še ni izdelan."),
                           DialogKind::Information);
}

// General-table entries always use the registry's general descriptor.
const transfer::FamilyDescriptor *TfmZVT::druzina(const PostavkaMenija &p) const
{
    if (p.splosne)
        return &m_registry.general();
    // Never the general tables for a family's item: its own transfer or nothing.
    return p.postavka.isEmpty() ? nullptr : m_registry.family(p.smer, p.postavka);
}

QWidget *TfmZVT::ustvariStran(const PostavkaMenija &p)
{
    // Entries with a page family are built only by that family's factory, with no plain-page
    // fallback and no direction check.
    if (!p.pageFamily.isEmpty()) {
        const transfer::FamilyDescriptor *d = m_registry.byItem(p.pageFamily);
        const PageFactory *f = d ? findPageFactory(d->page) : nullptr;
        QWidget *s = f ? (*f)(*this, *d, p.smer) : nullptr;
        if (s)
            dodajStran(p.stran, s);
        return s;
    }
    const transfer::FamilyDescriptor *d = druzina(p);
    // The family must support the entry's direction, or no page is built.
    if (!d || !(p.smer == transfer::Direction::Refresh ? d->refresh : d->prepare))
        return nullptr;
    QWidget *s = nullptr;
    // A family's own factory comes first. Otherwise a plain page is built only for a descriptor
    // that names an item, titled, for example, "Palete - osveževanje:" from "&Palete" in the
    // refresh direction.
    if (const PageFactory *f = findPageFactory(d->page)) {
        s = (*f)(*this, *d, p.smer);
    } else if (!d->item.isEmpty()) {
        // A transfer without a page of its own runs from a plain transfer page.
        const QString naslov = brezPospesevalnika(p.akcija->text())
                               + (p.smer == transfer::Direction::Refresh ? QStringLiteral(" - osveževanje:")
                                                                         : QStringLiteral(" - priprava:"));
        s = new StranPrenosa(*this, p.smer, p.postavka, naslov);
    }
    // Registering under the entry's page name makes the next click find this page instead of
    // building another.
    if (s)
        dodajStran(p.stran, s);
    return s;
}

// Finds or builds the page, initialises parameters when the entry asks for it, tells a FamilyPage
// which action opened it, runs the page's show hook, and only then shows it. A page that cannot be
// built gives the "not done" message.
void TfmZVT::mmPrenosClick(const PostavkaMenija &p)
{
    QWidget *cilj = stran(p.stran);
    if (!cilj)
        cilj = ustvariStran(p);
    if (!cilj) {
        niIzdelano(p.akcija);
        return;
    }
    if (p.inicializiraj)
        m_run.inicializirajParametre();
    if (auto *s = dynamic_cast<FamilyPage *>(cilj))
        s->aboutToShow(p.akcija);
    if (const auto f = m_obPrikazu.constFind(p.stran); f != m_obPrikazu.constEnd())
        f.value()();
    pokaziStran(cilj);
}

void TfmZVT::varno(const std::function<void()> &operacija)
{
    // Only std::exception is caught and shown; other exceptions pass on.
    try {
        operacija();
    } catch (const std::exception &e) {
        m_run.ui().showMessage(sporociloNapake(e), DialogKind::Error);
    }
}

void TfmZVT::posodobiNapis()
{
    // The caption is used only after a login attempt and only when ZvtRun gives one.
    if (m_prijavljen && !m_run.caption.isEmpty())
        setWindowTitle(m_run.caption);
}

// ---- Login and activation ---------------------------------------------------------------------

void TfmZVT::Prijava1Click()
{
    // Ignored while a transfer runs.
    if (m_tece)
        return;
    // A failed login is reported by varno, but the window still counts as logged in. The menus
    // then follow the run's menijiOmogoceni, not the login's success.
    varno([this] {
        m_run.izvediPrijavo();
        if (m_run.osOracle.Connected())
            m_run.inicializirajParametre();
    });
    m_prijavljen = true;
    omogociMenije(m_run.menijiOmogoceni);
    posodobiNapis();
}

void TfmZVT::aktiviraj()
{
    // m_aktiviram stops re-entry from activation events raised by dialogs inside, and m_zapiram
    // stops work once closing has begun.
    if (m_aktiviram || m_zapiram)
        return;
    m_aktiviram = true;
    // Only the first activation performs FormActivate.
    if (m_run.p_prvicNaFormi) {
        varno([this] { m_run.FormActivate(); });
        m_prijavljen = true;
        omogociMenije(m_run.menijiOmogoceni);
        posodobiNapis();
        if (m_run.zaprto() || !m_run.osOracle.Connected()) {
            // The first login was left unconnected: the program ends.
            m_zapiram = true;
            m_aktiviram = false;
            // Closing is deferred until the activation handler has returned.
            QTimer::singleShot(0, this, &QWidget::close);
            return;
        }
        // A transfer or log directory that is missing and was not created: the settings
        // page shows it.
        if (!QDir(m_run.currSaveDir).exists() || !QDir(m_run.currDirLog).exists())
            pokaziStran(m_ui->tabNastavi);
    }
    // Each activation refreshes the settings texts unless the user has edited them.
    napolniNastavitve(false);
    m_aktiviram = false;
}

void TfmZVT::changeEvent(QEvent *e)
{
    QMainWindow::changeEvent(e);
    // Deferred with singleShot(0), so login dialogs open after the activation event, not inside
    // changeEvent.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        QTimer::singleShot(0, this, &TfmZVT::aktiviraj);
}

void TfmZVT::closeEvent(QCloseEvent *e)
{
    if (m_tece) {
        // A running transfer stops at its next row first; the window closes after it.
        e->ignore();
        // On yes the transfer is asked to stop and izvediPrenos closes the window when it returns;
        // on no the window stays open.
        if (m_run.ui().askYesNo(QStringLiteral("Prenos še teče. Ga prekinem in zaprem okno?"), DialogKind::Warning)) {
            m_zapriPoKoncu = true;
            prekini();
        }
        return;
    }
    // Set before FormClose so that a late activation does nothing.
    m_zapiram = true;
    m_run.FormClose();
    e->accept();
}

void TfmZVT::mmActivateLargeRBClick()
{
    varno([this] { m_run.mmActivateLargeRBClick(); });
    // The check mark follows the run's state even when the call threw, because varno has already
    // caught it.
    m_ui->mmActivateLargeRB->setChecked(m_run.strani.mmActivateLargeRB);
}

// ---- Settings page ----------------------------------------------------------------------------

void TfmZVT::napolniNastavitve(bool vse)
{
    // With vse false, only the five text fields are refreshed, and only when the user has not
    // edited them; with vse true everything is overwritten and the edited mark is cleared.
    if (m_nastavitveUrejene && !vse)
        return;
    m_ui->edOwner->setText(m_run.currOwner);
    m_ui->edNPot->setText(m_run.currSaveDir);
    m_ui->edNPotLog->setText(m_run.currDirLog);
    m_ui->edNReplPot->setText(m_run.currReplSaveDir);
    m_ui->edNReplPotLog->setText(m_run.currReplDirLog);
    if (vse) {
        m_ui->cbNSamoPreverjanje->setChecked(m_run.currSamoPreverjanje);
        m_ui->cbTrigers->setChecked(m_run.strani.cbTrigers);
        m_ui->cbReplikacija->setChecked(m_run.strani.cbReplikacija);
        m_nastavitveUrejene = false;
    }
}

void TfmZVT::btNShraniClick()
{
    // Invalid directories stop the save before anything is written.
    if (!preveriDirektorije(m_ui->edNPot->text(), m_ui->edNPotLog->text(), m_run.ui()))
        return;
    m_run.currSaveDir = normalizirajMapo(m_ui->edNPot->text());
    m_run.currDirLog = normalizirajMapo(m_ui->edNPotLog->text());
    m_run.currReplSaveDir = normalizirajMapo(m_ui->edNReplPot->text());
    m_run.currReplDirLog = normalizirajMapo(m_ui->edNReplPotLog->text());
    m_run.currSamoPreverjanje = m_ui->cbNSamoPreverjanje->isChecked();
    m_run.currTrigers = m_ui->cbTrigers->isChecked();
    m_run.currReplikacija = m_ui->cbReplikacija->isChecked();
    m_run.currOwner = m_ui->edOwner->text();

    QString napaka;
    // Either the settings write or the file save failing shows its message and leaves the stored
    // file as it was before the save.
    if (!ShraniNastavitev(m_run.ini(), m_run, &napaka) || !m_run.ini().save(&napaka)) {
        m_run.ui().showMessage(napaka, DialogKind::Error);
        return;
    }
    // Read again, so that the replication switch and the stored password take effect at
    // once. A password that the file does not give stays the session's.
    QString napakaGesla;
    Nastavitve n = preberiNastavitve(m_run.ini(), m_run.okolje().privzete, &napakaGesla);
    if (n.currPassword.isEmpty())
        n.currPassword = m_run.currPassword;
    // Assigns only the Nastavitve base part of the run, leaving its other state as it is.
    static_cast<Nastavitve &>(m_run) = n;
    if (!napakaGesla.isEmpty())
        m_run.ui().showMessage(napakaGesla, DialogKind::Warning);
    // The transfer pages are refilled from the save directory as stored in the file, falling back
    // to the default.
    m_run.napolniStraniPrenosov(normalizirajMapo(m_run.ini().readString(
        QStringLiteral("ZVT"), QStringLiteral("CURR_SAVE_DIR"), m_run.okolje().privzete.saveDir)));
    m_run.strani.cbTrigers = m_run.currTrigers;
    m_run.strani.cbReplikacija = m_run.currReplikacija;
    napolniNastavitve(true);
    pokaziStran(m_ui->TabNull);
}

// ---- Transfers --------------------------------------------------------------------------------

void TfmZVT::prekini()
{
    // Only raises the stop flag; the running transfer checks it and stops at its next row.
    m_run.pKonec = true;
}

void TfmZVT::napredek(qint64 opravljeno, qint64 skupaj)
{
    if (m_napredek)
        m_napredek->nastavi(opravljeno, skupaj);
    // Processing pending events here is what lets "Prekini" and the close button be handled while
    // the transfer runs in this thread.
    QCoreApplication::processEvents();
}

namespace {

// A running transfer's progress on its page: the bar and the pending window events between
// rows (which is how "Prekini" gets pressed), and the page's counters.
class NapredekStrani : public transfer::TransferProgress {
public:
    // Holds the counter callback by reference, which is valid only because the object lives inside
    // one izvediPrenos call.
    NapredekStrani(TfmZVT &okno, const std::function<void(const QString &, transfer::Counter, qint64)> &stevec)
        : m_okno(okno), m_stevec(stevec)
    {
    }
    void counter(const QString &table, transfer::Counter role, qint64 value) override
    {
        // An empty callback drops the counters.
        if (m_stevec)
            m_stevec(table, role, value);
    }
    void progress(qint64 done, qint64 total) override { m_okno.napredek(done, total); }

private:
    TfmZVT &m_okno;
    const std::function<void(const QString &, transfer::Counter, qint64)> &m_stevec;
};

}  // namespace

transfer::TransferResult TfmZVT::izvediPrenos(NapredekPrenosa *napredek, QPushButton *startniGumb,
                                              const std::function<transfer::TransferResult()> &prenos,
                                              const std::function<void(const QString &, transfer::Counter, qint64)> &stevec)
{
    transfer::TransferResult rez;
    // A second run while one is active returns ran false with no message.
    if (m_tece) {
        rez.ran = false;
        return rez;
    }
    NapredekStrani napredekStrani(*this, stevec);
    // The page's progress object is installed in the run; Odstrani's destructor removes it on
    // every return path.
    m_run.setNapredek(&napredekStrani);
    struct Odstrani {
        ZvtRun &run;
        ~Odstrani() { run.setNapredek(nullptr); }
    } odstrani{m_run};
    m_tece = true;
    // Clears any earlier close request and stop flag, so a past "Prekini" does not end this run.
    m_zapriPoKoncu = false;
    m_run.pKonec = false;
    // The menu bar is disabled so no other transfer starts from a menu, while "Prekini" stays
    // usable.
    menuBar()->setEnabled(false);
    if (startniGumb)
        startniGumb->setEnabled(false);
    m_napredek = napredek;
    if (napredek)
        napredek->zacni();
    // A std::exception from the transfer becomes a result with ran false and its message.
    try {
        rez = prenos();
    } catch (const std::exception &e) {
        rez.ran = false;
        rez.message = sporociloNapake(e);
    }
    if (napredek)
        napredek->koncaj();
    m_napredek = nullptr;
    if (startniGumb)
        startniGumb->setEnabled(true);
    menuBar()->setEnabled(true);
    m_tece = false;
    // The message is shown only for a run that did not happen; a completed run's message is left
    // to the caller.
    if (!rez.ran && !rez.message.isEmpty())
        m_run.ui().showMessage(rez.message, DialogKind::Error);
    posodobiNapis();
    // A close requested during the run happens after this function has returned to its caller.
    if (m_zapriPoKoncu)
        QTimer::singleShot(0, this, &QWidget::close);
    return rez;
}

}  // namespace zvt::desktop
