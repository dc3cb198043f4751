#include "StranPrenosa.h"

#include "NapredekPrenosa.h"
#include "TfmZVT.h"
#include "ZvtRun.h"
#include "ui_StranPrenosa.h"

namespace zvt::desktop {

StranPrenosa::StranPrenosa(TfmZVT &okno, Smer smer, const QString &postavka, const QString &naslov, QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::StranPrenosa>()), m_okno(okno), m_smer(smer), m_postavka(postavka)
{
    m_ui->setupUi(this);
    m_ui->lNaslov->setText(naslov);
    m_ui->btZacni->setText(smer == Smer::Refresh ? QStringLiteral("&Osveži") : QStringLiteral("&Pripravi"));
    m_napredek = new NapredekPrenosa(this);
    m_ui->vlNapredek->addWidget(m_napredek);
    connect(m_ui->btZacni, &QPushButton::clicked, this, &StranPrenosa::btZacniClick);
    connect(m_ui->btPrekini, &QPushButton::clicked, &m_okno, &TfmZVT::prekini);
}

StranPrenosa::~StranPrenosa() = default;

void StranPrenosa::btZacniClick()
{
    const Transfer *t = m_okno.registry().najdi(m_smer, m_postavka);
    if (!t)
        return;
    for (QLineEdit *e : {m_ui->edVseh, m_ui->edNovih, m_ui->edPopr, m_ui->edNap})
        e->clear();
    TransferRequest r;
    r.smer = m_smer;
    r.postavka = m_postavka;
    const TransferResult rez = m_okno.izvediPrenos(m_napredek, m_ui->btZacni, [&] { return (*t)(m_okno.run(), r); });
    if (!rez.izvedeno)
        return;
    m_ui->edVseh->setText(QString::number(rez.vseh));
    m_ui->edNovih->setText(QString::number(rez.novih));
    m_ui->edPopr->setText(QString::number(rez.popr));
    // An error counter that stays empty means no error.
    m_ui->edNap->setText(rez.napak ? QString::number(rez.napak) : QString());
}

}  // namespace zvt::desktop
