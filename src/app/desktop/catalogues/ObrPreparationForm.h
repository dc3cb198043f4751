// "Priprava izpisnih obrazcev" (tabPripravaObr): a thin form over the print forms' preparation
// page state; the preparation runs without it.
#pragma once

#include "desktop/main/PageFactory.h"

#include <QWidget>

#include <memory>

namespace Ui {
class ObrPreparationForm;
}

namespace zvt {
struct ObrState;
}

namespace zvt::desktop {

class TfmZVT;

class ObrPreparationForm : public QWidget, public FamilyPage {
    Q_OBJECT
public:
    ObrPreparationForm(TfmZVT &window, std::shared_ptr<ObrState> state, QWidget *parent = nullptr);
    ~ObrPreparationForm() override;

    Ui::ObrPreparationForm *ui() const { return m_ui.get(); }

    // An unattended preparation may have changed the state since the page was last shown.
    void aboutToShow(QAction *menuItem) override;
    void btPripraviObrClick();
    void btShraniObrClick();
    void osvezi();  // shows the page state

private:
    std::unique_ptr<Ui::ObrPreparationForm> m_ui;
    TfmZVT &m_window;
    std::shared_ptr<ObrState> m_state;
};

}  // namespace zvt::desktop
