// "Priprava grup 023" (tabPripr023): the 023 text and its own file "xg_023.str" in the
// transfer directory, loaded when the page is shown and saved by "Shrani inicializacijo"
// (never into the groups file); "Pripravi" prepares the 023 files from the text as it stands.
#pragma once

#include "desktop/main/PageFactory.h"

#include <QWidget>

#include <memory>

namespace Ui {
class StranPriprave023;
}

namespace zvt {
struct GrupeState;
}

namespace zvt::desktop {

class TfmZVT;

class StranPriprave023 : public QWidget, public FamilyPage {
    Q_OBJECT
public:
    StranPriprave023(TfmZVT &okno, std::shared_ptr<GrupeState> grupe, QWidget *parent = nullptr);
    ~StranPriprave023() override;

    Ui::StranPriprave023 *ui() const { return m_ui.get(); }

    // Its menu item shows it: the text comes from its file.
    void aboutToShow(QAction *) override { mmpriprGrupe0231Click(); }
    void mmpriprGrupe0231Click();
    void btShrInit023Click();
    void btPripravi023Click();

private:
    std::unique_ptr<Ui::StranPriprave023> m_ui;
    TfmZVT &m_okno;
    std::shared_ptr<GrupeState> m_grupe;
};

}  // namespace zvt::desktop
