/*
 * Shows the print forms' preparation state from the shared ObrState and runs the "OBR" preparation
 * from it. Filter and update edits write through to the state at once. osvezi copies the whole
 * state back into the widgets and is called after construction, before showing and after each run,
 * so state changed elsewhere appears. During a run, each Prepared counter fills the field of its
 * table. The save button writes the last log lines and then disables itself through the state.
 */
#include "desktop/catalogues/ObrPreparationForm.h"

#include "desktop/catalogues/CataloguePages.h"
#include "desktop/main/NapredekPrenosa.h"
#include "desktop/main/TfmZVT.h"
#include "ui_ObrPreparationForm.h"

#include "catalogues/Catalogues.h"

namespace zvt::desktop {

ObrPreparationForm::ObrPreparationForm(TfmZVT &window, std::shared_ptr<ObrState> state, QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::ObrPreparationForm>()), m_window(window), m_state(std::move(state))
{
    m_ui->setupUi(this);
    connect(m_ui->btPripraviObr, &QPushButton::clicked, this, &ObrPreparationForm::btPripraviObrClick);
    connect(m_ui->btShraniObr, &QPushButton::clicked, this, &ObrPreparationForm::btShraniObrClick);
    // textEdited fires only on user edits, not on osvezi's setText, so redisplaying never writes
    // back into the state.
    connect(m_ui->edFilterObr, &QLineEdit::textEdited, this, [this](const QString &t) { m_state->priprava.edFilterObr = t; });
    // toggled also fires when osvezi calls setChecked, but it then writes back the value just read
    // from the state.
    connect(m_ui->cbUpdate, &QCheckBox::toggled, this, [this](bool b) { m_state->priprava.cbUpdate = b; });
    osvezi();
}

ObrPreparationForm::~ObrPreparationForm() = default;

void ObrPreparationForm::aboutToShow(QAction *)
{
    osvezi();
}

void ObrPreparationForm::osvezi()
{
    const catalogues::ObrPreparationPage &p = m_state->priprava;
    m_ui->edFilterObr->setText(p.edFilterObr);
    m_ui->cbUpdate->setChecked(p.cbUpdate);
    m_ui->ed900PrObr->setText(p.ed900PrObr);
    m_ui->ed901PrObr->setText(p.ed901PrObr);
    m_ui->ed902PrObr->setText(p.ed902PrObr);
    m_ui->btPripraviObr->setEnabled(p.btPripraviObrEnabled);
    m_ui->btShraniObr->setVisible(p.btShraniObrVisible);
    m_ui->btShraniObr->setEnabled(p.btShraniObrEnabled);
}

void ObrPreparationForm::btPripraviObrClick()
{
    // The widget values are copied into the shared state before the run, because the transfer is
    // given only the direction and the item, not the form.
    m_state->priprava.edFilterObr = m_ui->edFilterObr->text();
    m_state->priprava.cbUpdate = m_ui->cbUpdate->isChecked();
    for (QLineEdit *e : {m_ui->ed900PrObr, m_ui->ed901PrObr, m_ui->ed902PrObr})
        e->clear();
    runFromPage(m_window, m_ui->napredek, m_ui->btPripraviObr, transfer::Direction::Prepare, QStringLiteral("OBR"),
                [this](const QString &table, transfer::Counter role, qint64 v) {
                    if (role != transfer::Counter::Prepared)
                        return;
                    // Any table other than the first two names lands in the 902 field.
                    QLineEdit *e = table == QLatin1String("KA900REP")   ? m_ui->ed900PrObr
                                   : table == QLatin1String("KA901RAT") ? m_ui->ed901PrObr
                                                                        : m_ui->ed902PrObr;
                    e->setText(QString::number(v));
                    // Only the KA900REP count drives the progress bar, passed with -1 as the
                    // second argument.
                    if (e == m_ui->ed900PrObr)
                        m_ui->napredek->nastavi(v, -1);
                });
    osvezi();
}

void ObrPreparationForm::btShraniObrClick()
{
    // A cancelled or failed save leaves the button enabled so the user can try again. Only success
    // disables it.
    if (!saveLastLogLines(m_window, this, QStringLiteral("OBR")))
        return;
    m_state->priprava.btShraniObrEnabled = false;
    osvezi();
}

}  // namespace zvt::desktop
