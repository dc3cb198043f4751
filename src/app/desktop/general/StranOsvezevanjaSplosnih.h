// "Osveževanje splošnih tabel:" (tabOsSplosno): a thin form over SplosniPrenos, like the
// preparation page; the refresh runs without it.
#pragma once

#include "desktop/main/PageFactory.h"

#include <QWidget>

#include <memory>

namespace Ui {
class StranOsvezevanjaSplosnih;
}

namespace zvt {
class SplosniPrenos;
}

namespace zvt::desktop {

class TfmZVT;

class StranOsvezevanjaSplosnih : public QWidget, public FamilyPage {
    Q_OBJECT
public:
    StranOsvezevanjaSplosnih(TfmZVT &okno, std::shared_ptr<SplosniPrenos> prenos, QWidget *parent = nullptr);
    ~StranOsvezevanjaSplosnih() override;

    Ui::StranOsvezevanjaSplosnih *ui() const { return m_ui.get(); }

    // The state may have changed since the page was last shown (an unattended run, the other page).
    void aboutToShow(QAction *menuItem) override;
    void izberi(const QString &pot);
    void sbOsvGetStrClick();
    void btOsSplosnoClick();
    void osvezi();

private:
    void vzemiPolja();  // the ticks of the list back into the page state

    std::unique_ptr<Ui::StranOsvezevanjaSplosnih> m_ui;
    TfmZVT &m_okno;
    std::shared_ptr<SplosniPrenos> m_prenos;
};

}  // namespace zvt::desktop
