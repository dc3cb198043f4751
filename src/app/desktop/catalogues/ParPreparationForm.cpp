/*
 * Shows the parameters' preparation state from the shared ParState and runs the "PARAM"
 * preparation from it. The two filters and the defaults box write through to the state as they are
 * edited. osvezi copies the state back into the widgets after construction, before showing and
 * after each run. During a run, Prepared counters for three tables fill their fields. The save
 * button writes the last log lines and then disables itself through the state.
 */
#include "desktop/catalogues/ParPreparationForm.h"

#include "desktop/catalogues/CataloguePages.h"
#include "desktop/main/NapredekPrenosa.h"
#include "desktop/main/TfmZVT.h"
#include "ui_ParPreparationForm.h"

#include "catalogues/Catalogues.h"

namespace zvt::desktop {

ParPreparationForm::ParPreparationForm(TfmZVT &window, std::shared_ptr<ParState> state, QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::ParPreparationForm>()), m_window(window), m_state(std::move(state))
{
    m_ui->setupUi(this);
    connect(m_ui->btPripravaPar, &QPushButton::clicked, this, &ParPreparationForm::btPripravaParClick);
    connect(m_ui->btShraniPar, &QPushButton::clicked, this, &ParPreparationForm::btShraniParClick);
    // textEdited fires only on user edits, so osvezi's setText never writes back into the state.
    connect(m_ui->edFilterPar, &QLineEdit::textEdited, this, [this](const QString &t) { m_state->priprava.edFilterPar = t; });
    connect(m_ui->edFIlter107, &QLineEdit::textEdited, this, [this](const QString &t) { m_state->priprava.edFIlter107 = t; });
    // setChecked in osvezi emits toggled, which writes back the value just read.
    connect(m_ui->cbSamoDef, &QCheckBox::toggled, this, [this](bool b) { m_state->priprava.cbSamoDef = b; });
    osvezi();
}

ParPreparationForm::~ParPreparationForm() = default;

void ParPreparationForm::aboutToShow(QAction *)
{
    osvezi();
}

void ParPreparationForm::osvezi()
{
    const catalogues::ParPreparationPage &p = m_state->priprava;
    m_ui->edFilterPar->setText(p.edFilterPar);
    m_ui->edFIlter107->setText(p.edFIlter107);
    m_ui->cbSamoDef->setChecked(p.cbSamoDef);
    m_ui->ed007PrPar->setText(p.ed007PrPar);
    m_ui->ed107PrPar->setText(p.ed107PrPar);
    m_ui->ed207PrPar->setText(p.ed207PrPar);
    m_ui->btPripravaPar->setEnabled(p.btPripravaParEnabled);
    m_ui->btShraniPar->setVisible(p.btShraniParVisible);
    m_ui->btShraniPar->setEnabled(p.btShraniParEnabled);
}

void ParPreparationForm::btPripravaParClick()
{
    // This preparation leaves its button enabled while it runs; a second press waits for the
    // first run instead of emptying its counters.
    if (m_window.prenosTece())
        return;
    // The widget values are copied into the state before the run, since the transfer is given only
    // the direction and the item.
    m_state->priprava.edFilterPar = m_ui->edFilterPar->text();
    m_state->priprava.edFIlter107 = m_ui->edFIlter107->text();
    m_state->priprava.cbSamoDef = m_ui->cbSamoDef->isChecked();
    for (QLineEdit *e : {m_ui->ed007PrPar, m_ui->ed107PrPar, m_ui->ed207PrPar})
        e->clear();
    // No start button is passed, so the window does not disable this button during the run; the
    // check on a running transfer above stands in for that.
    runFromPage(m_window, m_ui->napredek, nullptr, transfer::Direction::Prepare, QStringLiteral("PARAM"),
                [this](const QString &table, transfer::Counter role, qint64 v) {
                    if (role != transfer::Counter::Prepared)
                        return;
                    // Any table other than KA007PAR and PR107PAR lands in the 207 field.
                    QLineEdit *e = table == QLatin1String("KA007PAR")   ? m_ui->ed007PrPar
                                   : table == QLatin1String("PR107PAR") ? m_ui->ed107PrPar
                                                                        : m_ui->ed207PrPar;
                    e->setText(QString::number(v));
                    // Only the KA007PAR count drives the progress bar, passed with -1 as the
                    // second argument.
                    if (e == m_ui->ed007PrPar)
                        m_ui->napredek->nastavi(v, -1);
                });
    osvezi();
}

void ParPreparationForm::btShraniParClick()
{
    // A cancelled or failed save keeps the button enabled for another try. Only success disables
    // it.
    if (!saveLastLogLines(m_window, this, QStringLiteral("PARAM")))
        return;
    m_state->priprava.btShraniParEnabled = false;
    osvezi();
}

}  // namespace zvt::desktop
