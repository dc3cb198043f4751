/*
 * Shows the print forms' refresh counters from ObrState and runs the "OBR" refresh. The check-only
 * box and the path field do not live in ObrState but in the run's shared page values, keyed by
 * widget name, so commands and this form read and write the same values. The button stores the
 * box, runs the refresh with one counter row for each of the three tables, shows the state again
 * and returns the window to its start page.
 */
#include "desktop/catalogues/ObrRefreshForm.h"

#include "desktop/catalogues/CataloguePages.h"
#include "desktop/main/NapredekPrenosa.h"
#include "desktop/main/TfmZVT.h"
#include "core/ZvtRun.h"
#include "ui_ObrRefreshForm.h"
#include "ui_TfmZVT.h"

#include "catalogues/Catalogues.h"

namespace zvt::desktop {

namespace {
// The key is shared by the toggle handler, the click handler and osvezi, so all three read and
// write the same run entry.
const QString CheckOnlyBox = QStringLiteral("cbOBRsamoPreverjanje");
const QString PathField = QStringLiteral("edPotOBR");
}  // namespace

ObrRefreshForm::ObrRefreshForm(TfmZVT &window, std::shared_ptr<ObrState> state, QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::ObrRefreshForm>()), m_window(window), m_state(std::move(state))
{
    m_ui->setupUi(this);
    connect(m_ui->btOsveziOBR, &QPushButton::clicked, this, &ObrRefreshForm::btOsveziOBRClick);
    // The stop button goes straight to the window's prekini, not through this form.
    connect(m_ui->btPrekiniObr, &QPushButton::clicked, &m_window, &TfmZVT::prekini);
    connect(m_ui->cbOBRsamoPreverjanje, &QCheckBox::toggled, this,
            [this](bool b) { m_window.run().strani.checkBoxes.insert(CheckOnlyBox, b); });
    osvezi();
}

ObrRefreshForm::~ObrRefreshForm() = default;

void ObrRefreshForm::aboutToShow(QAction *)
{
    osvezi();
}

void ObrRefreshForm::osvezi()
{
    const catalogues::ObrRefreshPage &p = m_state->osvezitev;
    // The path is only displayed; nothing on this form writes it back to the run.
    m_ui->edPotOBR->setText(m_window.run().pathField(PathField));
    m_ui->cbOBRsamoPreverjanje->setChecked(m_window.run().checkBox(CheckOnlyBox));
    m_ui->edSt900->setText(p.edSt900);
    m_ui->edIns900->setText(p.edIns900);
    m_ui->edUp900->setText(p.edUp900);
    m_ui->edErr900->setText(p.edErr900);
    m_ui->edSt901->setText(p.edSt901);
    m_ui->edIns901->setText(p.edIns901);
    m_ui->edUp901->setText(p.edUp901);
    m_ui->edErr901->setText(p.edErr901);
    m_ui->edSt902->setText(p.edSt902);
    m_ui->edIns902->setText(p.edIns902);
    m_ui->edUp902->setText(p.edUp902);
    m_ui->edErr902->setText(p.edErr902);
    m_ui->btOsveziOBR->setEnabled(p.btOsveziOBREnabled);
}

void ObrRefreshForm::btOsveziOBRClick()
{
    // Written again right before the run so the run's entry matches the box as it is at the moment
    // of the press.
    m_window.run().strani.checkBoxes.insert(CheckOnlyBox, m_ui->cbOBRsamoPreverjanje->isChecked());
    // The log-parameter initialisation runs in the refresh itself, for the button and for
    // commands alike.
    refreshFromPage(m_window, m_ui->napredek, m_ui->btOsveziOBR, QStringLiteral("OBR"),
                    {{QStringLiteral("KA900REP"), m_ui->edSt900, m_ui->edIns900, m_ui->edUp900, m_ui->edErr900},
                     {QStringLiteral("KA901RAT"), m_ui->edSt901, m_ui->edIns901, m_ui->edUp901, m_ui->edErr901},
                     {QStringLiteral("KA902RPR"), m_ui->edSt902, m_ui->edIns902, m_ui->edUp902, m_ui->edErr902}});
    osvezi();
    // Refreshes end on the start page.
    m_window.pokaziStran(m_window.ui()->TabNull);
}

}  // namespace zvt::desktop
