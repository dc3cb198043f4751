// The palettes pages in the main window: the text from its file, saved back, "Pripravi" with
// the text as it stands, and "Osveži" with its counters and messages.
#include "CatalogueFixture.h"
#include "MainWindowPages.h"
#include "PageScreenshot.h"

#include "desktop/catalogues/PalPreparationForm.h"
#include "desktop/catalogues/PalRefreshForm.h"
#include "desktop/main/TfmZVT.h"
#include "ui_PalPreparationForm.h"
#include "ui_PalRefreshForm.h"
#include "ui_TfmZVT.h"

#include <gtest/gtest.h>

namespace zvt::test {
namespace {

using desktop::PalPreparationForm;
using desktop::PalRefreshForm;

// The shared catalogue fixture under its own name for the palette page tests.
class PalPagesTest : public CatalogueFixture {};

TEST_F(PalPagesTest, PreparePageAndRefreshPage)
{
    // The demo palettes file goes into the transfer directory, where the preparation page reads
    // its text.
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZVT_SOURCE_DIR "/served/demo/xp_palet.str"), prenos + "xp_palet.str"));
    {
        ZvtRun &r = prijava(QStringLiteral("SOURCE"));
        const auto okno = openMainWindow(r, *registry);
        // Triggering the menu item shows the page and loads the memo from the file.
        okno->ui()->mmPrPalete->trigger();
        auto *stran = dynamic_cast<PalPreparationForm *>(okno->stran(QStringLiteral("tabPrPalete")));
        ASSERT_NE(stran, nullptr) << ui.messages.join('\n').toStdString();
        // The memo holds the file's lines joined by newlines.
        EXPECT_EQ(stran->ui()->mePalInit->toPlainText(), "12 STORITVE\n###\nA7 STORITVE\n###\nG1 STORITVE\n###\nX9 STORITVE");
        EXPECT_EQ(stran->ui()->lNastavitve->text(), "NASTAVITVE so v datoteki : XP_.PALET.STR");
        EXPECT_EQ(stran->ui()->btPrPal->text(), "Pripravi");
        EXPECT_EQ(stran->ui()->btPrPalShr->text(), "Shrani inicializacijo");
        pageScreenshot(*okno, "palettes-prepare.png");

        // Pripravi uses the memo text exactly as it stands.
        stran->ui()->btPrPal->click();
        EXPECT_TRUE(ui.messages.contains("PRIPRAVA PALET NAREJENA!")) << ui.messages.join('\n').toStdString();

        // Saved and shown again: the file comes back; without a file the memo empties.
        stran->ui()->mePalInit->setPlainText("12 STORITVE");
        // Saving writes the memo to the file; the memo is then changed, so reopening the page has
        // to show the saved file and not the typed text.
        stran->ui()->btPrPalShr->click();
        stran->ui()->mePalInit->setPlainText("drugo");
        okno->ui()->mmPrPalete->trigger();
        EXPECT_EQ(stran->ui()->mePalInit->toPlainText(), "12 STORITVE");
        // Once the file is removed, reopening the page leaves the memo empty.
        QFile::remove(prenos + "xp_palet.str");
        okno->ui()->mmPrPalete->trigger();
        EXPECT_EQ(stran->ui()->mePalInit->toPlainText(), "");
        okno->close();
    }

    // The refresh runs against TARGET, using the files prepared in the transfer directory.
    ZvtRun &r = prijava(QStringLiteral("TARGET"));

    const auto okno = openMainWindow(r, *registry);
    okno->ui()->mmOsveziPalete->trigger();
    auto *osv = dynamic_cast<PalRefreshForm *>(okno->stran(QStringLiteral("tabOsvPal")));
    ASSERT_NE(osv, nullptr) << ui.messages.join('\n').toStdString();
    EXPECT_EQ(osv->ui()->btOsvPAL->text(), "Osveži");
    osv->ui()->btOsvPAL->click();
    const QStringList counters{osv->ui()->edPalVseh->text(), osv->ui()->edPalN->text(), osv->ui()->edPalPopr->text(), osv->ui()->edPalNap->text(),
                               osv->ui()->ed116Vseh->text(), osv->ui()->ed116N->text(), osv->ui()->ed116Popr->text(), osv->ui()->ed116Nap->text(),
                               osv->ui()->ed011Vseh->text(), osv->ui()->ed011N->text(), osv->ui()->ed011Popr->text(), osv->ui()->ed011Nap->text()};
    // Total, new, changed and errors for the palettes, then for the 116 group and the 011 group;
    // changed stays empty in all three.
    EXPECT_EQ(counters, QStringList({"5", "2", "", "2", "10", "6", "", "3", "9", "3", "", "2"}));
    // The refresh's messages are shown in meDyn on the page.
    EXPECT_TRUE(osv->ui()->meDyn->toPlainText().contains("Ni oddelka 0401"));
    // Messages were there: the summary file is shown, not the closing message.
    EXPECT_FALSE(ui.messages.contains("KONEC osveževanja PALET !"));
    pageScreenshot(*okno, "palettes-refresh.png");
    okno->close();
}

}  // namespace
}  // namespace zvt::test
