// The main window over a run of ZVT on an embedded installation: the menus follow the
// session, menu items lead to pages or say what is not built, the settings page, and the
// guard around a running transfer.
#include "MainWindowTest.h"

#include "DesktopFixture.h"
#include "desktop/main/NapredekPrenosa.h"
#include "desktop/main/PageFactory.h"
#include "general/Priprava.h"
#include "tools/zvt-install/ServedInstaller.h"
#include "desktop/general/SplosneStrani.h"
#include "desktop/groups/StranPriprave023.h"
#include "general/SplosneTabele.h"
#include "desktop/main/StranPrenosa.h"
#include "desktop/login/TfmConnectOn.h"
#include "desktop/main/TfmZVT.h"
#include "ui_TfmConnectOn.h"
#include "ui_StranOsvezevanjaSplosnih.h"
#include "ui_StranPrenosa.h"
#include "ui_StranPripraveSplosnih.h"
#include "ui_TfmZVT.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QMenuBar>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace zvt;
using namespace zvt::desktop;
using namespace zvt::test;

namespace {

bool osvezevanje(TfmZVT &o)
{
    return o.ui()->mmOsvezevanje->menuAction()->isEnabled();
}

bool priprava(TfmZVT &o)
{
    return o.ui()->mmPriprava->menuAction()->isEnabled();
}

}  // namespace

void MainWindowTest::meniji()
{
    NamizjeOkolje e;
    e.prijava.poskusi = {NamizjeOkolje::pravilna(), NamizjeOkolje::napacna()};
    TfmZVT okno(e.ustvari(), e.registry);

    // Before a login only "Prijava/Nastavitev", "Pomoč" and "Konec" work.
    QVERIFY(!osvezevanje(okno));
    QVERIFY(!priprava(okno));
    QVERIFY(okno.ui()->Connect1->menuAction()->isEnabled());
    QVERIFY(okno.ui()->Pomo1->isEnabled());
    QVERIFY(okno.ui()->mmKonec->isEnabled());
    QCOMPARE(okno.windowTitle(), QStringLiteral("OSVEŽEVANJE TABEL"));

    okno.aktiviraj();
    QCOMPARE(e.prijava.odprta, 1);
    QVERIFY(e.run->osOracle.Connected());
    QVERIFY(osvezevanje(okno));
    QVERIFY(priprava(okno));
    QVERIFY(okno.windowTitle().endsWith(QStringLiteral("       TESTDB")));

    // Another activation is no new login.
    okno.aktiviraj();
    QCOMPARE(e.prijava.odprta, 1);

    // A failed re-login from "Prijava" disables them again.
    okno.ui()->Prijava1->trigger();
    QCOMPARE(e.prijava.odprta, 2);
    QVERIFY(e.ui.pokazano(QStringLiteral("NEDOVOLJEN DOSTOP")));
    QVERIFY(!osvezevanje(okno));
    QVERIFY(!priprava(okno));

    // And a good one enables them.
    e.prijava.poskusi = {NamizjeOkolje::pravilna()};
    okno.ui()->Prijava1->trigger();
    QVERIFY(osvezevanje(okno));
}

void MainWindowTest::prvaPrijavaBrezPovezaveKoncaProgram()
{
    NamizjeOkolje e;  // no scripted login: the dialog is left with "&Izhod"
    TfmZVT okno(e.ustvari(), e.registry);
    okno.show();
    QVERIFY(QTest::qWaitForWindowExposed(&okno));
    okno.aktiviraj();
    QVERIFY(e.run->zaprto());
    QTRY_VERIFY(!okno.isVisible());
    QCOMPARE(int(e.run->izhodniStatus()), int(IzhodniStatus::Neuspeh));
}

void MainWindowTest::prijavaSkoziOknoConnect()
{
    NamizjeOkolje e;
    DesktopLoginDialog okno([&e] { return e.run->osOracle.AliasList(); });
    e.run = std::make_unique<ZvtRun>(e.okolje(), e.ui, okno, e.registry);
    e.run->FormCreate({});
    TfmZVT glavno(*e.run, e.registry);
    okno.setParent(&glavno);
    glavno.show();

    // The person at the screen finds user and database filled in from the settings, types
    // the password and presses Enter.
    QString uporabnik, baza;
    QStringList aliasi;
    QTimer::singleShot(0, &glavno, [&] {
        auto *d = qobject_cast<TfmConnectOn *>(QApplication::activeModalWidget());
        QVERIFY(d);
        uporabnik = d->ui()->edUser->text();
        baza = d->ui()->cbDatabases->currentText();
        for (int i = 0; i < d->ui()->cbDatabases->count(); ++i)
            aliasi << d->ui()->cbDatabases->itemText(i);
        QTest::keyClicks(d->ui()->edPassword, QStringLiteral("GESLO1"));
        QTest::keyClick(d->ui()->edPassword, Qt::Key_Return);
    });
    QTimer::singleShot(10000, &glavno, [] {
        if (auto *d = QApplication::activeModalWidget())
            d->close();
    });
    glavno.aktiviraj();
    QCOMPARE(uporabnik, QStringLiteral("VRBA"));
    QCOMPARE(baza, QStringLiteral("TESTDB"));
    QVERIFY(aliasi.contains(QStringLiteral("TESTDB")));
    QVERIFY(e.run->osOracle.Connected());
    QVERIFY(osvezevanje(glavno));
    QVERIFY(glavno.isVisible());
}

void MainWindowTest::menijiPokazejoPrazenStranInPovedoNeizdelano()
{
    NamizjeOkolje e;
    e.prijava.poskusi = {NamizjeOkolje::pravilna()};
    TfmZVT okno(e.ustvari(), e.registry);
    okno.aktiviraj();

    okno.ui()->Pomo1->trigger();
    QCOMPARE(okno.trenutnaStran(), okno.ui()->tabHelp);
    for (QPlainTextEdit *m : {okno.ui()->meKlic, okno.ui()->mePriprava, okno.ui()->meOsvezi})
        QVERIFY(m->toPlainText().isEmpty());
    // Opening a menu shows the empty page, as clicking its header did.
    emit okno.ui()->mmOsvezevanje->aboutToShow();
    QCOMPARE(okno.trenutnaStran(), okno.ui()->TabNull);

    // Items whose transfer is not built stay visible and say so.
    QVERIFY(okno.ui()->mmKrStrukture->isVisible());
    okno.ui()->mmKrStrukture->trigger();
    QVERIFY(e.ui.pokazano(QStringLiteral("Kreiranje strukture za splošne tabele: ta del")));
    QCOMPARE(okno.trenutnaStran(), okno.ui()->TabNull);
    // The hidden item stays hidden.
    QVERIFY(!okno.ui()->MasterDetailtabele->isVisible());

    // A page that a transfer added is shown by its item.
    auto *stran = new QWidget;
    int pripravljena = 0;
    okno.dodajStran(QStringLiteral("tabOsveziGrupe"), stran, [&] { ++pripravljena; });
    okno.ui()->mmOsveziGrupe->trigger();
    QCOMPARE(okno.trenutnaStran(), stran);
    QCOMPARE(pripravljena, 1);
}

void MainWindowTest::largeRBJeOznaka()
{
    NamizjeOkolje e;
    e.prijava.poskusi = {NamizjeOkolje::pravilna()};
    TfmZVT okno(e.ustvari(), e.registry);
    okno.aktiviraj();
    QVERIFY(okno.ui()->mmActivateLargeRB->isCheckable());
    QVERIFY(!okno.ui()->mmActivateLargeRB->isChecked());
    okno.ui()->mmActivateLargeRB->trigger();
    QVERIFY(e.ui.pokazano(QStringLiteral("LARGE RB is ONLINE")));
    QVERIFY(okno.ui()->mmActivateLargeRB->isChecked());
    okno.ui()->mmActivateLargeRB->trigger();
    QVERIFY(e.ui.pokazano(QStringLiteral("LARGE RB is OFFLINE")));
    QVERIFY(!okno.ui()->mmActivateLargeRB->isChecked());
}

void MainWindowTest::nastavitveNeprepisejoNeshranjenih()
{
    NamizjeOkolje e;
    e.prijava.poskusi = {NamizjeOkolje::pravilna()};
    TfmZVT okno(e.ustvari(), e.registry);
    okno.aktiviraj();
    okno.ui()->Nastavitev1->trigger();
    QCOMPARE(okno.trenutnaStran(), okno.ui()->tabNastavi);
    QCOMPARE(okno.ui()->edNPot->text(), e.koren + QStringLiteral("/prenos/"));

    // A setting changed elsewhere reaches the page at the next activation ...
    e.run->currOwner = QStringLiteral("VRBA");
    okno.aktiviraj();
    QCOMPARE(okno.ui()->edOwner->text(), QStringLiteral("VRBA"));

    // ... but never over what the user typed and has not saved.
    okno.ui()->edNPotLog->selectAll();
    QTest::keyClicks(okno.ui()->edNPotLog, QStringLiteral("/nekam/drugam/"));
    QVERIFY(okno.nastavitveUrejene());
    e.run->currOwner = QStringLiteral("DRUGI");
    okno.aktiviraj();
    QCOMPARE(okno.ui()->edNPotLog->text(), QStringLiteral("/nekam/drugam/"));
    QCOMPARE(okno.ui()->edOwner->text(), QStringLiteral("VRBA"));
}

void MainWindowTest::shraniNastavitve()
{
    NamizjeOkolje e;
    e.prijava.poskusi = {NamizjeOkolje::pravilna()};
    TfmZVT okno(e.ustvari(), e.registry);
    okno.aktiviraj();
    okno.ui()->Nastavitev1->trigger();

    e.ui.odgovor = true;  // "Generiraj ?" is answered Yes
    const QString nova = e.koren + QStringLiteral("/nova/prenos");
    okno.ui()->edNPot->setText(nova);
    okno.ui()->edOwner->setText(QStringLiteral("LASTNIK"));
    okno.ui()->cbTrigers->setChecked(true);
    okno.ui()->btNShrani->click();

    QVERIFY(QDir(nova).exists());
    QCOMPARE(e.run->currSaveDir, nova + QLatin1Char('/'));
    QCOMPARE(e.run->currOwner, QStringLiteral("LASTNIK"));
    QVERIFY(e.run->currTrigers);
    QVERIFY(e.run->strani.cbTrigers);
    // Read again: the session's password stays although the file holds none.
    QCOMPARE(e.run->currPassword, QStringLiteral("GESLO1"));
    const QString ini = e.beriNastavitve();
    QVERIFY2(ini.contains(QStringLiteral("CURR_SAVE_DIR=") + nova + QLatin1Char('/')), qPrintable(ini));
    QVERIFY(ini.contains(QStringLiteral("CURR_OWNER=LASTNIK")));
    QVERIFY(ini.contains(QStringLiteral("CURR_TRIGGERS=D")));
    QVERIFY(ini.contains(QStringLiteral("CURR_PASSWORD=xxxxx")));
    QVERIFY(!okno.nastavitveUrejene());
    QCOMPARE(okno.trenutnaStran(), okno.ui()->TabNull);
}

void MainWindowTest::shraniBrezLogMapeNeShrani()
{
    NamizjeOkolje e;
    e.prijava.poskusi = {NamizjeOkolje::pravilna()};
    TfmZVT okno(e.ustvari(), e.registry);
    okno.aktiviraj();
    okno.ui()->Nastavitev1->trigger();
    const QString prej = e.beriNastavitve();

    e.ui.odgovor = false;  // the missing log directory is not created
    okno.ui()->edNPotLog->setText(e.koren + QStringLiteral("/ni/log/"));
    okno.ui()->edOwner->setText(QStringLiteral("LASTNIK"));
    okno.ui()->btNShrani->click();

    QVERIFY(e.ui.vprasanja.last().startsWith(QStringLiteral("Direktorij ")));
    QCOMPARE(e.beriNastavitve(), prej);
    QCOMPARE(e.run->currDirLog, e.koren + QStringLiteral("/log/"));
    QVERIFY(e.run->currOwner.isEmpty());
    QCOMPARE(okno.trenutnaStran(), okno.ui()->tabNastavi);
}

void MainWindowTest::prenosZaprteMenijeInPrekini()
{
    NamizjeOkolje e;
    e.prijava.poskusi = {NamizjeOkolje::pravilna()};
    constexpr qint64 kVrstic = 1000000;
    TfmZVT *okno = nullptr;
    bool menijiMedPrenosom = true, startMedPrenosom = true, dogodekObdelan = false;
    QString vrsticeMedPrenosom;
    // A refresh that goes on until it is cancelled, as the real ones test pKonec before each row;
    // the parameters, shown on the generic page.
    e.give(transfer::Direction::Refresh, QStringLiteral("PARAM"), [&](transfer::TransferContext &ctx, const transfer::TransferRequest &) {
        auto &r = dynamic_cast<ZvtRun &>(ctx);
        transfer::TransferResult rez;
        auto *stran = static_cast<StranPrenosa *>(okno->stran(QStringLiteral("tabOsveziParametri")));
        for (qint64 i = 0; i < kVrstic; ++i) {
            if (r.prekinjeno()) {
                rez.stopped = true;
                break;
            }
            ++rez.read;
            okno->napredek(i + 1, kVrstic);
            if (i == 10) {
                menijiMedPrenosom = okno->menuBar()->isEnabled();
                startMedPrenosom = stran->ui()->btZacni->isEnabled();
                vrsticeMedPrenosom = stran->napredek()->besediloVrstic();
                // Pressed while the transfer runs: it only takes effect through the events
                // that the transfer lets run between rows.
                QTimer::singleShot(0, stran, [&dogodekObdelan, stran] {
                    dogodekObdelan = true;
                    QTest::mouseClick(stran->ui()->btPrekini, Qt::LeftButton);
                });
            }
        }
        return rez;
    }, true);
    TfmZVT glavno(e.ustvari(), e.registry);
    okno = &glavno;
    glavno.show();
    glavno.aktiviraj();

    glavno.ui()->mmOsveziParametri->trigger();
    auto *stran = qobject_cast<StranPrenosa *>(glavno.trenutnaStran());
    QVERIFY(stran);
    QCOMPARE(stran->objectName(), QStringLiteral("tabOsveziParametri"));
    stran->ui()->btZacni->click();

    QVERIFY(dogodekObdelan);
    QVERIFY(!menijiMedPrenosom);
    QVERIFY(!startMedPrenosom);
    QCOMPARE(vrsticeMedPrenosom, QStringLiteral("11 od 1000000"));
    QVERIFY(e.run->pKonec);
    // Stopped at the row after the click, long before the end.
    const qint64 vseh = stran->ui()->edVseh->text().toLongLong();
    QVERIFY(vseh > 10 && vseh < kVrstic);
    QVERIFY(stran->ui()->edNap->text().isEmpty());
    QVERIFY(glavno.menuBar()->isEnabled());
    QVERIFY(stran->ui()->btZacni->isEnabled());
    QVERIFY(!glavno.prenosTece());
}

void MainWindowTest::zapiranjeMedPrenosom()
{
    NamizjeOkolje e;
    e.prijava.poskusi = {NamizjeOkolje::pravilna()};
    TfmZVT *okno = nullptr;
    bool odprtoMedPrenosom = false;
    // PALETE's own pages aside: a family whose page id has no factory runs from the generic page.
    {
        transfer::FamilyDescriptor d = *e.registry.byItem(QStringLiteral("PALETE"));
        d.page = QStringLiteral("brez strani");
        e.registry.add(d);
    }
    e.give(transfer::Direction::Prepare, QStringLiteral("PALETE"), [&](transfer::TransferContext &ctx, const transfer::TransferRequest &) {
        auto &r = dynamic_cast<ZvtRun &>(ctx);
        transfer::TransferResult rez;
        for (qint64 i = 0; i < 1000000 && !r.prekinjeno(); ++i) {
            okno->napredek(i + 1, -1);  // a preparation's running count
            if (i == 5)
                QTimer::singleShot(0, okno, [okno] { okno->close(); });
        }
        // The window waits for the transfer to end.
        odprtoMedPrenosom = okno->isVisible();
        return rez;
    });
    TfmZVT glavno(e.ustvari(), e.registry);
    okno = &glavno;
    glavno.show();
    QVERIFY(QTest::qWaitForWindowExposed(&glavno));
    glavno.aktiviraj();
    glavno.ui()->mmPrPalete->trigger();
    auto *stran = qobject_cast<StranPrenosa *>(glavno.trenutnaStran());
    QVERIFY(stran);
    e.ui.odgovor = true;  // "Prenos še teče. Ga prekinem in zaprem okno?"
    stran->ui()->btZacni->click();
    QCOMPARE(e.ui.vprasanja.size(), 1);
    QVERIFY(e.ui.vprasanja.first().startsWith(QStringLiteral("Prenos še teče")));
    QVERIFY(odprtoMedPrenosom);
    QVERIFY(e.run->pKonec);
    QTRY_VERIFY(!glavno.isVisible());
}

void MainWindowTest::splosneStrani()
{
    NamizjeOkolje e;
    e.prijava.poskusi = {NamizjeOkolje::pravilna()};
    TfmZVT okno(e.ustvari(), e.registry);
    okno.aktiviraj();
    // The pages come from the general tables' descriptor and show the state its transfers use.
    SplosniPrenos &prenos = e.splosne();
    okno.show();

    // "Osveževanje" - "Splošne tabele" shows the refresh page; before a structure is chosen
    // "Osveži" waits and the lists are empty.
    QVERIFY(!okno.stran(QStringLiteral("tabOsSplosno")));
    okno.ui()->mmOsvSplosne->trigger();
    auto *osvStran = qobject_cast<StranOsvezevanjaSplosnih *>(okno.stran(QStringLiteral("tabOsSplosno")));
    QVERIFY(osvStran);
    QCOMPARE(okno.trenutnaStran(), osvStran);
    QVERIFY(osvStran->isVisible());
    Ui::StranOsvezevanjaSplosnih *osv = osvStran->ui();
    QCOMPARE(osv->lNaslov->text(), QStringLiteral("Osveževanje splošnih tabel:"));
    for (QWidget *w : std::initializer_list<QWidget *>{osv->edStr, osv->sbOsvGetStr, osv->gbTabela, osv->cbSamoPreverjanje,
                                                       osv->cbUpdateFields, osv->edVseh, osv->edNapak, osv->edBrezSifre,
                                                       osv->btOsvezi, osv->btPrekini, osv->napredek})
        QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
    for (QLineEdit *c : {osv->edVseh, osv->edNovih, osv->edRazlicnih, osv->edDodanih, osv->edPopravljenih, osv->edNapak, osv->edBrezSifre})
        QVERIFY2(c->isReadOnly(), qPrintable(c->objectName()));
    QCOMPARE(osv->lBrezSifre->text(), QStringLiteral("Brez šifre:"));
    QVERIFY(!osv->btOsvezi->isEnabled());
    QCOMPARE(osv->cbUpdateFields->count(), 0);

    // A structure file fills the page; the list's ticks go back into the page state.
    const QString str = e.koren + QStringLiteral("/prenos/KG000SS0.str");
    QVERIFY(QFile::copy(QStringLiteral(ZVT_SOURCE_DIR "/served/general/KG000SS0.str"), str));
    osvStran->izberi(str);
    QCOMPARE(osv->edStr->text(), str);
    QVERIFY(osv->btOsvezi->isEnabled());
    QVERIFY(osv->gbTabela->title().contains(QStringLiteral("KG000SS0")));
    QCOMPARE(osv->cbUpdateFields->count(), prenos.strani.cbUpdateFields.size());
    QVERIFY(osv->cbUpdateFields->count() > 0);
    QCOMPARE(osv->cbUpdateFields->item(0)->checkState(), Qt::Checked);
    osv->cbUpdateFields->item(0)->setCheckState(Qt::Unchecked);
    QVERIFY(!prenos.strani.cbUpdateFields.at(0).izbrano);

    // The page shows what the last refresh left, the rows without a local key too, each time
    // it is chosen; it is made once.
    prenos.stevci.vseh = QStringLiteral("7");
    prenos.stevci.brezSifre = QStringLiteral("2");
    okno.ui()->mmOsvSplosne->trigger();
    QCOMPARE(okno.trenutnaStran(), osvStran);
    QCOMPARE(osv->edVseh->text(), QStringLiteral("7"));
    QCOMPARE(osv->edBrezSifre->text(), QStringLiteral("2"));

    // "Priprava" - "Splošne tabele" and "Master/Detail tabele" share a page and differ in the
    // heading and "Detail tabela"; the ordinary item clears a tick left by the other.
    struct Postavka {
        QAction *akcija;
        QString naslov;
        bool detail;
    };
    QWidget *priprava = nullptr;
    for (const Postavka &p : {Postavka{okno.ui()->MasterDetailtabele, QStringLiteral("Priprava Master/Detail tabel"), true},
                              Postavka{okno.ui()->mmPriprSplosno, QStringLiteral("Priprava splošnih tabel"), false}}) {
        p.akcija->trigger();
        auto *pr = qobject_cast<StranPripraveSplosnih *>(okno.trenutnaStran());
        QVERIFY(pr);
        QCOMPARE(pr->objectName(), QStringLiteral("tabPrSplosne"));
        QVERIFY(!priprava || priprava == pr);
        priprava = pr;
        QCOMPARE(pr->ui()->lNaslov->text(), p.naslov);
        QCOMPARE(pr->ui()->cbDetail->isChecked(), p.detail);
        QCOMPARE(prenos.strani.cbDetail, p.detail);
        QVERIFY(!pr->ui()->btPriprava->isEnabled() || !prenos.strani.edStrPriprava.isEmpty());
        QVERIFY(!pr->ui()->btDBFPregled->isVisible());
    }

    // The analyses and the 023 groups are prepared as general tables in the command lists, on
    // pages of their own on the desktop: they never get the general page, and their items reach
    // their pages directly, before any other page of their families.
    okno.ui()->AnalizemedpodatkovPrip->trigger();
    QVERIFY(!qobject_cast<StranPripraveSplosnih *>(okno.trenutnaStran()));
    QCOMPARE(okno.trenutnaStran()->objectName(), QStringLiteral("tabPrAnaMedHC"));
    okno.ui()->mmpriprGrupe0231->trigger();
    QVERIFY(qobject_cast<StranPriprave023 *>(okno.trenutnaStran()));
    QCOMPARE(okno.trenutnaStran()->objectName(), QStringLiteral("tabPripr023"));
}

namespace {

// A family's state and page as a family adds them.
class StanjeDruzine : public transfer::FamilyState {
public:
    QString oznaka;
};

class DrugoStanje : public transfer::FamilyState {};

}  // namespace

// A family's page comes from the factory of its descriptor's page id, over the descriptor's
// state; without a transfer, or when the factory cannot use the state, the item says it is not
// built; a family without a page of its own runs from the generic page.
void MainWindowTest::straniIzOpisovDruzin()
{
    struct Klic {
        QString stanje;
        transfer::Direction smer;
    };
    QList<Klic> klici;
    // The factory counts into this test's list: removed however the test ends.
    struct Odjava {
        ~Odjava() { registerPage(QStringLiteral("test.druzina"), {}); }
    } odjava;
    registerPage(QStringLiteral("test.druzina"), [&klici](TfmZVT &, const transfer::FamilyDescriptor &d, transfer::Direction smer) -> QWidget * {
        const auto s = std::dynamic_pointer_cast<StanjeDruzine>(d.state);
        klici << Klic{s ? s->oznaka : QStringLiteral("(drugo)"), smer};
        if (!s)
            return nullptr;
        auto *w = new QLabel(s->oznaka);
        return w;
    });
    const auto prenos = [](transfer::TransferContext &, const transfer::TransferRequest &) { return transfer::TransferResult(); };

    struct Primer {
        const char *opis;
        std::shared_ptr<transfer::FamilyState> stanje;
        bool zOsvezitvijo;
        bool stran;  // the factory's page is shown; otherwise "ni izdelan"
        int klicev;  // calls of the factory after two choices of the item
    };
    auto stanje = std::make_shared<StanjeDruzine>();
    stanje->oznaka = QStringLiteral("GRUPE");
    const QList<Primer> primeri{
        {"page from the factory, made once", stanje, true, true, 1},
        {"no transfer: the factory is not asked", stanje, false, false, 0},
        {"a state the page cannot use", std::make_shared<DrugoStanje>(), true, false, 2},
    };
    for (const Primer &p : primeri) {
        klici.clear();
        NamizjeOkolje e;
        e.prijava.poskusi = {NamizjeOkolje::pravilna()};
        transfer::FamilyDescriptor d = *e.registry.byItem(QStringLiteral("GRUPE"));
        d.page = QStringLiteral("test.druzina");
        d.state = p.stanje;
        d.refresh = p.zOsvezitvijo ? transfer::Transfer(prenos) : transfer::Transfer();
        e.registry.add(d);
        TfmZVT okno(e.ustvari(), e.registry);
        okno.aktiviraj();

        for (int i = 0; i < 2; ++i)
            okno.ui()->mmOsveziGrupe->trigger();
        QCOMPARE(klici.size(), p.klicev);
        for (const Klic &k : std::as_const(klici))
            QVERIFY2(k.smer == transfer::Direction::Refresh, p.opis);
        auto *stran = qobject_cast<QLabel *>(okno.stran(QStringLiteral("tabOsveziGrupe")));
        QVERIFY2(bool(stran) == p.stran, p.opis);
        if (p.stran) {
            QCOMPARE(okno.trenutnaStran(), stran);
            QCOMPARE(stran->text(), QStringLiteral("GRUPE"));
            QVERIFY(!e.ui.pokazano(QStringLiteral("ni izdelan")));
        } else {
            QCOMPARE(okno.trenutnaStran(), okno.ui()->TabNull);
            QVERIFY2(e.ui.pokazano(QStringLiteral("Grupe,Aktivnosti: ta del v tej izdaji ZVT še ni izdelan.")), p.opis);
        }
    }

    // The general tables without transfers have no page, although their page id has one; a
    // family whose page id has no factory runs from the generic page.
    NamizjeOkolje e;
    e.prijava.poskusi = {NamizjeOkolje::pravilna()};
    transfer::FamilyDescriptor brezPrenosov;
    brezPrenosov.page = QStringLiteral("general");
    e.registry.addGeneral(brezPrenosov);
    // PALETE's own pages aside: a family whose page id has no factory runs from the generic page.
    {
        transfer::FamilyDescriptor d = *e.registry.byItem(QStringLiteral("PALETE"));
        d.page = QStringLiteral("brez strani");
        e.registry.add(d);
    }
    e.give(transfer::Direction::Prepare, QStringLiteral("PALETE"), prenos);
    TfmZVT okno(e.ustvari(), e.registry);
    okno.aktiviraj();
    okno.ui()->mmOsvSplosne->trigger();
    QVERIFY(!okno.stran(QStringLiteral("tabOsSplosno")));
    QVERIFY(e.ui.pokazano(QStringLiteral("Splošne tabele: ta del v tej izdaji ZVT še ni izdelan.")));
    okno.ui()->mmPrPalete->trigger();
    QVERIFY(qobject_cast<StranPrenosa *>(okno.stran(QStringLiteral("tabPrPalete"))));
    QCOMPARE(okno.trenutnaStran()->objectName(), QStringLiteral("tabPrPalete"));
}

void MainWindowTest::urejevalnikiStruktur()
{
    NamizjeOkolje e;
    e.prijava.poskusi = {NamizjeOkolje::pravilna()};
    TfmZVT okno(e.ustvari(), e.registry);
    okno.aktiviraj();
    dodajUrejevalnike(okno);

    // Each item opens its editor modally; the window behind it stays where it was.
    const QList<QPair<QAction *, QString>> postavke{
        {okno.ui()->mmKrStrukture, QStringLiteral("Nastavi strukturo prenosa")},
        {okno.ui()->mmKreiranjeMasterDetailstrukture, QStringLiteral("Nastavi strukturo prenosa za Master/Detail")}};
    for (const auto &[akcija, naslov] : postavke) {
        QString odprto;
        QTimer::singleShot(0, &okno, [&odprto] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                odprto = d->windowTitle();
                d->reject();
            }
        });
        akcija->trigger();
        QCOMPARE(odprto, naslov);
        QCOMPARE(okno.trenutnaStran(), okno.ui()->TabNull);
    }
    QVERIFY(!e.ui.pokazano(QStringLiteral("ni izdelan")));
}

// "Priprava" on the page over the source demo: the counter and the progress follow the run,
// "Pregled DBF" appears and the transfer file is there.
void MainWindowTest::pripravaSplosneNaDemu()
{
    NamizjeOkolje e;
    served::InstallOptions o;
    o.directory = e.baze + QStringLiteral("/DEMO");
    o.demo = served::Demo::Source;
    o.servedDir = QStringLiteral(ZVT_SOURCE_DIR "/served");
    served::install(o);
    e.prijava.poskusi = {{QStringLiteral("VRBA"), QStringLiteral("DEMO"), QStringLiteral("DEMO"), false}};
    TfmZVT okno(e.ustvari(), e.registry);
    okno.aktiviraj();
    QVERIFY(e.run->osOracle.Connected());
    SplosniPrenos &prenos = e.splosne();

    okno.ui()->mmPriprSplosno->trigger();
    auto *stran = qobject_cast<StranPripraveSplosnih *>(okno.trenutnaStran());
    QVERIFY(stran);
    Ui::StranPripraveSplosnih *pr = stran->ui();
    const QString str = e.koren + QStringLiteral("/prenos/KG000SS0.str");
    QVERIFY(QFile::copy(QStringLiteral(ZVT_SOURCE_DIR "/served/general/KG000SS0.str"), str));
    stran->izberi(str);
    QVERIFY2(pr->btPriprava->isEnabled(), qPrintable(e.ui.sporocila.join(QLatin1Char('\n'))));
    QVERIFY(!pr->btDBFPregled->isVisible());
    // The empty transfer file, as the structure editor leaves it beside the structure.
    QVERIFY(transfer::CreateDBFFromStructure(e.run->ui(), e.koren + QStringLiteral("/prenos/KG000SS0.DBF"), poljaStrukture(prenos.opis, false)));

    pr->btPriprava->click();
    QVERIFY2(!e.ui.pokazano(QStringLiteral("Neuspešno")), qPrintable(e.ui.sporocila.join(QLatin1Char('\n'))));
    QVERIFY2(pr->edStevec->text().toInt() > 0, qPrintable(pr->edStevec->text() + QLatin1Char('|') + e.ui.sporocila.join(QLatin1Char('|'))));
    QCOMPARE(pr->napredek->opravljeno(), qint64(pr->edStevec->text().toInt()));
    QVERIFY(pr->btPriprava->isEnabled());
    QVERIFY(okno.menuBar()->isEnabled());
    QVERIFY(!pr->btDBFPregled->isHidden());
    QVERIFY(QFile::exists(prenos.strani.zadnjiDBF));
}
