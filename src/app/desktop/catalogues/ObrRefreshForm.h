// "Osveževanje izpisnih obrazcev" (tabOsveziOBR): a thin form over the print forms' refresh
// page state and the run's check box "samo preveri" and path field; the refresh runs without it.
#pragma once

#include "desktop/main/PageFactory.h"

#include <QWidget>

#include <memory>

namespace Ui {
class ObrRefreshForm;
}

namespace zvt {
struct ObrState;
}

namespace zvt::desktop {

class TfmZVT;

class ObrRefreshForm : public QWidget, public FamilyPage {
    Q_OBJECT
public:
    ObrRefreshForm(TfmZVT &window, std::shared_ptr<ObrState> state, QWidget *parent = nullptr);
    ~ObrRefreshForm() override;

    Ui::ObrRefreshForm *ui() const { return m_ui.get(); }

    // A command may have set the path field or the box since the page was last shown.
    void aboutToShow(QAction *menuItem) override;
    void btOsveziOBRClick();
    void osvezi();  // shows the page state

private:
    std::unique_ptr<Ui::ObrRefreshForm> m_ui;
    TfmZVT &m_window;
    std::shared_ptr<ObrState> m_state;
};

}  // namespace zvt::desktop
