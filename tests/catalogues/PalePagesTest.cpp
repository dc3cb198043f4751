// The palettes pages in the main window: the text from its file, saved back, "Pripravi" with
// the text as it stands, and "Osveži" with its counters and messages.
#include "CatalogueFixture.h"

#include "desktop/catalogues/PalPreparationForm.h"
#include "desktop/catalogues/PalRefreshForm.h"
#include "desktop/main/TfmZVT.h"
#include "ui_PalPreparationForm.h"
#include "ui_PalRefreshForm.h"
#include "ui_TfmZVT.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

namespace zvt::test {
namespace {

using desktop::PalPreparationForm;
using desktop::PalRefreshForm;
using desktop::TfmZVT;

// With ZVT_SCREENSHOTS naming a folder, the window goes there as `name`.
void screenshot(QWidget &w, const char *name)
{
    const QString dir = qEnvironmentVariable("ZVT_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    EXPECT_TRUE(w.grab().save(QDir(dir).filePath(QLatin1String(name))));
}

class PalPagesTest : public CatalogueFixture {};

TEST_F(PalPagesTest, PreparePageAndRefreshPage)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZVT_SOURCE_DIR "/served/demo/xp_palet.str"), prenos + "xp_palet.str"));
    {
        ZvtRun &r = prijava(QStringLiteral("SOURCE"));
        TfmZVT okno(r, *registry);
        okno.omogociMenije(true);
        okno.show();
        okno.ui()->mmPrPalete->trigger();
        auto *stran = dynamic_cast<PalPreparationForm *>(okno.stran(QStringLiteral("tabPrPalete")));
        ASSERT_NE(stran, nullptr) << ui.messages.join('\n').toStdString();
        EXPECT_EQ(stran->ui()->mePalInit->toPlainText(), "12 STORITVE\n###\nA7 STORITVE\n###\nG1 STORITVE\n###\nX9 STORITVE");
        EXPECT_EQ(stran->ui()->lNastavitve->text(), "NASTAVITVE so v datoteki : XP_.PALET.STR");
        EXPECT_EQ(stran->ui()->btPrPal->text(), "Pripravi");
        EXPECT_EQ(stran->ui()->btPrPalShr->text(), "Shrani inicializacijo");
        screenshot(okno, "palettes-prepare.png");

        stran->ui()->btPrPal->click();
        EXPECT_TRUE(ui.messages.contains("PRIPRAVA PALET NAREJENA!")) << ui.messages.join('\n').toStdString();

        // Saved and shown again: the file comes back; without a file the memo empties.
        stran->ui()->mePalInit->setPlainText("12 STORITVE");
        stran->ui()->btPrPalShr->click();
        stran->ui()->mePalInit->setPlainText("drugo");
        okno.ui()->mmPrPalete->trigger();
        EXPECT_EQ(stran->ui()->mePalInit->toPlainText(), "12 STORITVE");
        QFile::remove(prenos + "xp_palet.str");
        okno.ui()->mmPrPalete->trigger();
        EXPECT_EQ(stran->ui()->mePalInit->toPlainText(), "");
        okno.close();
    }

    ZvtRun &r = prijava(QStringLiteral("TARGET"));
    TfmZVT okno(r, *registry);
    okno.omogociMenije(true);
    okno.show();
    okno.ui()->mmOsveziPalete->trigger();
    auto *osv = dynamic_cast<PalRefreshForm *>(okno.stran(QStringLiteral("tabOsvPal")));
    ASSERT_NE(osv, nullptr) << ui.messages.join('\n').toStdString();
    EXPECT_EQ(osv->ui()->btOsvPAL->text(), "Osveži");
    osv->ui()->btOsvPAL->click();
    const QStringList counters{osv->ui()->edPalVseh->text(), osv->ui()->edPalN->text(), osv->ui()->edPalPopr->text(), osv->ui()->edPalNap->text(),
                               osv->ui()->ed116Vseh->text(), osv->ui()->ed116N->text(), osv->ui()->ed116Popr->text(), osv->ui()->ed116Nap->text(),
                               osv->ui()->ed011Vseh->text(), osv->ui()->ed011N->text(), osv->ui()->ed011Popr->text(), osv->ui()->ed011Nap->text()};
    EXPECT_EQ(counters, QStringList({"5", "2", "", "2", "10", "6", "", "3", "9", "3", "", "2"}));
    EXPECT_TRUE(osv->ui()->meDyn->toPlainText().contains("Ni oddelka 0401"));
    // Messages were there: the summary file is shown, not the closing message.
    EXPECT_FALSE(ui.messages.contains("KONEC osveževanja PALET !"));
    screenshot(okno, "palettes-refresh.png");
    okno.close();
}

}  // namespace
}  // namespace zvt::test

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
