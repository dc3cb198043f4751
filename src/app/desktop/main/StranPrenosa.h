// The page of a transfer that is registered but has no page of its own yet: its heading, the
// counters of the run (rows read, new, changed, errors), the progress display, a start
// button and "Prekini". The transfer runs with the defaults of its command form.
#pragma once

#include "transfer/TransferRegistry.h"

#include <QWidget>

#include <memory>

namespace Ui {
class StranPrenosa;
}

namespace zvt::desktop {

class NapredekPrenosa;
class TfmZVT;

class StranPrenosa : public QWidget {
    Q_OBJECT
public:
    StranPrenosa(TfmZVT &okno, transfer::Direction smer, const QString &postavka, const QString &naslov, QWidget *parent = nullptr);
    ~StranPrenosa() override;

    Ui::StranPrenosa *ui() const { return m_ui.get(); }
    NapredekPrenosa *napredek() const { return m_napredek; }
    // The start button: runs the transfer and shows its counters.
    void btZacniClick();

private:
    std::unique_ptr<Ui::StranPrenosa> m_ui;
    TfmZVT &m_okno;
    transfer::Direction m_smer;
    QString m_postavka;
    NapredekPrenosa *m_napredek;
};

}  // namespace zvt::desktop
