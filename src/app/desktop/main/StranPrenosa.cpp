/*
 * Runs one registered transfer from a generic page. The constructor sets the heading and the start
 * button's text from the direction. Each click looks the transfer up in the window's registry by
 * direction and item, clears the counters, runs it through TfmZVT::izvediPrenos and fills the
 * counters from the result.
 */
#include "desktop/main/StranPrenosa.h"

#include "desktop/main/NapredekPrenosa.h"
#include "desktop/main/TfmZVT.h"
#include "core/ZvtRun.h"
#include "ui_StranPrenosa.h"

namespace zvt::desktop {

StranPrenosa::StranPrenosa(TfmZVT &okno, transfer::Direction smer, const QString &postavka, const QString &naslov, QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::StranPrenosa>()), m_okno(okno), m_smer(smer), m_postavka(postavka)
{
    m_ui->setupUi(this);
    m_ui->lNaslov->setText(naslov);
    m_ui->btZacni->setText(smer == transfer::Direction::Refresh ? QStringLiteral("&Osveži") : QStringLiteral("&Pripravi"));
    m_napredek = new NapredekPrenosa(this);
    m_ui->vlNapredek->addWidget(m_napredek);
    connect(m_ui->btZacni, &QPushButton::clicked, this, &StranPrenosa::btZacniClick);
    connect(m_ui->btPrekini, &QPushButton::clicked, &m_okno, &TfmZVT::prekini);
}

StranPrenosa::~StranPrenosa() = default;

void StranPrenosa::btZacniClick()
{
    // Looked up on every click; an unknown transfer does nothing, without a message.
    const transfer::Transfer *t = m_okno.registry().find(m_smer, m_postavka);
    if (!t)
        return;
    for (QLineEdit *e : {m_ui->edVseh, m_ui->edNovih, m_ui->edPopr, m_ui->edNap})
        e->clear();
    transfer::TransferRequest r;
    r.direction = m_smer;
    r.item = m_postavka;
    // r and t are captured by reference; this is valid because izvediPrenos runs the call to its
    // end before returning.
    const transfer::TransferResult rez = m_okno.izvediPrenos(m_napredek, m_ui->btZacni, [&] { return (*t)(m_okno.run(), r); });
    // A run that did not happen leaves the counters cleared; any message has already been shown by
    // izvediPrenos.
    if (!rez.ran)
        return;
    m_ui->edVseh->setText(QString::number(rez.read));
    m_ui->edNovih->setText(QString::number(rez.newRows));
    m_ui->edPopr->setText(QString::number(rez.changedRows));
    // An error counter that stays empty means no error.
    m_ui->edNap->setText(rez.errors ? QString::number(rez.errors) : QString());
}

}  // namespace zvt::desktop
