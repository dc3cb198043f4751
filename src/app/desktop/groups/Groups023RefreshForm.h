// "Osveževanje grup 023" (TabOsvezi023): the twelve counters of the 023 refresh and its
// "Osveži", a thin form over the registered GRUPE023 refresh.
#pragma once

#include "desktop/main/PageFactory.h"

#include <QWidget>

#include <memory>

namespace Ui {
class Groups023RefreshForm;
}

namespace zvt::desktop {

class TfmZVT;

class Groups023RefreshForm : public QWidget, public FamilyPage {
    Q_OBJECT
public:
    explicit Groups023RefreshForm(TfmZVT &window, QWidget *parent = nullptr);
    ~Groups023RefreshForm() override;

    Ui::Groups023RefreshForm *ui() const { return m_ui.get(); }

    void aboutToShow(QAction *) override {}
    void btOsvezi023Click();

private:
    std::unique_ptr<Ui::Groups023RefreshForm> m_ui;
    TfmZVT &m_window;
};

}  // namespace zvt::desktop
