/*
 * Shows the parameters' refresh counters from ParState and runs the "PARAM" refresh. The
 * only-refresh box is stored in the run's shared page check boxes under its widget name, so
 * commands and this form see one value. The button stores the box, runs the refresh with one
 * counter row for each of three tables, shows the state again and returns the window to the start
 * page.
 */
#include "desktop/catalogues/ParRefreshForm.h"

#include "desktop/catalogues/CataloguePages.h"
#include "desktop/main/NapredekPrenosa.h"
#include "desktop/main/TfmZVT.h"
#include "core/ZvtRun.h"
#include "ui_ParRefreshForm.h"
#include "ui_TfmZVT.h"

#include "catalogues/Catalogues.h"

namespace zvt::desktop {

namespace {
// The same key is used by the toggle handler, the click handler and osvezi.
const QString CheckOnlyBox = QStringLiteral("cbOsveziParametri");
}  // namespace

ParRefreshForm::ParRefreshForm(TfmZVT &window, std::shared_ptr<ParState> state, QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::ParRefreshForm>()), m_window(window), m_state(std::move(state))
{
    m_ui->setupUi(this);
    connect(m_ui->btOsveziParam, &QPushButton::clicked, this, &ParRefreshForm::btOsveziParamClick);
    // The stop button calls the window's prekini directly.
    connect(m_ui->btParPrekini, &QPushButton::clicked, &m_window, &TfmZVT::prekini);
    connect(m_ui->cbOsveziParametri, &QCheckBox::toggled, this,
            [this](bool b) { m_window.run().strani.checkBoxes.insert(CheckOnlyBox, b); });
    osvezi();
}

ParRefreshForm::~ParRefreshForm() = default;

void ParRefreshForm::aboutToShow(QAction *)
{
    osvezi();
}

void ParRefreshForm::osvezi()
{
    const catalogues::ParRefreshPage &p = m_state->osvezitev;
    // The box is read from the run, not from ParState, so a value set by a command shows here on
    // the next redisplay.
    m_ui->cbOsveziParametri->setChecked(m_window.run().checkBox(CheckOnlyBox));
    m_ui->edSt007->setText(p.edSt007);
    m_ui->edIns007->setText(p.edIns007);
    m_ui->edErr007->setText(p.edErr007);
    m_ui->edSt107->setText(p.edSt107);
    m_ui->edIns107->setText(p.edIns107);
    m_ui->edErr107->setText(p.edErr107);
    m_ui->edSt207->setText(p.edSt207);
    m_ui->edIns207->setText(p.edIns207);
    m_ui->edErr207->setText(p.edErr207);
    m_ui->btOsveziParam->setEnabled(p.btOsveziParamEnabled);
}

void ParRefreshForm::btOsveziParamClick()
{
    // Written again just before the run so the run sees the box exactly as it is when pressed.
    m_window.run().strani.checkBoxes.insert(CheckOnlyBox, m_ui->cbOsveziParametri->isChecked());
    // The log-parameter initialisation and the trigger switch run in the refresh itself, for
    // the button and for commands alike.
    refreshFromPage(m_window, m_ui->napredek, m_ui->btOsveziParam, QStringLiteral("PARAM"),
                    {{QStringLiteral("KA007PAR"), m_ui->edSt007, m_ui->edIns007, nullptr, m_ui->edErr007},
                     {QStringLiteral("PR107PAR"), m_ui->edSt107, m_ui->edIns107, nullptr, m_ui->edErr107},
                     {QStringLiteral("PR207EXT"), m_ui->edSt207, m_ui->edIns207, nullptr, m_ui->edErr207}});
    osvezi();
    // Refreshes end on the start page.
    m_window.pokaziStran(m_window.ui()->TabNull);
}

}  // namespace zvt::desktop
