// "Osveževanje grup in aktivnosti" (tabOsveziGrupe): the ten tables' counters, four boxes each,
// and "Osveži". A thin form: the refresh runs without it, as REFRESH GRUPE runs it.
#pragma once

#include "desktop/main/PageFactory.h"

#include <QHash>
#include <QWidget>

#include <array>
#include <memory>

class QLineEdit;

namespace Ui {
class GroupsRefreshForm;
}

namespace zvt {
struct GrupeState;
}

namespace zvt::desktop {

class TfmZVT;

class GroupsRefreshForm : public QWidget, public FamilyPage {
    Q_OBJECT
public:
    GroupsRefreshForm(TfmZVT &window, std::shared_ptr<GrupeState> state, QWidget *parent = nullptr);
    ~GroupsRefreshForm() override;

    Ui::GroupsRefreshForm *ui() const { return m_ui.get(); }

    void aboutToShow(QAction *menuItem) override;
    // The log-parameter initialisation, then the refresh; the boxes count as it goes.
    void btOsveziGrupeClick();
    // A counter box by its name ("edGrupeVseh"), or nullptr.
    QLineEdit *box(const QString &name) const;

private:
    std::unique_ptr<Ui::GroupsRefreshForm> m_ui;
    TfmZVT &m_window;
    std::shared_ptr<GrupeState> m_state;
    // Per table: the boxes of all, new, changed and errors.
    QHash<QString, std::array<QLineEdit *, 4>> m_boxes;
};

}  // namespace zvt::desktop
