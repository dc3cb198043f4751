// "Priprava grup in aktivnosti" (tabPrGrupe): the groups text, its file "xg_grupe.str",
// "Nadrejeni HCji" and "Pripravi". A thin form over GrupeState; the preparation runs without it.
#pragma once

#include "desktop/main/PageFactory.h"

#include <QWidget>

#include <memory>

namespace Ui {
class StranPripraveGrup;
}

namespace zvt {
struct GrupeState;
}

namespace zvt::desktop {

class TfmZVT;

class StranPripraveGrup : public QWidget, public FamilyPage {
    Q_OBJECT
public:
    StranPripraveGrup(TfmZVT &okno, std::shared_ptr<GrupeState> grupe, QWidget *parent = nullptr);
    ~StranPripraveGrup() override;

    Ui::StranPripraveGrup *ui() const { return m_ui.get(); }

    // "Grupe,aktivnosti": the file into the memo when it exists.
    void aboutToShow(QAction *menuItem) override;
    void mmGrupeaktivnostiClick();
    void btShrGrupeInitClick();
    // "Pripravi" parses the memo as it stands, saved or not.
    void btPrGrupeClick();
    void osvezi();  // shows the page state

private:
    void prevzemi();  // the user's changes into the state

    std::unique_ptr<Ui::StranPripraveGrup> m_ui;
    TfmZVT &m_okno;
    std::shared_ptr<GrupeState> m_grupe;
};

}  // namespace zvt::desktop
