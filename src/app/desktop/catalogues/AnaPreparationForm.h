// "Priprava analiz med.podatkov" (tabPrAnaMedHC): a thin form over the analyses' preparation
// page state. The command lists have no preparation of the analyses, so the page runs it.
#pragma once

#include "desktop/main/PageFactory.h"

#include <QWidget>

#include <memory>

namespace Ui {
class AnaPreparationForm;
}

namespace zvt {
struct AnaState;
}

namespace zvt::desktop {

class TfmZVT;

class AnaPreparationForm : public QWidget, public FamilyPage {
    Q_OBJECT
public:
    AnaPreparationForm(TfmZVT &window, std::shared_ptr<AnaState> state, QWidget *parent = nullptr);
    ~AnaPreparationForm() override;

    Ui::AnaPreparationForm *ui() const { return m_ui.get(); }

    // The page shows the state as the last run left it.
    void aboutToShow(QAction *menuItem) override;
    void btAHCPripravaClick();
    void btShraniClick();
    void osvezi();  // shows the page state

private:
    std::unique_ptr<Ui::AnaPreparationForm> m_ui;
    TfmZVT &m_window;
    std::shared_ptr<AnaState> m_state;
};

}  // namespace zvt::desktop
