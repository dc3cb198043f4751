// "Priprava parametrov" (tabPripravaParametri): a thin form over the parameters' preparation
// page state; the preparation runs without it.
#pragma once

#include "desktop/main/PageFactory.h"

#include <QWidget>

#include <memory>

namespace Ui {
class ParPreparationForm;
}

namespace zvt {
struct ParState;
}

namespace zvt::desktop {

class TfmZVT;

class ParPreparationForm : public QWidget, public FamilyPage {
    Q_OBJECT
public:
    ParPreparationForm(TfmZVT &window, std::shared_ptr<ParState> state, QWidget *parent = nullptr);
    ~ParPreparationForm() override;

    Ui::ParPreparationForm *ui() const { return m_ui.get(); }

    // An unattended preparation may have changed the state since the page was last shown.
    void aboutToShow(QAction *menuItem) override;
    void btPripravaParClick();
    void btShraniParClick();
    void osvezi();  // shows the page state

private:
    std::unique_ptr<Ui::ParPreparationForm> m_ui;
    TfmZVT &m_window;
    std::shared_ptr<ParState> m_state;
};

}  // namespace zvt::desktop
