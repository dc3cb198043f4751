// The pages of general tables: "Priprava splošnih tabel" (also for master/detail tables) and
// "Osveževanje splošnih tabel:". Thin forms over SplosniPrenos: they show its fields, copy
// the user's changes back and call its operations; the transfers run without them.
#pragma once

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace zvt {
class SplosniPrenos;
}

namespace zvt::desktop {

class NapredekPrenosa;
class TfmZVT;

// tabPrSplosne
class StranPripraveSplosnih : public QWidget {
    Q_OBJECT
public:
    StranPripraveSplosnih(TfmZVT &okno, SplosniPrenos &prenos, QWidget *parent = nullptr);

    // The menu items: "Splošne tabele" and the master/detail items set the heading and the
    // "Detail tabela" box.
    void pokaziZa(const QString &naslov, bool detail);
    // The file chooser after the choice (the dialog itself is in spGetStrClick).
    void izberi(const QString &pot);
    void spGetStrClick();
    void btPrSplosnoClick();
    void btDBFPregledClick();
    void osvezi();  // shows the page state

    QLabel *lNaslov;
    QCheckBox *cbDetail;
    QLineEdit *edStr, *edFilter, *edStevec, *edKljuc, *edAuto;
    QGroupBox *gbTabela;
    QToolButton *spGetStr;
    QPushButton *btPriprava, *btPrekini, *btDBFPregled;
    NapredekPrenosa *napredek;

private:
    TfmZVT &m_okno;
    SplosniPrenos &m_prenos;
};

// tabOsSplosno
class StranOsvezevanjaSplosnih : public QWidget {
    Q_OBJECT
public:
    StranOsvezevanjaSplosnih(TfmZVT &okno, SplosniPrenos &prenos, QWidget *parent = nullptr);

    void izberi(const QString &pot);
    void sbOsvGetStrClick();
    void btOsSplosnoClick();
    void osvezi();

    QLabel *lNaslov;
    QLineEdit *edStr, *edKljuc, *edAuto;
    QGroupBox *gbTabela;
    QToolButton *sbOsvGetStr;
    QCheckBox *cbSamoPreverjanje;
    QListWidget *cbUpdateFields;
    QLineEdit *edVseh, *edNovih, *edRazlicnih, *edDodanih, *edPopravljenih, *edNapak;
    QPushButton *btOsvezi, *btPrekini;
    NapredekPrenosa *napredek;

private:
    void vzemiPolja();  // the ticks of the list back into the page state
    TfmZVT &m_okno;
    SplosniPrenos &m_prenos;
};

// Adds both pages to the window and wires the menu items to them.
void dodajSplosneStrani(TfmZVT &okno, SplosniPrenos &prenos);
// The structure editors behind "Kreiranje strukture za splošne tabele" and "Kreiranje
// Master/Detail strukture", modal over the window.
void dodajUrejevalnike(TfmZVT &okno);

}  // namespace zvt::desktop
