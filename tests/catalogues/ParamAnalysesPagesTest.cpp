// The pages of the parameters and the medical-data analyses in the main window: their controls,
// captions and hints, the page fields the transfers read, and preparations and refreshes run
// from the pages between the demo installations SOURCE and TARGET.
#include "CatalogueFixture.h"
#include "MainWindowPages.h"
#include "PageScreenshot.h"

#include "desktop/catalogues/AnaPreparationForm.h"
#include "desktop/catalogues/AnaRefreshForm.h"
#include "desktop/catalogues/ParPreparationForm.h"
#include "desktop/catalogues/ParRefreshForm.h"
#include "desktop/main/TfmZVT.h"
#include "ui_AnaPreparationForm.h"
#include "ui_AnaRefreshForm.h"
#include "ui_ParPreparationForm.h"
#include "ui_ParRefreshForm.h"
#include "ui_TfmZVT.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace zvt::test {
namespace {

using desktop::AnaPreparationForm;
using desktop::AnaRefreshForm;
using desktop::ParPreparationForm;
using desktop::ParRefreshForm;
using desktop::TfmZVT;

// The caption of a control: its own text, its group's title, or the text of its label.
QString caption(QWidget *w)
{
    // A button's text wins, then a group box's title, then the text of any label in the window
    // whose buddy is this control; otherwise the caption is empty.
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return g->title();
    for (QLabel *l : w->window()->findChildren<QLabel *>())
        if (l->buddy() == w)
            return l->text();
    return {};
}

// Every control of `page` by name with its caption; counters read-only and empty.
void expectControls(QWidget *page, const QList<std::pair<const char *, const char *>> &controls)
{
    for (const auto &[name, text] : controls) {
        auto *w = page->findChild<QWidget *>(QLatin1String(name));
        ASSERT_NE(w, nullptr) << name;
        EXPECT_EQ(caption(w), QString::fromUtf8(text)) << name;
        // Read-only line edits are the counters, and they must start empty.
        if (auto *e = qobject_cast<QLineEdit *>(w); e && e->isReadOnly()) {
            EXPECT_TRUE(e->text().isEmpty()) << name;
        }
    }
}

// Text of each named QLineEdit of page, in the order of names.
QStringList texts(QWidget *page, const QStringList &names)
{
    QStringList out;
    for (const QString &n : names)
        out << page->findChild<QLineEdit *>(n)->text();
    return out;
}

// Total, inserted and errors for 007, 107 and 207, in page order.
const QStringList ParCounters{"edSt007", "edIns007", "edErr007", "edSt107", "edIns107", "edErr107", "edSt207", "edIns207", "edErr207"};
// Total, new, changed and errors for 908 and then for XML.
const QStringList AnaCounters{"ed908Vseh", "ed908Novih", "ed908Popr", "ed908Nap", "edXMLVseh", "edXMLNovih", "edXMLPopr", "edXMLNap"};

class ParamAnalysesPagesTest : public CatalogueFixture {
protected:
    void registered() override
    {
        CatalogueFixture::registered();
        // States of PARAM and ANALIZEHC, whose fields the pages write into.
        par = std::dynamic_pointer_cast<ParState>(registry->byItem(QStringLiteral("PARAM"))->state);
        ana = std::dynamic_pointer_cast<AnaState>(registry->byItem(QStringLiteral("ANALIZEHC"))->state);
    }

    // The main window over a run logged in to `baza`, with its menus on.
    std::unique_ptr<TfmZVT> window(const QString &baza)
    {
        // Any earlier window is destroyed before the new login.
        okno.reset();
        ZvtRun &r = prijava(baza);  // registers the families first
        return openMainWindow(r, *registry);
    }

    template <typename Page>
    Page *show(TfmZVT &w, QAction *item, const char *name)
    {
        // The menu item shows its page; the page must have type Page and objectName name, and null
        // is returned when the type does not match.
        item->trigger();
        auto *page = dynamic_cast<Page *>(w.trenutnaStran());
        EXPECT_NE(page, nullptr) << name << ": " << ui.messages.join('\n').toStdString();
        if (page) {
            EXPECT_EQ(page->objectName(), QLatin1String(name));
        }
        return page;
    }

    std::shared_ptr<ParState> par;
    std::shared_ptr<AnaState> ana;
    std::unique_ptr<TfmZVT> okno;
};

TEST_F(ParamAnalysesPagesTest, ControlsCaptionsAndHints)
{
    auto w = window("SOURCE");

    auto *pp = show<ParPreparationForm>(*w, w->ui()->mmPripraviParametri, "tabPripravaParametri");
    ASSERT_NE(pp, nullptr);
    expectControls(pp, {{"edFilterPar", "Filter (007):"}, {"edFIlter107", "Filter(107):"}, {"cbSamoDef", "Samo default podatki iz PR107PAR"},
                        {"ed007PrPar", "KA007PAR :"}, {"ed107PrPar", "PR107PAR :"}, {"ed207PrPar", "PR207EXT :"},
                        {"btPripravaPar", "Priprava"}, {"btShraniPar", "Shranjevanje"}});
    Ui::ParPreparationForm *p = pp->ui();
    // Both filters start as '%'.
    EXPECT_EQ(p->edFilterPar->text(), "%");
    EXPECT_EQ(p->edFilterPar->toolTip(), "% za VSE, ali  pa cel WHERE pogoj ");
    EXPECT_EQ(p->edFIlter107->text(), "%");
    EXPECT_FALSE(p->cbSamoDef->isChecked());
    // The save button is hidden and disabled.
    EXPECT_TRUE(p->btShraniPar->isHidden());
    EXPECT_FALSE(p->btShraniPar->isEnabled());
    // What the user types is what the preparation reads.
    p->edFilterPar->clear();
    QTest::keyClicks(p->edFilterPar, "where class007='LAB'");
    QTest::keyClicks(p->edFIlter107, "x");
    p->cbSamoDef->click();
    // The page writes straight into the priprava fields of the PARAM state.
    EXPECT_EQ(par->priprava.edFilterPar, "where class007='LAB'");
    EXPECT_EQ(par->priprava.edFIlter107, "%x");
    EXPECT_TRUE(par->priprava.cbSamoDef);

    auto *pr = show<ParRefreshForm>(*w, w->ui()->mmOsveziParametri, "tabOsveziParametri");
    ASSERT_NE(pr, nullptr);
    expectControls(pr, {{"gb007", "KA007PAR"}, {"gb107", "PR107PAR"}, {"gb207", "PR207EXT"},
                        {"edSt007", "Vseh:"}, {"edIns007", "Novih:"}, {"edErr007", "Napak:"},
                        {"edSt107", "Vseh:"}, {"edIns107", "Novih:"}, {"edErr107", "Napak:"},
                        {"edSt207", "Vseh:"}, {"edIns207", "Novih:"}, {"edErr207", "Napak:"},
                        {"cbOsveziParametri", "samo preveri"}, {"btOsveziParam", "Osveži"}, {"btParPrekini", "Prekini"}});
    // The check-only box is the run's: a command's setting shows, a click goes back.
    run->strani.checkBoxes.insert("cbOsveziParametri", true);
    pr = show<ParRefreshForm>(*w, w->ui()->mmOsveziParametri, "tabOsveziParametri");
    EXPECT_TRUE(pr->ui()->cbOsveziParametri->isChecked());
    pr->ui()->cbOsveziParametri->click();
    EXPECT_FALSE(run->checkBox("cbOsveziParametri"));

    // The analyses' preparation item names no family in the command lists, yet has its page.
    auto *ap = show<AnaPreparationForm>(*w, w->ui()->AnalizemedpodatkovPrip, "tabPrAnaMedHC");
    ASSERT_NE(ap, nullptr);
    expectControls(ap, {{"edAHCFilter", "Filter:"}, {"cbAHCUpdate", "tudi update"}, {"edAHC908", "PR908CXR : "},
                        {"edAHCXML", "I_XML_X03 :"}, {"btAHCPriprava", "Priprava"}, {"btShrani", "Shranjevanje"}});
    EXPECT_EQ(ap->ui()->edAHCFilter->text(), "%");
    EXPECT_EQ(ap->ui()->edAHCFilter->toolTip(), "'POR','AND','BOD'    ali % za VSE");
    // 'tudi update' starts checked, and one click clears it in the ANALIZEHC state.
    EXPECT_TRUE(ap->ui()->cbAHCUpdate->isChecked());
    EXPECT_TRUE(ap->ui()->btShrani->isHidden());
    EXPECT_FALSE(ap->ui()->btShrani->isEnabled());
    ap->ui()->cbAHCUpdate->click();
    EXPECT_FALSE(ana->priprava.cbAHCUpdate);

    auto *ar = show<AnaRefreshForm>(*w, w->ui()->mmAnalizemedpodatkovOsv, "tabOsveziAnaMedHC");
    ASSERT_NE(ar, nullptr);
    expectControls(ar, {{"gb908", "PR908CXR"}, {"gbXML", "I_XML_X03"},
                        {"ed908Vseh", "Vseh:"}, {"ed908Novih", "Novih:"}, {"ed908Popr", "Popr:"}, {"ed908Nap", "Napak:"},
                        {"edXMLVseh", "Vseh:"}, {"edXMLNovih", "Novih:"}, {"edXMLPopr", "Popr:"}, {"edXMLNap", "Napak:"},
                        {"cbAHCTest", "samo preveri"}, {"btAHCOsvezi", "Osveži"}, {"btAHCPrekini", "Prekini"}});
    // Showing the pages produced no messages.
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join('\n').toStdString();
}

TEST_F(ParamAnalysesPagesTest, PreparedAtTheSourceAndRefreshedIntoTheTargetFromThePages)
{
    {
        // The preparation has its own scope, and the window and run are reset at its end so the
        // TARGET login starts afresh.
        auto w = window("SOURCE");
        auto *pp = show<ParPreparationForm>(*w, w->ui()->mmPripraviParametri, "tabPripravaParametri");
        ASSERT_NE(pp, nullptr);
        pp->ui()->btPripravaPar->click();
        // Prepared rows: 7 of KA007PAR, 8 of PR107PAR and 4 of PR207EXT.
        EXPECT_EQ(texts(pp, {"ed007PrPar", "ed107PrPar", "ed207PrPar"}), QStringList({"7", "8", "4"}));
        EXPECT_TRUE(pp->ui()->btPripravaPar->isEnabled());
        pageScreenshot(*w, "param-prepare.png");

        auto *ap = show<AnaPreparationForm>(*w, w->ui()->AnalizemedpodatkovPrip, "tabPrAnaMedHC");
        ASSERT_NE(ap, nullptr);
        ap->ui()->btAHCPriprava->click();
        EXPECT_EQ(texts(ap, {"edAHC908", "edAHCXML"}), QStringList({"5", "5"}));
        EXPECT_TRUE(ap->ui()->btAHCPriprava->isEnabled());
        // The DBF holds the same 5 rows the page counted.
        EXPECT_EQ(zapisovDBF("PR908CXR.DBF"), 5);
        pageScreenshot(*w, "analyses-prepare.png");
        EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join('\n').toStdString();
        w.reset();
        run.reset();
    }

    auto w = window("TARGET");
    // Count and highest key of KA007PAR before any refresh.
    const QString keys = "select count(*), max(sifra007) from VRBA.KA007PAR";
    const QString before = vrstice("TARGET", keys);
    // Only checked first: the new parameters listed, their values not looked at, nothing stored.
    auto *pr = show<ParRefreshForm>(*w, w->ui()->mmOsveziParametri, "tabOsveziParametri");
    ASSERT_NE(pr, nullptr);
    pr->ui()->cbOsveziParametri->setChecked(true);
    pr->ui()->btOsveziParam->click();
    // Check-only: 7 read and 6 new, with every other counter empty.
    EXPECT_EQ(texts(pr, ParCounters), QStringList({"7", "6", "", "", "", "", "", "", ""}));
    EXPECT_EQ(vrstice("TARGET", keys), before);
    // After the run the window shows TabNull instead of the page.
    EXPECT_EQ(w->trenutnaStran(), w->ui()->TabNull);

    // The page is shown again before the real run.
    pr = show<ParRefreshForm>(*w, w->ui()->mmOsveziParametri, "tabOsveziParametri");
    pr->ui()->cbOsveziParametri->setChecked(false);
    pr->ui()->btOsveziParam->click();
    // Real run: 5 new of 007, 6 of 107 and 3 of 207, with no errors.
    EXPECT_EQ(texts(pr, ParCounters), QStringList({"7", "5", "", "6", "6", "", "3", "3", ""}));
    EXPECT_TRUE(pr->ui()->btOsveziParam->isEnabled());
    EXPECT_EQ(vrstice("TARGET", "select count(*) from VRBA.KA007PAR where user_ipl='INF'"), "5");
    // The count grew by exactly the 5 inserted rows.
    EXPECT_EQ(vrstice("TARGET", "select count(*) from VRBA.KA007PAR").toInt(), before.section('|', 0, 0).toInt() + 5);
    pr = show<ParRefreshForm>(*w, w->ui()->mmOsveziParametri, "tabOsveziParametri");
    pageScreenshot(*w, "param-refresh.png");

    auto *ar = show<AnaRefreshForm>(*w, w->ui()->mmAnalizemedpodatkovOsv, "tabOsveziAnaMedHC");
    ASSERT_NE(ar, nullptr);
    ar->ui()->btAHCOsvezi->click();
    // POR_07 of the target has no XML row to overwrite: the one error.
    EXPECT_EQ(texts(ar, AnaCounters), QStringList({"5", "2", "2", "", "5", "2", "2", "1"}));
    EXPECT_TRUE(ar->ui()->btAHCOsvezi->isEnabled());
    // The two new analyses take keys above 1000, each with its sifrax03.
    EXPECT_EQ(vrstice("TARGET", "select code_908,sifrax03 from VRBA.PR908CXR where sifra908>1000 order by sifra908"),
              "AND_02|1001;AND_06|1002");
    EXPECT_TRUE(prikazano("NAPAKA pri osveževanju ANALIZ MEDICINSKIH ANALIZ!")) << ui.messages.join('\n').toStdString();
    ar = show<AnaRefreshForm>(*w, w->ui()->mmAnalizemedpodatkovOsv, "tabOsveziAnaMedHC");
    pageScreenshot(*w, "analyses-refresh.png");
}

}  // namespace
}  // namespace zvt::test
