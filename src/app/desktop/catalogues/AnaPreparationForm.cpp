/*
 * Runs the analyses' preparation from its page and keeps what the page shows in the shared
 * AnaState rather than in the widgets. User edits are written into the state as they happen, the
 * button copies them once more and hands the state to catalogues::pripraviAnalize through
 * runOnPage, and the counters it reports fill the two result fields. osvezi redraws every widget
 * from the state after construction, on each showing and after each action, so a value that exists
 * only in a widget is lost at the next redraw.
 */
#include "desktop/catalogues/AnaPreparationForm.h"

#include "desktop/catalogues/CataloguePages.h"
#include "desktop/main/NapredekPrenosa.h"
#include "desktop/main/TfmZVT.h"
#include "ui_AnaPreparationForm.h"

#include "catalogues/Catalogues.h"

namespace zvt::desktop {

AnaPreparationForm::AnaPreparationForm(TfmZVT &window, std::shared_ptr<AnaState> state, QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::AnaPreparationForm>()), m_window(window), m_state(std::move(state))
{
    m_ui->setupUi(this);
    connect(m_ui->btAHCPriprava, &QPushButton::clicked, this, &AnaPreparationForm::btAHCPripravaClick);
    connect(m_ui->btShrani, &QPushButton::clicked, this, &AnaPreparationForm::btShraniClick);
    // textEdited fires only on the user's typing, so the setText calls in osvezi do not write back
    // into the state.
    connect(m_ui->edAHCFilter, &QLineEdit::textEdited, this, [this](const QString &t) { m_state->priprava.edAHCFilter = t; });
    connect(m_ui->cbAHCUpdate, &QCheckBox::toggled, this, [this](bool b) { m_state->priprava.cbAHCUpdate = b; });
    osvezi();
}

AnaPreparationForm::~AnaPreparationForm() = default;

void AnaPreparationForm::aboutToShow(QAction *)
{
    osvezi();
}

void AnaPreparationForm::osvezi()
{
    const catalogues::AnaPreparationPage &p = m_state->priprava;
    m_ui->edAHCFilter->setText(p.edAHCFilter);
    m_ui->cbAHCUpdate->setChecked(p.cbAHCUpdate);
    m_ui->edAHC908->setText(p.edAHC908);
    m_ui->edAHCXML->setText(p.edAHCXML);
    m_ui->btAHCPriprava->setEnabled(p.btAHCPripravaEnabled);
    m_ui->btShrani->setVisible(p.btShraniVisible);
    m_ui->btShrani->setEnabled(p.btShraniEnabled);
}

void AnaPreparationForm::btAHCPripravaClick()
{
    m_state->priprava.edAHCFilter = m_ui->edAHCFilter->text();
    m_state->priprava.cbAHCUpdate = m_ui->cbAHCUpdate->isChecked();
    // The result fields are emptied first, so a table that reports no Prepared count stays blank
    // instead of showing the previous run's number.
    m_ui->edAHC908->clear();
    m_ui->edAHCXML->clear();
    // No command prepares the analyses (PREPARE ANALIZEHC names a general table): the page
    // runs the family's preparation itself.
    const std::shared_ptr<AnaState> state = m_state;
    runOnPage(m_window, m_ui->napredek, m_ui->btAHCPriprava, transfer::Direction::Prepare,
              [state](transfer::TransferContext &ctx) { return catalogues::pripraviAnalize(ctx, state->priprava); },
              [this](const QString &table, transfer::Counter role, qint64 v) {
                  // Only Prepared counts are shown: PR908CXR goes to edAHC908 and also moves the
                  // progress bar, any other table goes to edAHCXML. For example, I_XML_X03
                  // reporting 120 sets edAHCXML to "120" and leaves the bar alone.
                  if (role != transfer::Counter::Prepared)
                      return;
                  const bool definitions = table == QLatin1String("PR908CXR");
                  (definitions ? m_ui->edAHC908 : m_ui->edAHCXML)->setText(QString::number(v));
                  if (definitions)
                      m_ui->napredek->nastavi(v, -1);
              });
    osvezi();
}

void AnaPreparationForm::btShraniClick()
{
    // The print forms' save: the same proposed name, as both families write one result file.
    if (!saveLastLogLines(m_window, this, QStringLiteral("OBR")))
        return;
    // Only a save that succeeded disables the button; a cancelled or failed save returns above and
    // leaves it enabled.
    m_state->priprava.btShraniEnabled = false;
    osvezi();
}

}  // namespace zvt::desktop
