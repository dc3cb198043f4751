// The groups pages in the main window: the groups text from its file, "Pripravi" with the text
// as it stands, and the 023 text kept in a file of its own.
#include "GroupsFixture.h"

#include "desktop/groups/Groups023RefreshForm.h"
#include "desktop/groups/StranPriprave023.h"
#include "desktop/groups/StranPripraveGrup.h"
#include "desktop/main/TfmZVT.h"
#include "ui_Groups023RefreshForm.h"
#include "ui_StranPriprave023.h"
#include "ui_StranPripraveGrup.h"
#include "ui_TfmZVT.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

namespace zvt::test {
namespace {

using desktop::Groups023RefreshForm;
using desktop::StranPriprave023;
using desktop::StranPripraveGrup;
using desktop::TfmZVT;

// With ZVT_SCREENSHOTS naming a folder, the page goes there as `name`.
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

class GroupPagesTest : public GroupsFixture {};

TEST_F(GroupPagesTest, PreparePageAnd023Page)
{
    copyDemoTexts();
    ZvtRun &r = prijava(QStringLiteral("SOURCE"));
    r.pAutomatika = false;  // as the desktop runs it
    TfmZVT okno(r, *registry);
    okno.omogociMenije(true);
    okno.show();

    okno.ui()->mmGrupeaktivnosti->trigger();
    auto *stran = dynamic_cast<StranPripraveGrup *>(okno.stran(QStringLiteral("tabPrGrupe")));
    ASSERT_NE(stran, nullptr) << ui.messages.join('\n').toStdString();
    EXPECT_EQ(okno.trenutnaStran(), stran);
    EXPECT_TRUE(stran->ui()->meGrupInit->toPlainText().startsWith(QStringLiteral("###\nAMB1 STORITVE splošna ambulanta\n")));
    EXPECT_EQ(stran->ui()->lNastavitve->text(), QStringLiteral("NASTAVITVE so v datoteki : XG_GRUPE.STR"));
    EXPECT_EQ(stran->ui()->cbPartentHCs->toolTip(), QStringLiteral("Vzami tudi nadrejene HCje iz seznama HCjev v grupi"));
    screenshot(okno, "groups-prepare.png");

    // "Pripravi" takes the memo as it stands, unsaved.
    stran->ui()->meGrupInit->setPlainText(QStringLiteral("###\nINT\n"));
    stran->ui()->btPrGrupe->click();
    EXPECT_TRUE(ui.messages.contains(QStringLiteral("PRIPRAVA GRUP NAREJENA!"))) << ui.messages.join('\n').toStdString();
    EXPECT_EQ(column(QStringLiteral("xgk61grp"), QStringLiteral("CODE_061")), QStringLiteral("INT"));
    QStringList file;
    ASSERT_TRUE(readTextLines(prenos + QStringLiteral("xg_grupe.str"), file));
    EXPECT_EQ(file.size(), 14);

    // Saved, then shown again: the file comes back into the memo.
    stran->ui()->btShrGrupeInit->click();
    stran->ui()->meGrupInit->setPlainText(QStringLiteral("drugo"));
    okno.ui()->mmGrupeaktivnosti->trigger();
    EXPECT_EQ(stran->ui()->meGrupInit->toPlainText(), QStringLiteral("###\nINT"));

    // The 023 page loads and saves its own file; the groups file stays.
    okno.ui()->mmpriprGrupe0231->trigger();
    auto *s023 = dynamic_cast<StranPriprave023 *>(okno.stran(QStringLiteral("tabPripr023")));
    ASSERT_NE(s023, nullptr);
    EXPECT_EQ(okno.trenutnaStran(), s023);
    EXPECT_EQ(s023->ui()->meGrupInit023->toPlainText(), QStringLiteral("XG1\nG2"));
    EXPECT_EQ(s023->ui()->lNastavitve->text(), QStringLiteral("NASTAVITVE so v datoteki : XG_023.STR"));
    screenshot(okno, "groups-023.png");
    s023->ui()->meGrupInit023->setPlainText(QStringLiteral("G1\n\nG2"));
    s023->ui()->btShrInit023->click();
    ASSERT_TRUE(readTextLines(prenos + QStringLiteral("xg_023.str"), file));
    EXPECT_EQ(file, (QStringList{QStringLiteral("G1"), QString(), QStringLiteral("G2")}));
    ASSERT_TRUE(readTextLines(prenos + QStringLiteral("xg_grupe.str"), file));
    EXPECT_EQ(file, (QStringList{QStringLiteral("###"), QStringLiteral("INT")}));
    okno.close();
}

TEST_F(GroupPagesTest, The023PagesPrepareAndRefresh)
{
    copyDemoTexts();
    {
        ZvtRun &r = prijava(QStringLiteral("SOURCE"));
        r.pAutomatika = false;
        TfmZVT okno(r, *registry);
        okno.omogociMenije(true);
        okno.show();
        // Its menu item reaches the 023 page directly, before any other groups page.
        okno.ui()->mmpriprGrupe0231->trigger();
        auto *s023 = dynamic_cast<StranPriprave023 *>(okno.stran(QStringLiteral("tabPripr023")));
        ASSERT_NE(s023, nullptr) << ui.messages.join('\n').toStdString();
        EXPECT_EQ(okno.trenutnaStran(), s023);
        EXPECT_EQ(s023->ui()->meGrupInit023->toPlainText(), QStringLiteral("XG1\nG2"));
        s023->ui()->btPripravi023->click();
        EXPECT_TRUE(ui.messages.contains(QStringLiteral("KONČANA PRIPRAVA GRUP 023!"))) << ui.messages.join('\n').toStdString();
        EXPECT_EQ(column(QStringLiteral("xgk23grp"), QStringLiteral("CODE_023")), QStringLiteral("G1,XG1,G2"));
        okno.close();
    }
    run.reset();
    ui.messages.clear();

    ZvtRun &r = prijava(QStringLiteral("TARGET"));
    r.pAutomatika = false;
    TfmZVT okno(r, *registry);
    okno.omogociMenije(true);
    okno.show();
    okno.ui()->mmGrupe023->trigger();
    auto *stran = dynamic_cast<Groups023RefreshForm *>(okno.stran(QStringLiteral("TabOsvezi023")));
    ASSERT_NE(stran, nullptr) << ui.messages.join('\n').toStdString();
    EXPECT_EQ(okno.trenutnaStran(), stran);
    EXPECT_EQ(stran->ui()->led023->text(), QStringLiteral("KA023GRO"));
    stran->ui()->btOsvezi023->click();
    const auto *u = stran->ui();
    struct Box {
        QLineEdit *edit;
        const char *text;
    };
    for (const Box &b : {Box{u->ed023Vseh, "3"}, Box{u->ed023Novih, "1"}, Box{u->ed023Popr, "2"}, Box{u->ed023Nap, ""},
                         Box{u->edPo011Vseh, "5"}, Box{u->edPo011Novih, "2"}, Box{u->edPo011Popr, "1"}, Box{u->edPo011Nap, "2"},
                         Box{u->edPo023Vseh, "3"}, Box{u->edPo023Novih, "1"}, Box{u->edPo023Popr, ""}, Box{u->edPo023Nap, "1"}})
        EXPECT_EQ(b.edit->text(), QLatin1String(b.text)) << b.edit->objectName().toStdString();
    // Boxes for the missing codes of links in use; no line in the memo, so the closing message.
    EXPECT_TRUE(ui.messages.contains(QStringLiteral("NAPAKA : NE OBSTAJA HC HC-GIN")));
    EXPECT_TRUE(ui.messages.contains(QStringLiteral("NAPAKA : NE OBSTAJA STORITEV K0302")));
    EXPECT_TRUE(ui.messages.contains(QStringLiteral("KONEC osveževanja GRUP !")));
    screenshot(okno, "groups-023-refresh.png");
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
