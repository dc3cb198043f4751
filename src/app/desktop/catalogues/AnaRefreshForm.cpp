/*
 * Shows the analyses' refresh page and starts the ANALIZEHC refresh from it. The check box does
 * not live in AnaState: it is stored in the run's checkBoxes under one key, where transfers read
 * it through checkBox. That lets a command set it too, which is why osvezi reads it back from the
 * run. The button hands two tables, each with its four counter fields, to refreshFromPage, then
 * redraws and returns to the start page.
 */
#include "desktop/catalogues/AnaRefreshForm.h"

#include "desktop/catalogues/CataloguePages.h"
#include "desktop/main/NapredekPrenosa.h"
#include "desktop/main/TfmZVT.h"
#include "core/ZvtRun.h"
#include "ui_AnaRefreshForm.h"
#include "ui_TfmZVT.h"

#include "catalogues/Catalogues.h"

namespace zvt::desktop {

namespace {
// Key of the check-only box in run().strani.checkBoxes; the form writes it and osvezi reads it, so
// both sides use this one name.
const QString CheckOnlyBox = QStringLiteral("cbAHCTest");
}  // namespace

AnaRefreshForm::AnaRefreshForm(TfmZVT &window, std::shared_ptr<AnaState> state, QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::AnaRefreshForm>()), m_window(window), m_state(std::move(state))
{
    m_ui->setupUi(this);
    connect(m_ui->btAHCOsvezi, &QPushButton::clicked, this, &AnaRefreshForm::btAHCOsveziClick);
    connect(m_ui->btAHCPrekini, &QPushButton::clicked, &m_window, &TfmZVT::prekini);
    connect(m_ui->cbAHCTest, &QCheckBox::toggled, this, [this](bool b) { m_window.run().strani.checkBoxes.insert(CheckOnlyBox, b); });
    osvezi();
}

AnaRefreshForm::~AnaRefreshForm() = default;

void AnaRefreshForm::aboutToShow(QAction *)
{
    osvezi();
}

void AnaRefreshForm::osvezi()
{
    const catalogues::AnaRefreshPage &p = m_state->osvezitev;
    // Read from the run, not from AnaState, so a value set by a command since the last showing
    // appears here.
    m_ui->cbAHCTest->setChecked(m_window.run().checkBox(CheckOnlyBox));
    m_ui->ed908Vseh->setText(p.ed908Vseh);
    m_ui->ed908Novih->setText(p.ed908Novih);
    m_ui->ed908Popr->setText(p.ed908Popr);
    m_ui->ed908Nap->setText(p.ed908Nap);
    m_ui->edXMLVseh->setText(p.edXMLVseh);
    m_ui->edXMLNovih->setText(p.edXMLNovih);
    m_ui->edXMLPopr->setText(p.edXMLPopr);
    m_ui->edXMLNap->setText(p.edXMLNap);
    m_ui->btAHCOsvezi->setEnabled(p.btAHCOsveziEnabled);
}

void AnaRefreshForm::btAHCOsveziClick()
{
    // Written once more before the run, because the refresh reads the run's box and not the
    // widget.
    m_window.run().strani.checkBoxes.insert(CheckOnlyBox, m_ui->cbAHCTest->isChecked());
    // The log-parameter initialisation runs in the refresh itself, for the button and for
    // commands alike.
    refreshFromPage(m_window, m_ui->napredek, m_ui->btAHCOsvezi, QStringLiteral("ANALIZEHC"),
                    {{QStringLiteral("PR908CXR"), m_ui->ed908Vseh, m_ui->ed908Novih, m_ui->ed908Popr, m_ui->ed908Nap},
                     {QStringLiteral("I_XML_X03"), m_ui->edXMLVseh, m_ui->edXMLNovih, m_ui->edXMLPopr, m_ui->edXMLNap}});
    osvezi();
    // Refreshes end on the start page.
    m_window.pokaziStran(m_window.ui()->TabNull);
}

}  // namespace zvt::desktop
