/*
 * The groups preparation page mirrors strani.meGrupInit and strani.cbPartentHCs of the shared
 * GrupeState. osvezi copies state into the widgets and prevzemi copies widgets into the state.
 * Save and prepare call prevzemi first, and loading calls osvezi after the groups operation. Memo
 * edits reach the state only through prevzemi, but the checkbox writes on every toggle. The stop
 * button goes straight to the window's prekini.
 */
#include "desktop/groups/StranPripraveGrup.h"

#include "desktop/groups/GrupeStrani.h"
#include "desktop/main/NapredekPrenosa.h"
#include "desktop/main/TfmZVT.h"
#include "core/ZvtRun.h"
#include "ui_StranPripraveGrup.h"

#include "groups/Groups.h"
#include "transfer/TransferProgress.h"

namespace zvt::desktop {

StranPripraveGrup::StranPripraveGrup(TfmZVT &okno, std::shared_ptr<GrupeState> grupe, QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::StranPripraveGrup>()), m_okno(okno), m_grupe(std::move(grupe))
{
    m_ui->setupUi(this);
    connect(m_ui->btShrGrupeInit, &QPushButton::clicked, this, &StranPripraveGrup::btShrGrupeInitClick);
    connect(m_ui->btPrGrupe, &QPushButton::clicked, this, &StranPripraveGrup::btPrGrupeClick);
    connect(m_ui->btPrekini, &QPushButton::clicked, &m_okno, &TfmZVT::prekini);
    // toggled fires only when the value changes. When osvezi's setChecked changes it, this lambda
    // just writes the same value back.
    connect(m_ui->cbPartentHCs, &QCheckBox::toggled, this, [this](bool v) { m_grupe->strani.cbPartentHCs = v; });
    // The constructor shows the state as it is. Reading the file happens in aboutToShow.
    osvezi();
}

StranPripraveGrup::~StranPripraveGrup() = default;

void StranPripraveGrup::aboutToShow(QAction *)
{
    mmGrupeaktivnostiClick();
}

void StranPripraveGrup::mmGrupeaktivnostiClick()
{
    groups::mmGrupeaktivnostiClick(m_okno.run(), m_grupe->strani);
    osvezi();
}

void StranPripraveGrup::btShrGrupeInitClick()
{
    // The saved text and flag are exactly what the user sees.
    prevzemi();
    groups::btShrGrupeInitClick(m_okno.run(), m_grupe->strani);
}

void StranPripraveGrup::btPrGrupeClick()
{
    prevzemi();
    // The lambda reads the state when izvediPrenos runs it, after prevzemi has filled it.
    m_okno.izvediPrenos(m_ui->napredek, m_ui->btPrGrupe, [this] { return groups::pripraviGrupe(m_okno.run(), m_grupe->strani); });
}

void StranPripraveGrup::prevzemi()
{
    // memoLines drops a final line break and turns an empty memo into no lines.
    m_grupe->strani.meGrupInit = memoLines(*m_ui->meGrupInit);
    m_grupe->strani.cbPartentHCs = m_ui->cbPartentHCs->isChecked();
}

void StranPripraveGrup::osvezi()
{
    setMemoLines(*m_ui->meGrupInit, m_grupe->strani.meGrupInit);
    m_ui->cbPartentHCs->setChecked(m_grupe->strani.cbPartentHCs);
}

}  // namespace zvt::desktop
