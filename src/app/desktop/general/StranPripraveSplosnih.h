// "Priprava splošnih tabel" (tabPrSplosne), also for master/detail tables: a thin form over
// SplosniPrenos. It shows the state's fields, copies the user's changes back and calls the
// state's operations; the preparation runs without it.
#pragma once

#include "desktop/main/PageFactory.h"

#include <QWidget>

#include <memory>

namespace Ui {
class StranPripraveSplosnih;
}

namespace zvt {
class SplosniPrenos;
}

namespace zvt::desktop {

class TfmZVT;

class StranPripraveSplosnih : public QWidget, public FamilyPage {
    Q_OBJECT
public:
    StranPripraveSplosnih(TfmZVT &okno, std::shared_ptr<SplosniPrenos> prenos, QWidget *parent = nullptr);
    ~StranPripraveSplosnih() override;

    Ui::StranPripraveSplosnih *ui() const { return m_ui.get(); }

    // "Splošne tabele" and "Master/Detail tabele" set the heading and "Detail tabela".
    void aboutToShow(QAction *menuItem) override;
    void pokaziZa(const QString &naslov, bool detail);
    // The file chooser after the choice (the dialog itself is in spGetStrClick).
    void izberi(const QString &pot);
    void spGetStrClick();
    void btPrSplosnoClick();
    void btDBFPregledClick();
    void osvezi();  // shows the page state

private:
    std::unique_ptr<Ui::StranPripraveSplosnih> m_ui;
    TfmZVT &m_okno;
    std::shared_ptr<SplosniPrenos> m_prenos;
};

}  // namespace zvt::desktop
