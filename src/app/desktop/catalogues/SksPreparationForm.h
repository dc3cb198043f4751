// "Priprava skupnih šifrantov" (tabPripravaSKS): a thin form over the codebooks' preparation
// page state; the preparation runs without it.
#pragma once

#include "desktop/main/PageFactory.h"

#include <QWidget>

#include <memory>

namespace Ui {
class SksPreparationForm;
}

namespace zvt {
struct SksState;
}

namespace zvt::desktop {

class TfmZVT;

class SksPreparationForm : public QWidget, public FamilyPage {
    Q_OBJECT
public:
    SksPreparationForm(TfmZVT &window, std::shared_ptr<SksState> state, QWidget *parent = nullptr);
    ~SksPreparationForm() override;

    Ui::SksPreparationForm *ui() const { return m_ui.get(); }

    // An unattended preparation may have changed the state since the page was last shown.
    void aboutToShow(QAction *menuItem) override;
    void btPripravaSKSClick();
    void osvezi();  // shows the page state

private:
    std::unique_ptr<Ui::SksPreparationForm> m_ui;
    TfmZVT &m_window;
    std::shared_ptr<SksState> m_state;
};

}  // namespace zvt::desktop
