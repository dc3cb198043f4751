// "Osveževanje analiz med.podatkov" (tabOsveziAnaMedHC): a thin form over the analyses' refresh
// page state and the run's check box "samo preveri"; the refresh runs without it.
#pragma once

#include "desktop/main/PageFactory.h"

#include <QWidget>

#include <memory>

namespace Ui {
class AnaRefreshForm;
}

namespace zvt {
struct AnaState;
}

namespace zvt::desktop {

class TfmZVT;

class AnaRefreshForm : public QWidget, public FamilyPage {
    Q_OBJECT
public:
    AnaRefreshForm(TfmZVT &window, std::shared_ptr<AnaState> state, QWidget *parent = nullptr);
    ~AnaRefreshForm() override;

    Ui::AnaRefreshForm *ui() const { return m_ui.get(); }

    // A command may have set the box since the page was last shown.
    void aboutToShow(QAction *menuItem) override;
    void btAHCOsveziClick();
    void osvezi();  // shows the page state

private:
    std::unique_ptr<Ui::AnaRefreshForm> m_ui;
    TfmZVT &m_window;
    std::shared_ptr<AnaState> m_state;
};

}  // namespace zvt::desktop
