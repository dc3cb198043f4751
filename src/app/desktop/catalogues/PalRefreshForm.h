// "Osveževanje palet" (tabOsvPal): "Osveži", the counters of the three stages and the messages
// memo of the last refresh. A thin form over the palettes' page state.
#pragma once

#include "desktop/main/PageFactory.h"

#include <QWidget>

#include <memory>

namespace Ui {
class PalRefreshForm;
}

namespace zvt {
struct PalState;
}

namespace zvt::desktop {

class TfmZVT;

class PalRefreshForm : public QWidget, public FamilyPage {
    Q_OBJECT
public:
    PalRefreshForm(TfmZVT &window, std::shared_ptr<PalState> state, QWidget *parent = nullptr);
    ~PalRefreshForm() override;

    Ui::PalRefreshForm *ui() const { return m_ui.get(); }

    void aboutToShow(QAction *menuItem) override;
    void btOsvPALClick();
    void osvezi();  // shows the page state

private:
    std::unique_ptr<Ui::PalRefreshForm> m_ui;
    TfmZVT &m_window;
    std::shared_ptr<PalState> m_state;
};

}  // namespace zvt::desktop
