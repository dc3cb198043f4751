// "Osveževanje parametrov" (tabOsveziParametri): a thin form over the parameters' refresh page
// state and the run's check box "samo preveri"; the refresh runs without it. Its files lie below
// the print forms' path field.
#pragma once

#include "desktop/main/PageFactory.h"

#include <QWidget>

#include <memory>

namespace Ui {
class ParRefreshForm;
}

namespace zvt {
struct ParState;
}

namespace zvt::desktop {

class TfmZVT;

class ParRefreshForm : public QWidget, public FamilyPage {
    Q_OBJECT
public:
    ParRefreshForm(TfmZVT &window, std::shared_ptr<ParState> state, QWidget *parent = nullptr);
    ~ParRefreshForm() override;

    Ui::ParRefreshForm *ui() const { return m_ui.get(); }

    // A command may have set the box since the page was last shown.
    void aboutToShow(QAction *menuItem) override;
    void btOsveziParamClick();
    void osvezi();  // shows the page state

private:
    std::unique_ptr<Ui::ParRefreshForm> m_ui;
    TfmZVT &m_window;
    std::shared_ptr<ParState> m_state;
};

}  // namespace zvt::desktop
