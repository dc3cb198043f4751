/*
 * Binds the codebooks' refresh page to two stores: the osvezitev page of SksState, and the run's
 * shared check boxes and path fields. osvezi reads both and redraws every field, and the box
 * handlers write back as soon as they toggle. A click on the refresh button copies both boxes
 * again, runs the refresh with two tables' counter fields, redraws and returns to the start page.
 */
#include "desktop/catalogues/SksRefreshForm.h"

#include "desktop/catalogues/CataloguePages.h"
#include "desktop/main/NapredekPrenosa.h"
#include "desktop/main/TfmZVT.h"
#include "core/ZvtRun.h"
#include "ui_SksRefreshForm.h"
#include "ui_TfmZVT.h"

#include "catalogues/Catalogues.h"

namespace zvt::desktop {

namespace {
// Key of the box in the run's checkBoxes, so a command that sets it there is seen on the next
// aboutToShow.
const QString CheckOnlyBox = QStringLiteral("cbSKSsamoPreverjanje");
const QString PathField = QStringLiteral("edPotSKS");
const QString Headers = QStringLiteral("KA000HED");
}  // namespace

SksRefreshForm::SksRefreshForm(TfmZVT &window, std::shared_ptr<SksState> state, QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::SksRefreshForm>()), m_window(window), m_state(std::move(state))
{
    m_ui->setupUi(this);
    connect(m_ui->btOsveziSKS, &QPushButton::clicked, this, &SksRefreshForm::btOsveziSKSClick);
    // "Prekini" is handled by the window's prekini, not by this page.
    connect(m_ui->btSKSPrekini, &QPushButton::clicked, &m_window, &TfmZVT::prekini);
    connect(m_ui->btShraniSKS, &QPushButton::clicked, this, &SksRefreshForm::btShraniSKSClick);
    // osvezi's setChecked also fires toggled here and writes back the value it just read, so the
    // store stays unchanged.
    connect(m_ui->cbSKSsamoPreverjanje, &QCheckBox::toggled, this,
            [this](bool b) { m_window.run().strani.checkBoxes.insert(CheckOnlyBox, b); });
    connect(m_ui->cbBrez, &QCheckBox::toggled, this, [this](bool b) { m_state->osvezitev.cbBrez = b; });
    osvezi();
}

SksRefreshForm::~SksRefreshForm() = default;

void SksRefreshForm::aboutToShow(QAction *)
{
    osvezi();
}

void SksRefreshForm::osvezi()
{
    const catalogues::SksRefreshPage &p = m_state->osvezitev;
    m_ui->edPotSKS->setText(m_window.run().pathField(PathField));
    m_ui->cbSKSsamoPreverjanje->setChecked(m_window.run().checkBox(CheckOnlyBox));
    m_ui->cbBrez->setChecked(p.cbBrez);
    m_ui->edStGlSKS->setText(p.edStGlSKS);
    m_ui->edInsGlSKS->setText(p.edInsGlSKS);
    m_ui->edUpdGlSKS->setText(p.edUpdGlSKS);
    m_ui->edErrGlSKS->setText(p.edErrGlSKS);
    m_ui->edStVrSKS->setText(p.edStVrSKS);
    m_ui->edInsVrSKS->setText(p.edInsVrSKS);
    m_ui->edUpdVrSKS->setText(p.edUpdVrSKS);
    m_ui->edErrVrSKS->setText(p.edErrVrSKS);
    m_ui->btOsveziSKS->setEnabled(p.btOsveziSKSEnabled);
    m_ui->btShraniSKS->setVisible(p.btShraniSKSVisible);
    m_ui->btShraniSKS->setEnabled(p.btShraniSKSEnabled);
}

void SksRefreshForm::btOsveziSKSClick()
{
    m_window.run().strani.checkBoxes.insert(CheckOnlyBox, m_ui->cbSKSsamoPreverjanje->isChecked());
    m_state->osvezitev.cbBrez = m_ui->cbBrez->isChecked();
    // Two rows, one per table, each holding that table's name and its four counter fields on the
    // page.
    refreshFromPage(m_window, m_ui->napredek, m_ui->btOsveziSKS, QStringLiteral("SKS"),
                    {{Headers, m_ui->edStGlSKS, m_ui->edInsGlSKS, m_ui->edUpdGlSKS, m_ui->edErrGlSKS},
                     {QStringLiteral("KG000SS0"), m_ui->edStVrSKS, m_ui->edInsVrSKS, m_ui->edUpdVrSKS, m_ui->edErrVrSKS}});
    osvezi();
    // Refreshes end on the start page.
    m_window.pokaziStran(m_window.ui()->TabNull);
}

void SksRefreshForm::btShraniSKSClick()
{
    // When saving fails the button stays as it was.
    if (!saveLastLogLines(m_window, this, QStringLiteral("SKS")))
        return;
    // After one successful save the button is disabled, and osvezi shows that.
    m_state->osvezitev.btShraniSKSEnabled = false;
    osvezi();
}

}  // namespace zvt::desktop
