// The main window over a run of ZVT on an embedded installation: the menus follow the
// session, menu items lead to pages or say what is not built, the settings page, and the
// guard around a running transfer.
#include "MainWindowTest.h"

#include "DesktopFixture.h"
#include "NapredekPrenosa.h"
#include "Priprava.h"
#include "ServedInstaller.h"
#include "SplosneStrani.h"
#include "SplosneTabele.h"
#include "StranPrenosa.h"
#include "TfmConnectOn.h"
#include "TfmZVT.h"
#include "ui_TfmConnectOn.h"
#include "ui_StranPrenosa.h"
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
    QVERIFY(okno.ui()->mmOsveziGrupe->isVisible());
    okno.ui()->mmOsveziGrupe->trigger();
    QVERIFY(e.ui.pokazano(QStringLiteral("Grupe,Aktivnosti: ta del v tej izdaji ZVT še ni izdelan.")));
    QCOMPARE(okno.trenutnaStran(), okno.ui()->TabNull);
    okno.ui()->mmKrStrukture->trigger();
    QVERIFY(e.ui.pokazano(QStringLiteral("Kreiranje strukture za splošne tabele: ta del")));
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
    // A refresh that goes on until it is cancelled, as the real ones test pKonec before each row.
    e.give(transfer::Direction::Refresh, QStringLiteral("SKS"), [&](transfer::TransferContext &ctx, const transfer::TransferRequest &) {
        auto &r = dynamic_cast<ZvtRun &>(ctx);
        transfer::TransferResult rez;
        auto *stran = static_cast<StranPrenosa *>(okno->stran(QStringLiteral("tabOsveziSKS")));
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
    });
    TfmZVT glavno(e.ustvari(), e.registry);
    okno = &glavno;
    glavno.show();
    glavno.aktiviraj();

    glavno.ui()->mmOsveziSKS->trigger();
    auto *stran = qobject_cast<StranPrenosa *>(glavno.trenutnaStran());
    QVERIFY(stran);
    QCOMPARE(stran->objectName(), QStringLiteral("tabOsveziSKS"));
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
    SplosniPrenos prenos;
    dodajSplosneStrani(okno, prenos);
    okno.show();

    // "Osveževanje" - "Splošne tabele" shows the refresh page; before a structure is chosen
    // "Osveži" waits and the lists are empty.
    okno.ui()->mmOsvSplosne->trigger();
    auto *osv = qobject_cast<StranOsvezevanjaSplosnih *>(okno.stran(QStringLiteral("tabOsSplosno")));
    QVERIFY(osv);
    QCOMPARE(okno.trenutnaStran(), osv);
    QVERIFY(osv->isVisible());
    QCOMPARE(osv->lNaslov->text(), QStringLiteral("Osveževanje splošnih tabel:"));
    for (QWidget *w : std::initializer_list<QWidget *>{osv->edStr, osv->sbOsvGetStr, osv->gbTabela, osv->cbSamoPreverjanje,
                                                       osv->cbUpdateFields, osv->edVseh, osv->edNapak, osv->btOsvezi,
                                                       osv->btPrekini, osv->napredek})
        QVERIFY2(w->isVisible(), qPrintable(w->metaObject()->className()));
    QVERIFY(!osv->btOsvezi->isEnabled());
    QCOMPARE(osv->cbUpdateFields->count(), 0);

    // A structure file fills the page; the list's ticks go back into the page state.
    const QString str = e.koren + QStringLiteral("/prenos/KG000SS0.str");
    QVERIFY(QFile::copy(QStringLiteral(ZVT_SOURCE_DIR "/served/general/KG000SS0.str"), str));
    osv->izberi(str);
    QCOMPARE(osv->edStr->text(), str);
    QVERIFY(osv->btOsvezi->isEnabled());
    QVERIFY(osv->gbTabela->title().contains(QStringLiteral("KG000SS0")));
    QCOMPARE(osv->cbUpdateFields->count(), prenos.strani.cbUpdateFields.size());
    QVERIFY(osv->cbUpdateFields->count() > 0);
    QCOMPARE(osv->cbUpdateFields->item(0)->checkState(), Qt::Checked);
    osv->cbUpdateFields->item(0)->setCheckState(Qt::Unchecked);
    QVERIFY(!prenos.strani.cbUpdateFields.at(0).izbrano);

    // "Priprava" - "Splošne tabele" and "Master/Detail tabele" share a page and differ in the
    // heading and "Detail tabela"; the ordinary item clears a tick left by the other.
    struct Postavka {
        QAction *akcija;
        QString naslov;
        bool detail;
    };
    for (const Postavka &p : {Postavka{okno.ui()->MasterDetailtabele, QStringLiteral("Priprava Master/Detail tabel"), true},
                              Postavka{okno.ui()->mmPriprSplosno, QStringLiteral("Priprava splošnih tabel"), false}}) {
        p.akcija->trigger();
        auto *pr = qobject_cast<StranPripraveSplosnih *>(okno.trenutnaStran());
        QVERIFY(pr);
        QCOMPARE(pr->lNaslov->text(), p.naslov);
        QCOMPARE(pr->cbDetail->isChecked(), p.detail);
        QCOMPARE(prenos.strani.cbDetail, p.detail);
        QVERIFY(!pr->btPriprava->isEnabled() || !prenos.strani.edStrPriprava.isEmpty());
        QVERIFY(!pr->btDBFPregled->isVisible());
    }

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
    SplosniPrenos prenos;
    dodajSplosneStrani(okno, prenos);

    okno.ui()->mmPriprSplosno->trigger();
    auto *pr = qobject_cast<StranPripraveSplosnih *>(okno.trenutnaStran());
    QVERIFY(pr);
    const QString str = e.koren + QStringLiteral("/prenos/KG000SS0.str");
    QVERIFY(QFile::copy(QStringLiteral(ZVT_SOURCE_DIR "/served/general/KG000SS0.str"), str));
    pr->izberi(str);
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
