/*
 * Binds the codebooks' preparation page to the SksState it shares with the rest of the run. The
 * constructor wires the controls and shows the state. aboutToShow and each run redraw the page
 * through osvezi, and user edits flow back into m_state->priprava.
 */
#include "desktop/catalogues/SksPreparationForm.h"

#include "desktop/catalogues/CataloguePages.h"
#include "desktop/main/NapredekPrenosa.h"
#include "desktop/main/TfmZVT.h"
#include "ui_SksPreparationForm.h"

#include "catalogues/Catalogues.h"

namespace zvt::desktop {

namespace {
// Table name that sends a Prepared count to edGlav; a count for any other table goes to edVred.
const QString Headers = QStringLiteral("KA000HED");
}

SksPreparationForm::SksPreparationForm(TfmZVT &window, std::shared_ptr<SksState> state, QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::SksPreparationForm>()), m_window(window), m_state(std::move(state))
{
    m_ui->setupUi(this);
    connect(m_ui->btPripravaSKS, &QPushButton::clicked, this, &SksPreparationForm::btPripravaSKSClick);
    // textEdited fires only when the user types, so osvezi's setText does not echo back into the
    // state.
    connect(m_ui->edFilterSKS, &QLineEdit::textEdited, this, [this](const QString &t) { m_state->priprava.edFilterSKS = t; });
    osvezi();
}

SksPreparationForm::~SksPreparationForm() = default;

void SksPreparationForm::aboutToShow(QAction *)
{
    osvezi();
}

void SksPreparationForm::osvezi()
{
    const catalogues::SksPreparationPage &p = m_state->priprava;
    m_ui->edFilterSKS->setText(p.edFilterSKS);
    m_ui->edGlav->setText(p.edGlav);
    m_ui->edVred->setText(p.edVred);
    m_ui->btPripravaSKS->setEnabled(p.btPripravaSKSEnabled);
}

void SksPreparationForm::btPripravaSKSClick()
{
    m_state->priprava.edFilterSKS = m_ui->edFilterSKS->text();
    // The two counters are cleared so that the run shows only its own counts.
    m_ui->edGlav->clear();
    m_ui->edVred->clear();
    runFromPage(m_window, m_ui->napredek, m_ui->btPripravaSKS, transfer::Direction::Prepare, QStringLiteral("SKS"),
                [this](const QString &table, transfer::Counter role, qint64 v) {
                    if (role != transfer::Counter::Prepared)
                        return;
                    (table == Headers ? m_ui->edGlav : m_ui->edVred)->setText(QString::number(v));
                    m_ui->napredek->nastavi(v, -1);
                });
    // Replaces the live counts and the button's state with what the preparation left in
    // m_state->priprava.
    osvezi();
}

}  // namespace zvt::desktop
