// "Priprava palet" (tabPrPalete): the palettes text, its file "xp_palet.str" and "Pripravi". A
// thin form over the palettes' page state; the preparation runs without it.
#pragma once

#include "desktop/main/PageFactory.h"

#include <QWidget>

#include <memory>

namespace Ui {
class PalPreparationForm;
}

namespace zvt {
struct PalState;
}

namespace zvt::desktop {

class TfmZVT;

class PalPreparationForm : public QWidget, public FamilyPage {
    Q_OBJECT
public:
    PalPreparationForm(TfmZVT &window, std::shared_ptr<PalState> state, QWidget *parent = nullptr);
    ~PalPreparationForm() override;

    Ui::PalPreparationForm *ui() const { return m_ui.get(); }

    // Opening the page loads the file into the memo, or empties the memo without one.
    void aboutToShow(QAction *menuItem) override;
    void mmPrPaleteClick();
    void btPrPalShrClick();
    // "Pripravi" reads the memo as it stands, saved or not.
    void btPrPalClick();
    void osvezi();  // shows the page state

private:
    void takeMemo();

    std::unique_ptr<Ui::PalPreparationForm> m_ui;
    TfmZVT &m_window;
    std::shared_ptr<PalState> m_state;
};

}  // namespace zvt::desktop
