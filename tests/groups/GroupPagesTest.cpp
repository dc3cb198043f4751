// The groups pages in the main window: the groups text from its file, "Pripravi" with the text
// as it stands, and the 023 text kept in a file of its own.
#include "GroupsFixture.h"
#include "MainWindowPages.h"
#include "PageScreenshot.h"

#include "desktop/groups/Groups023RefreshForm.h"
#include "desktop/groups/GroupsRefreshForm.h"
#include "desktop/groups/StranPriprave023.h"
#include "desktop/groups/StranPripraveGrup.h"
#include "desktop/main/TfmZVT.h"
#include "ui_Groups023RefreshForm.h"
#include "ui_GroupsRefreshForm.h"
#include "ui_StranPriprave023.h"
#include "ui_StranPripraveGrup.h"
#include "ui_TfmZVT.h"

#include "viewers/TfmResult.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace zvt::test {
namespace {

using desktop::Groups023RefreshForm;
using desktop::StranPriprave023;
using desktop::StranPripraveGrup;

// Adds nothing to GroupsFixture; the tests below use its login, main window and messages.
class GroupPagesTest : public GroupsFixture {};

TEST_F(GroupPagesTest, PreparePageAnd023Page)
{
    // The memo and file contents expected below are those of the texts copied here.
    copyDemoTexts();
    ZvtRun &r = prijava(QStringLiteral("SOURCE"));
    const auto okno = openMainWindow(r, *registry);

    okno->ui()->mmGrupeaktivnosti->trigger();
    // The page is looked up by its object name; a null means the menu action did not create it.
    auto *stran = dynamic_cast<StranPripraveGrup *>(okno->stran(QStringLiteral("tabPrGrupe")));
    ASSERT_NE(stran, nullptr) << ui.messages.join('\n').toStdString();
    EXPECT_EQ(okno->trenutnaStran(), stran);
    EXPECT_TRUE(stran->ui()->meGrupInit->toPlainText().startsWith(QStringLiteral("###\nAMB1 STORITVE splošna ambulanta\n")));
    // The label names the file the page reads and saves.
    EXPECT_EQ(stran->ui()->lNastavitve->text(), QStringLiteral("NASTAVITVE so v datoteki : XG_GRUPE.STR"));
    EXPECT_EQ(stran->ui()->cbPartentHCs->toolTip(), QStringLiteral("Vzami tudi nadrejene HCje iz seznama HCjev v grupi"));
    pageScreenshot(*okno, "groups-prepare.png");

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
    okno->ui()->mmGrupeaktivnosti->trigger();
    EXPECT_EQ(stran->ui()->meGrupInit->toPlainText(), QStringLiteral("###\nINT"));

    // The 023 page loads and saves its own file; the groups file stays.
    okno->ui()->mmpriprGrupe0231->trigger();
    auto *s023 = dynamic_cast<StranPriprave023 *>(okno->stran(QStringLiteral("tabPripr023")));
    ASSERT_NE(s023, nullptr);
    EXPECT_EQ(okno->trenutnaStran(), s023);
    EXPECT_EQ(s023->ui()->meGrupInit023->toPlainText(), QStringLiteral("XG1\nG2"));
    EXPECT_EQ(s023->ui()->lNastavitve->text(), QStringLiteral("NASTAVITVE so v datoteki : XG_023.STR"));
    pageScreenshot(*okno, "groups-023.png");
    // Saving keeps the blank middle line as an empty one and leaves the groups file as it was
    // saved above.
    s023->ui()->meGrupInit023->setPlainText(QStringLiteral("G1\n\nG2"));
    s023->ui()->btShrInit023->click();
    ASSERT_TRUE(readTextLines(prenos + QStringLiteral("xg_023.str"), file));
    EXPECT_EQ(file, (QStringList{QStringLiteral("G1"), QString(), QStringLiteral("G2")}));
    ASSERT_TRUE(readTextLines(prenos + QStringLiteral("xg_grupe.str"), file));
    EXPECT_EQ(file, (QStringList{QStringLiteral("###"), QStringLiteral("INT")}));
    okno->close();
}

TEST_F(GroupPagesTest, The023PagesPrepareAndRefresh)
{
    // A SOURCE session prepares the 023 groups, then a TARGET session refreshes them.
    copyDemoTexts();
    {
        ZvtRun &r = prijava(QStringLiteral("SOURCE"));
        const auto okno = openMainWindow(r, *registry);
        // Its menu item reaches the 023 page directly, before any other groups page.
        okno->ui()->mmpriprGrupe0231->trigger();
        auto *s023 = dynamic_cast<StranPriprave023 *>(okno->stran(QStringLiteral("tabPripr023")));
        ASSERT_NE(s023, nullptr) << ui.messages.join('\n').toStdString();
        EXPECT_EQ(okno->trenutnaStran(), s023);
        EXPECT_EQ(s023->ui()->meGrupInit023->toPlainText(), QStringLiteral("XG1\nG2"));
        s023->ui()->btPripravi023->click();
        EXPECT_TRUE(ui.messages.contains(QStringLiteral("KONČANA PRIPRAVA GRUP 023!"))) << ui.messages.join('\n').toStdString();
        EXPECT_EQ(column(QStringLiteral("xgk23grp"), QStringLiteral("CODE_023")), QStringLiteral("G1,XG1,G2"));
        okno->close();
    }
    // The SOURCE run ends before the TARGET login, and clearing the messages leaves only those of
    // the refresh for the checks below.
    run.reset();
    ui.messages.clear();

    ZvtRun &r = prijava(QStringLiteral("TARGET"));

    const auto okno = openMainWindow(r, *registry);
    okno->ui()->mmGrupe023->trigger();
    auto *stran = dynamic_cast<Groups023RefreshForm *>(okno->stran(QStringLiteral("TabOsvezi023")));
    ASSERT_NE(stran, nullptr) << ui.messages.join('\n').toStdString();
    EXPECT_EQ(okno->trenutnaStran(), stran);
    // The table name field is already filled when the page opens.
    EXPECT_EQ(stran->ui()->led023->text(), QStringLiteral("KA023GRO"));
    stran->ui()->btOsvezi023->click();
    const auto *u = stran->ui();
    struct Box {
        QLineEdit *edit;
        const char *text;
    };
    // Expected counts per box after the refresh; where an empty text is listed, the box must stay
    // empty.
    for (const Box &b : {Box{u->ed023Vseh, "3"}, Box{u->ed023Novih, "1"}, Box{u->ed023Popr, "2"}, Box{u->ed023Nap, ""},
                         Box{u->edPo011Vseh, "5"}, Box{u->edPo011Novih, "2"}, Box{u->edPo011Popr, "1"}, Box{u->edPo011Nap, "2"},
                         Box{u->edPo023Vseh, "3"}, Box{u->edPo023Novih, "1"}, Box{u->edPo023Popr, ""}, Box{u->edPo023Nap, "1"}})
        EXPECT_EQ(b.edit->text(), QLatin1String(b.text)) << b.edit->objectName().toStdString();
    // Boxes for the missing codes of links in use; no line in the memo, so the closing message.
    EXPECT_TRUE(ui.messages.contains(QStringLiteral("NAPAKA : NE OBSTAJA HC HC-GIN")));
    EXPECT_TRUE(ui.messages.contains(QStringLiteral("NAPAKA : NE OBSTAJA STORITEV K0302")));
    EXPECT_TRUE(ui.messages.contains(QStringLiteral("KONEC osveževanja GRUP !")));
    pageScreenshot(*okno, "groups-023-refresh.png");
    okno->close();
}

// Answers every question Yes and shows the result file in the real viewer, screenshotting it.
class ViewerUi : public ScriptedUi {
public:
    // Records the path, then queues a zero-delay timer before opening the real viewer with pokazi.
    // The timer runs only when an event loop does, by which time the viewer is shown, so it can be
    // captured and closed and the test can go on.
    void pokaziRezultat(const QString &path) override
    {
        results << path;
        QTimer::singleShot(0, [] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *v = qobject_cast<desktop::TfmResult *>(w); v && v->isVisible()) {
                    pageScreenshot(*v, "groups-refresh-result.png");
                    v->close();
                }
            }
        });
        desktop::TfmResult::pokazi(path, *this, nullptr);
    }
};

class GroupRefreshPageTest : public DemoRunFixture<ViewerUi> {
protected:
    void SetUp() override
    {
        // The groups and 023 texts are copied from the demo sources into prenos before every test;
        // a failed copy stops SetUp.
        DemoRunFixture::SetUp();
        for (const char *f : {"xg_grupe.str", "xg_023.str"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(ZVT_SOURCE_DIR "/served/demo/") + QLatin1String(f), prenos + QLatin1String(f)));
    }
};

TEST_F(GroupRefreshPageTest, OsveziCountsInTheFortyBoxesAndShowsTheSummary)
{
    // The groups are prepared from the copied texts before the TARGET session refreshes them.
    ASSERT_EQ(pripravi(QStringLiteral("GRUPE")), 0) << ui.messages.join('\n').toStdString();
    ZvtRun &r = prijava(QStringLiteral("TARGET"));
    r.currTrigers = true;
    const auto okno = openMainWindow(r, *registry);
    okno->ui()->mmOsveziGrupe->trigger();
    auto *stran = dynamic_cast<desktop::GroupsRefreshForm *>(okno->stran(QStringLiteral("tabOsveziGrupe")));
    ASSERT_NE(stran, nullptr) << ui.messages.join('\n').toStdString();
    // The refresh page holds forty line edits.
    EXPECT_EQ(stran->findChildren<QLineEdit *>().size(), 40);
    stran->ui()->btOsveziGrupe->click();
    struct Box {
        const char *name, *text;
    };
    for (const Box &b : {Box{"edGrupeVseh", "6"}, Box{"edGrupeNovih", "2"}, Box{"edGrupeNap", ""}, Box{"edAktNap", "2"},
                         Box{"ed055KPopr", "5"}, Box{"ed061SNap", "1"}, Box{"edNhhPopr", "1"}, Box{"ed061Popr", ""}}) {
        // Boxes are found by object name through box; a null means the page has no box of that
        // name.
        QLineEdit *e = stran->box(QLatin1String(b.name));
        ASSERT_NE(e, nullptr) << b.name;
        EXPECT_EQ(e->text(), QLatin1String(b.text)) << b.name;
    }
    // Lines came: the viewer showed the summary file instead of the closing message.
    ASSERT_EQ(ui.results.size(), 1);
    EXPECT_TRUE(ui.results.first().endsWith(QLatin1String("rezultati/napGrupe.txt")));
    EXPECT_FALSE(ui.messages.contains(QStringLiteral("KONEC osveževanja GRUP !")));
    // The page is shown again after the viewer has closed, so the screenshot captures it with its
    // counts.
    okno->pokaziStran(stran);
    pageScreenshot(*okno, "groups-refresh.png");
    okno->close();
}

}  // namespace
}  // namespace zvt::test
