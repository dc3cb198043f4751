// The pages of the common codebooks and the print forms: their controls and captions, the
// hidden save buttons, and preparations and refreshes run through the pages between the demo
// installations SOURCE and TARGET.
#include "CataloguePagesTest.h"

#include "desktop/catalogues/CataloguePages.h"
#include "DesktopFixture.h"
#include "desktop/main/NapredekPrenosa.h"
#include "desktop/catalogues/ObrPreparationForm.h"
#include "desktop/catalogues/ObrRefreshForm.h"
#include "oracle/OracleQuery.h"
#include "oracle/OracleSession.h"
#include "tools/zvt-install/ServedInstaller.h"
#include "desktop/catalogues/SksPreparationForm.h"
#include "desktop/catalogues/SksRefreshForm.h"
#include "desktop/main/TfmZVT.h"
#include "ui_ObrPreparationForm.h"
#include "ui_ObrRefreshForm.h"
#include "ui_SksPreparationForm.h"
#include "ui_SksRefreshForm.h"
#include "ui_TfmZVT.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace zvt;
using namespace zvt::desktop;
using namespace zvt::test;

namespace {

// Triggers the menu action and returns the page that became current, cast to Page. A failed cast
// or an objectName other than name gives nullptr, so the caller's QVERIFY fails instead of testing
// the wrong page.
template <typename Page>
Page *show(TfmZVT &window, QAction *item, const char *name)
{
    item->trigger();
    auto *page = qobject_cast<Page *>(window.trenutnaStran());
    if (page && page->objectName() != QLatin1String(name))
        return nullptr;
    return page;
}

// The caption of a control: its own text, the title of its group, or the text of its label
// (the label whose buddy it is, or "lStGlSKS" beside "edStGlSKS").
QString caption(QWidget *w)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return g->title();
    // A control without text of its own takes it from a label. For "edStGlSKS" the name without
    // "ed" gives "lStGlSKS", and any other name just gets 'l' in front. The first label in the
    // window that is w's buddy or carries that name wins.
    const QString name = w->objectName();
    const QString labelName = QLatin1Char('l') + (name.startsWith(QLatin1String("ed")) ? name.mid(2) : name);
    for (QLabel *l : w->window()->findChildren<QLabel *>())
        if (l->buddy() == w || l->objectName() == labelName)
            return l->text();
    // With no matching label the caption is empty.
    return {};
}

// One control to find by object name on a page, with the caption it must show.
struct Control {
    const char *name;
    const char *caption;  // nullptr: none to check
};

// Finds each control among the page's children and, where a caption is given, compares it with
// caption(). Expected captions are read as UTF-8 because some hold letters such as "Š".
void checkControls(QWidget *page, const QList<Control> &controls)
{
    for (const Control &c : controls) {
        auto *w = page->findChild<QWidget *>(QLatin1String(c.name));
        QVERIFY2(w, c.name);
        if (c.caption)
            QCOMPARE(caption(w), QString::fromUtf8(c.caption));
    }
}

// Runs sql in a separate session logged on as VRBA to database under root, and flattens the
// result: fields joined by '|' and rows by ';'. Two rows of count and maximum therefore read
// "c1|m1;c2|m2".
QString rows(const QString &database, const QString &root, const QString &sql)
{
    TOracleSession s;
    s.SetDatabasesDirectory(root);
    s.SetLogonUsername(QStringLiteral("VRBA"));
    s.SetLogonPassword(QStringLiteral("DEMO"));
    s.SetLogonDatabase(database);
    s.SetConnected(true);
    TOracleDataSet q(&s);
    q.SQL() << sql;
    q.Open();
    QStringList out;
    for (; !q.Eof(); q.Next()) {
        QStringList row;
        for (int i = 0; i < q.FieldCount(); ++i)
            row << q.FieldAsString(q.FieldName(i));
        out << row.join(QLatin1Char('|'));
    }
    return out.join(QLatin1Char(';'));
}

// SOURCE and TARGET as `zvt-install --demo` leaves them, beside the test's installation.
void installDemo(const NamizjeOkolje &e)
{
    // Both demo databases go under e.baze, each in a directory named after it, and are installed
    // from the served directory of the source tree.
    served::InstallOptions o;
    o.servedDir = QStringLiteral(ZVT_SOURCE_DIR "/served");
    for (auto [name, demo] : {std::pair{"SOURCE", served::Demo::Source}, std::pair{"TARGET", served::Demo::Target}}) {
        o.directory = e.baze + QLatin1Char('/') + QLatin1String(name);
        o.demo = demo;
        served::install(o);
    }
}

// Logon values for the demo user on the named database.
LoginFields demo(const char *database)
{
    return {QStringLiteral("VRBA"), QStringLiteral("DEMO"), QLatin1String(database), false};
}

}  // namespace

void CataloguePagesTest::controlsAndCaptions()
{
    NamizjeOkolje e;
    e.prijava.poskusi = {NamizjeOkolje::pravilna()};
    TfmZVT window(e.ustvari(), e.registry);
    window.show();
    window.aktiviraj();

    // Each page is reached through its menu action, and show() gives nullptr if a different page
    // becomes current.
    auto *sksPrep = show<SksPreparationForm>(window, window.ui()->mmPripraviSKS, "tabPripravaSKS");
    QVERIFY(sksPrep);
    checkControls(sksPrep, {{"edFilterSKS", "Filter:"}, {"edGlav", "Glav šifrantov: "}, {"edVred", "Vrednosti:"},
                            {"btPripravaSKS", "PripravaSKS"}, {"napredek", nullptr}});
    QCOMPARE(sksPrep->ui()->edFilterSKS->text(), QStringLiteral("%"));
    QCOMPARE(sksPrep->ui()->edFilterSKS->toolTip(), QStringLiteral("primer:    Z%,P1%,G34"));

    auto *sksRefresh = show<SksRefreshForm>(window, window.ui()->mmOsveziSKS, "tabOsveziSKS");
    QVERIFY(sksRefresh);
    checkControls(sksRefresh, {{"edPotSKS", "Pot:"}, {"cbSKSsamoPreverjanje", "samo pregled"}, {"cbBrez", "brez sporočil"},
                               {"btOsveziSKS", "Osveži"}, {"btSKSPrekini", "Prekini"}, {"btShraniSKS", "ShraniSKS"},
                               {"gbGlave", "Glave šifrantov"}, {"gbVrednosti", "Vrednosti"},
                               {"edStGlSKS", "Števec:"}, {"edInsGlSKS", "Novih:"}, {"edUpdGlSKS", "Popravkov:"}, {"edErrGlSKS", "Napak:"},
                               {"edStVrSKS", "Števec:"}, {"edInsVrSKS", "Novih:"}, {"edUpdVrSKS", "Popravkov:"}, {"edErrVrSKS", "Napak:"}});
    Ui::SksRefreshForm *sr = sksRefresh->ui();
    // The save button starts hidden and disabled.
    QVERIFY(sr->btShraniSKS->isHidden());
    QVERIFY(!sr->btShraniSKS->isEnabled());
    QVERIFY(sr->edPotSKS->isReadOnly());
    // The path field is read-only and shows the run's non-empty value for edPotSKS.
    QCOMPARE(sr->edPotSKS->text(), e.run->pathField(QStringLiteral("edPotSKS")));
    QVERIFY(!sr->edPotSKS->text().isEmpty());
    // Before any refresh all eight counters are read-only and empty.
    for (QLineEdit *c : {sr->edStGlSKS, sr->edInsGlSKS, sr->edUpdGlSKS, sr->edErrGlSKS, sr->edStVrSKS, sr->edInsVrSKS, sr->edUpdVrSKS, sr->edErrVrSKS})
        QVERIFY2(c->isReadOnly() && c->text().isEmpty(), qPrintable(c->objectName()));

    auto *obrPrep = show<ObrPreparationForm>(window, window.ui()->mmPripraviObrazci, "tabPripravaObr");
    QVERIFY(obrPrep);
    checkControls(obrPrep, {{"lNaslov", nullptr}, {"edFilterObr", "Filter:"}, {"cbUpdate", "tudi update"}, {"ed900PrObr", "Obrazcev:"},
                            {"ed901PrObr", "Postavk:"}, {"ed902PrObr", "Področij:"}, {"btPripraviObr", "Priprava"},
                            {"btShraniObr", "Shranjevanje"}});
    Ui::ObrPreparationForm *op = obrPrep->ui();
    QCOMPARE(op->lNaslov->text(), QStringLiteral("Priprava izpisnih obrazcev"));
    QCOMPARE(op->edFilterObr->text(), QStringLiteral("%"));
    QCOMPARE(op->edFilterObr->toolTip(), QStringLiteral("40,41,42,43,44    ali % za VSE"));
    QVERIFY(op->cbUpdate->isChecked());
    QVERIFY(op->btShraniObr->isHidden());
    QVERIFY(!op->btShraniObr->isEnabled());
    // The page's fields are the state's: what the user changes, the preparation reads.
    auto obr = std::dynamic_pointer_cast<ObrState>(e.registry.byItem(QStringLiteral("OBR"))->state);
    // Typing appends to the default "%", so the state reads "%,41". The click unchecks cbUpdate,
    // which started checked, and the state follows.
    QTest::keyClicks(op->edFilterObr, QStringLiteral(",41"));
    op->cbUpdate->click();
    QCOMPARE(obr->priprava.edFilterObr, QStringLiteral("%,41"));
    QVERIFY(!obr->priprava.cbUpdate);

    auto *obrRefresh = show<ObrRefreshForm>(window, window.ui()->mmOsveziObr, "tabOsveziOBR");
    QVERIFY(obrRefresh);
    checkControls(obrRefresh, {{"edPotOBR", "Pot:"}, {"cbOBRsamoPreverjanje", "samo preveri"}, {"btOsveziOBR", "Osveži"},
                               {"btPrekiniObr", "Prekini"}, {"gb900", "tabela 900"}, {"gb901", "tabela 901"}, {"gb902", "tabela 902"}});
    // Each of the tables 900, 901 and 902 has four counters, named by prefix and table, such as
    // "edIns901".
    for (const char *t : {"900", "901", "902"})
        for (const char *c : {"edSt", "edIns", "edUp", "edErr"})
            QVERIFY2(obrRefresh->findChild<QLineEdit *>(QLatin1String(c) + QLatin1String(t)), c);

    // The check-only boxes are the run's: a command's setting shows, a click goes back.
    e.run->strani.checkBoxes.insert(QStringLiteral("cbOBRsamoPreverjanje"), true);
    // Showing the page again takes the box's state from the run's setting.
    QVERIFY(show<ObrRefreshForm>(window, window.ui()->mmOsveziObr, "tabOsveziOBR"));
    QVERIFY(obrRefresh->ui()->cbOBRsamoPreverjanje->isChecked());
    // Clicking the box writes its new state back into the run.
    obrRefresh->ui()->cbOBRsamoPreverjanje->click();
    QVERIFY(!e.run->checkBox(QStringLiteral("cbOBRsamoPreverjanje")));
}

void CataloguePagesTest::checkOnlyThenRefreshOnDemo()
{
    NamizjeOkolje e;
    installDemo(e);
    // The logins are used in order. The window first connects to SOURCE, and Prijava1Click later
    // moves it to TARGET, as LogonDatabase confirms.
    e.prijava.poskusi = {demo("SOURCE"), demo("TARGET")};
    TfmZVT window(e.ustvari(), e.registry);
    window.show();
    window.aktiviraj();
    QVERIFY(e.run->osOracle.Connected());

    // Prepared on SOURCE through the preparation pages.
    auto *sksPrep = show<SksPreparationForm>(window, window.ui()->mmPripraviSKS, "tabPripravaSKS");
    QVERIFY(sksPrep);
    // Preparing on SOURCE fills edGlav with 7 and edVred with 28, and the button is enabled again
    // afterwards.
    sksPrep->ui()->btPripravaSKS->click();
    QCOMPARE(sksPrep->ui()->edGlav->text(), QStringLiteral("7"));
    QCOMPARE(sksPrep->ui()->edVred->text(), QStringLiteral("28"));
    QVERIFY(sksPrep->ui()->btPripravaSKS->isEnabled());
    auto *obrPrep = show<ObrPreparationForm>(window, window.ui()->mmPripraviObrazci, "tabPripravaObr");
    QVERIFY(obrPrep);
    // The form preparation counts 6, 11 and 7 rows for tables 900, 901 and 902.
    obrPrep->ui()->btPripraviObr->click();
    QCOMPARE(obrPrep->ui()->ed900PrObr->text(), QStringLiteral("6"));
    QCOMPARE(obrPrep->ui()->ed901PrObr->text(), QStringLiteral("11"));
    QCOMPARE(obrPrep->ui()->ed902PrObr->text(), QStringLiteral("7"));
    QVERIFY2(e.ui.sporocila.isEmpty(), qPrintable(e.ui.sporocila.join(QLatin1Char('|'))));

    window.Prijava1Click();
    QCOMPARE(e.run->osOracle.LogonDatabase(), QStringLiteral("TARGET"));
    // Takes the count and the largest id___000 and sifra900 of two TARGET tables before any
    // refresh, to compare with the same query after each pass.
    const QString before = rows(QStringLiteral("TARGET"), e.baze,
                                QStringLiteral("select count(*), max(id___000) from vrba.kg000ss0 union all select count(*), max(sifra900) from vrba.ka900rep"));

    // Counts the SKS and OBR rows in TARGET's luna_util.luna_zvt.
    const auto journalRows = [&] {
        return rows(QStringLiteral("TARGET"), e.baze, QStringLiteral("select count(*) from luna_util.luna_zvt where vrstazvt in ('SKS','OBR')")).toInt();
    };
    const int journalBefore = journalRows();
    struct Expected {
        QList<QPair<const char *, const char *>> counters;
    };
    // These counters are the same for the check and the real refresh. Of 7 counted, 2 are new and
    // 3 updated; of 28 values, 8 are new and 5 updated. No errors show, as empty text.
    const Expected sks{{{"edStGlSKS", "7"}, {"edInsGlSKS", "2"}, {"edUpdGlSKS", "3"}, {"edErrGlSKS", ""},
                        {"edStVrSKS", "28"}, {"edInsVrSKS", "8"}, {"edUpdVrSKS", "5"}, {"edErrVrSKS", ""}}};
    // For tables 900, 901 and 902 the counts 6, 11 and 7 match the preparation, with 2, 4 and 3
    // inserts and one update each.
    const Expected obr{{{"edSt900", "6"}, {"edIns900", "2"}, {"edUp900", "1"}, {"edErr900", ""},
                        {"edSt901", "11"}, {"edIns901", "4"}, {"edUp901", "1"}, {"edErr901", ""},
                        {"edSt902", "7"}, {"edIns902", "3"}, {"edUp902", "1"}, {"edErr902", ""}}};
    // First only checked (the box on the page), then for real: the same counters both times.
    for (const bool checkOnly : {true, false}) {
        auto *sksRefresh = show<SksRefreshForm>(window, window.ui()->mmOsveziSKS, "tabOsveziSKS");
        QVERIFY(sksRefresh);
        // The box is clicked only when it differs from the wanted mode, so each pass runs in that
        // mode whatever the box held before.
        if (sksRefresh->ui()->cbSKSsamoPreverjanje->isChecked() != checkOnly)
            sksRefresh->ui()->cbSKSsamoPreverjanje->click();
        sksRefresh->ui()->btOsveziSKS->click();
        for (const auto &[name, value] : sks.counters)
            QCOMPARE(sksRefresh->findChild<QLineEdit *>(QLatin1String(name))->text(), QLatin1String(value));
        QVERIFY(sksRefresh->ui()->btOsveziSKS->isEnabled());
        // A finished SKS refresh leaves TabNull current, which is why the OBR page is opened again
        // through its menu.
        QCOMPARE(window.trenutnaStran(), window.ui()->TabNull);

        auto *obrRefresh = show<ObrRefreshForm>(window, window.ui()->mmOsveziObr, "tabOsveziOBR");
        QVERIFY(obrRefresh);
        if (obrRefresh->ui()->cbOBRsamoPreverjanje->isChecked() != checkOnly)
            obrRefresh->ui()->cbOBRsamoPreverjanje->click();
        obrRefresh->ui()->btOsveziOBR->click();
        for (const auto &[name, value] : obr.counters)
            QCOMPARE(obrRefresh->findChild<QLineEdit *>(QLatin1String(name))->text(), QLatin1String(value));

        const QString after = rows(QStringLiteral("TARGET"), e.baze,
                                   QStringLiteral("select count(*), max(id___000) from vrba.kg000ss0 union all select count(*), max(sifra900) from vrba.ka900rep"));
        // The check-only pass must leave both tables unchanged, and the real pass must change
        // them.
        QCOMPARE(after == before, checkOnly);
        // Each run leaves its journal row.
        QCOMPARE(journalRows() - journalBefore, checkOnly ? 2 : 4);
    }
    QVERIFY2(e.ui.sporocila.isEmpty(), qPrintable(e.ui.sporocila.join(QLatin1Char('|'))));
    // Every run asked about the changes, the result file shown on "Yes".
    QCOMPARE(e.ui.rezultati.size(), 4);
    // The questions come in run order: the first from the SKS check, the last from the OBR
    // refresh.
    QVERIFY(e.ui.vprasanja.first().startsWith(QStringLiteral("Konec preverjanja SKUPNIH ŠIFRANTOV ")));
    QVERIFY(e.ui.vprasanja.last().startsWith(QStringLiteral("Konec osveževanja OBRAZCEV ")));

    // The second real refresh finds nothing to do: read counters only, and the closing message.
    auto *sksRefresh = show<SksRefreshForm>(window, window.ui()->mmOsveziSKS, "tabOsveziSKS");
    // Everything was already applied, so the values are only counted: 28 read, no inserts or
    // updates, and the closing message appears.
    sksRefresh->ui()->btOsveziSKS->click();
    QCOMPARE(sksRefresh->ui()->edStVrSKS->text(), QStringLiteral("28"));
    QVERIFY(sksRefresh->ui()->edInsVrSKS->text().isEmpty());
    QVERIFY(sksRefresh->ui()->edUpdVrSKS->text().isEmpty());
    QVERIFY(e.ui.pokazano(QStringLiteral("KONEC osveževanja SKUPNIH ŠIFRANTOV!")));
}

void CataloguePagesTest::saveButtonsWriteTheLastLogLines()
{
    NamizjeOkolje e;
    installDemo(e);
    e.prijava.poskusi = {demo("TARGET")};
    TfmZVT window(e.ustvari(), e.registry);
    window.show();
    window.aktiviraj();
    // A fresh window has no log lines to save.
    QVERIFY(lastLogLines(window).isEmpty());

    // A refresh that stops at the missing file writes no log line; nothing to save yet.
    auto *sksRefresh = show<SksRefreshForm>(window, window.ui()->mmOsveziSKS, "tabOsveziSKS");
    QVERIFY(sksRefresh);
    sksRefresh->ui()->btOsveziSKS->click();
    QVERIFY(e.ui.pokazano(QStringLiteral(" ne obstaja")));
    QVERIFY(lastLogLines(window).isEmpty());

    // Files without rows (a filter that selects nothing): one log line per table, which the
    // save writes where asked.
    auto sks = std::dynamic_pointer_cast<SksState>(e.registry.byItem(QStringLiteral("SKS"))->state);
    auto *sksPrep = show<SksPreparationForm>(window, window.ui()->mmPripraviSKS, "tabPripravaSKS");
    QVERIFY(sksPrep);
    sksPrep->ui()->edFilterSKS->setText(QStringLiteral("NI_TAKEGA%"));
    sksPrep->ui()->btPripravaSKS->click();
    // The text set on the page reaches the state's filter before the preparation reads it.
    QCOMPARE(sks->priprava.edFilterSKS, QStringLiteral("NI_TAKEGA%"));
    QCOMPARE(sksPrep->ui()->edGlav->text(), QStringLiteral("0"));
    sksRefresh = show<SksRefreshForm>(window, window.ui()->mmOsveziSKS, "tabOsveziSKS");
    sksRefresh->ui()->btOsveziSKS->click();
    // There are two log lines, one per table, and the first names VRBA.KA000HED with empty INS,
    // UPD and ERR counts.
    const QStringList lines = lastLogLines(window);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.at(0).endsWith(QStringLiteral("  VRBA.KA000HED  INS:  UPD:  ERR:")), qPrintable(lines.at(0)));

    // Creates the directory the save writes into.
    QDir().mkpath(e.koren + QStringLiteral("/shranjeno"));
    const QString file = e.koren + QStringLiteral("/shranjeno/SKS.txt");
    // The saved file holds exactly the log lines. The run keeps the directory with a trailing '/',
    // and the last message reports success.
    QVERIFY(saveLastLogLinesTo(window, file));
    QStringList saved;
    QVERIFY(readTextLines(file, saved));
    QCOMPARE(saved, lines);
    QCOMPARE(e.run->currSaveDir, e.koren + QStringLiteral("/shranjeno/"));
    QCOMPARE(e.ui.sporocila.last(), QStringLiteral("USPEŠNO SHRANJENO"));
    // A state that shows the button shows it; the page never enables it by itself.
    sks->osvezitev.btShraniSKSVisible = true;
    // osvezi() applies the state to the page again: the button becomes visible but stays disabled.
    sksRefresh->osvezi();
    QVERIFY(!sksRefresh->ui()->btShraniSKS->isHidden());
    QVERIFY(!sksRefresh->ui()->btShraniSKS->isEnabled());
}
