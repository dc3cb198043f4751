/*
 * The 023 preparation page keeps its memo and strani.meGrupInit023 of the shared GrupeState in
 * step. Every edit writes the memo's lines into the state. Save and prepare copy them once more
 * before calling the groups operations. Loading goes the other way: the groups operation fills the
 * state, and the memo is then set from it.
 */
#include "desktop/groups/StranPriprave023.h"

#include "desktop/groups/GrupeStrani.h"
#include "desktop/main/NapredekPrenosa.h"
#include "desktop/main/TfmZVT.h"
#include "core/ZvtRun.h"
#include "ui_StranPriprave023.h"

#include "groups/Groups.h"
#include "groups/Groups023.h"

namespace zvt::desktop {

StranPriprave023::StranPriprave023(TfmZVT &okno, std::shared_ptr<GrupeState> grupe, QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::StranPriprave023>()), m_okno(okno), m_grupe(std::move(grupe))
{
    m_ui->setupUi(this);
    connect(m_ui->btShrInit023, &QPushButton::clicked, this, &StranPriprave023::btShrInit023Click);
    connect(m_ui->btPripravi023, &QPushButton::clicked, this, &StranPriprave023::btPripravi023Click);
    // The state follows the memo on every keystroke, not only when a button is pressed.
    connect(m_ui->meGrupInit023, &QPlainTextEdit::textChanged, this,
            [this] { m_grupe->strani.meGrupInit023 = memoLines(*m_ui->meGrupInit023); });
    // setPlainText also emits textChanged, so the state is rewritten at once in memoLines' form.
    // For example, a single empty line becomes no line.
    setMemoLines(*m_ui->meGrupInit023, m_grupe->strani.meGrupInit023);
}

StranPriprave023::~StranPriprave023() = default;

void StranPriprave023::mmpriprGrupe0231Click()
{
    // Whatever this operation leaves in meGrupInit023 is what the memo shows next.
    groups::mmpriprGrupe0231Click(m_okno.run(), m_grupe->strani);
    setMemoLines(*m_ui->meGrupInit023, m_grupe->strani.meGrupInit023);
}

void StranPriprave023::btShrInit023Click()
{
    // The save uses the memo exactly as it stands.
    m_grupe->strani.meGrupInit023 = memoLines(*m_ui->meGrupInit023);
    groups::btShrInit023Click(m_okno.run(), m_grupe->strani);
}

void StranPriprave023::btPripravi023Click()
{
    m_grupe->strani.meGrupInit023 = memoLines(*m_ui->meGrupInit023);
    // The preparation runs through the window's izvediPrenos, which is given this page's progress
    // display and button. The lambda reads the state at the moment it runs.
    m_okno.izvediPrenos(m_ui->napredek, m_ui->btPripravi023,
                        [this] { return groups::pripraviGrupe023(m_okno.run(), m_grupe->strani); });
}

}  // namespace zvt::desktop
