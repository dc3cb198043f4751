// "Osveževanje skupnih šifrantov" (tabOsveziSKS): a thin form over the codebooks' refresh page
// state and the run's check box "samo pregled" and path field; the refresh runs without it.
#pragma once

#include "desktop/main/PageFactory.h"

#include <QWidget>

#include <memory>

namespace Ui {
class SksRefreshForm;
}

namespace zvt {
struct SksState;
}

namespace zvt::desktop {

class TfmZVT;

class SksRefreshForm : public QWidget, public FamilyPage {
    Q_OBJECT
public:
    SksRefreshForm(TfmZVT &window, std::shared_ptr<SksState> state, QWidget *parent = nullptr);
    ~SksRefreshForm() override;

    Ui::SksRefreshForm *ui() const { return m_ui.get(); }

    // A command may have set the path field or the box since the page was last shown.
    void aboutToShow(QAction *menuItem) override;
    void btOsveziSKSClick();
    void btShraniSKSClick();
    void osvezi();  // shows the page state

private:
    std::unique_ptr<Ui::SksRefreshForm> m_ui;
    TfmZVT &m_window;
    std::shared_ptr<SksState> m_state;
};

}  // namespace zvt::desktop
