/*
 * Runs the palettes' refresh and shows the counters of its three stages and the messages memo. The
 * counters are not kept in PalState: each press clears them and the run fills them through the
 * counter callback. The memo is cleared before the run and refilled afterwards from the state's
 * meDyn by osvezi.
 */
#include "desktop/catalogues/PalRefreshForm.h"

#include "desktop/catalogues/CataloguePages.h"
#include "desktop/groups/GrupeStrani.h"
#include "desktop/main/NapredekPrenosa.h"
#include "desktop/main/TfmZVT.h"
#include "core/ZvtRun.h"
#include "ui_PalRefreshForm.h"

#include "catalogues/Catalogues.h"

namespace zvt::desktop {

PalRefreshForm::PalRefreshForm(TfmZVT &window, std::shared_ptr<PalState> state, QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::PalRefreshForm>()), m_window(window), m_state(std::move(state))
{
    m_ui->setupUi(this);
    connect(m_ui->btOsvPAL, &QPushButton::clicked, this, &PalRefreshForm::btOsvPALClick);
    osvezi();
}

PalRefreshForm::~PalRefreshForm() = default;

void PalRefreshForm::aboutToShow(QAction *)
{
    osvezi();
}

void PalRefreshForm::osvezi()
{
    setMemoLines(*m_ui->meDyn, m_state->osvezitev.meDyn);
}

void PalRefreshForm::btOsvPALClick()
{
    // One stage's four counter fields, so the callback can choose a row and then a field.
    struct Row {
        QLineEdit *read, *ins, *upd, *err;
    };
    const Row pal{m_ui->edPalVseh, m_ui->edPalN, m_ui->edPalPopr, m_ui->edPalNap};
    const Row links{m_ui->ed116Vseh, m_ui->ed116N, m_ui->ed116Popr, m_ui->ed116Nap};
    const Row services{m_ui->ed011Vseh, m_ui->ed011N, m_ui->ed011Popr, m_ui->ed011Nap};
    // Every field is cleared before the run so a stage that reports nothing shows empty rather
    // than the previous run's figures.
    for (const Row &r : {pal, links, services})
        for (QLineEdit *e : {r.read, r.ins, r.upd, r.err})
            e->clear();
    m_ui->meDyn->clear();
    runFromPage(m_window, m_ui->napredek, m_ui->btOsvPAL, transfer::Direction::Refresh, QStringLiteral("PALETE"),
                [&](const QString &table, transfer::Counter role, qint64 v) {
                    // Stages are matched against the catalogue constants. Unlike refreshFromPage,
                    // an unknown stage is ignored and never falls back to a row.
                    const Row *r = table == catalogues::PalStage      ? &pal
                                   : table == catalogues::LinkStage    ? &links
                                   : table == catalogues::ServiceStage ? &services
                                                                       : nullptr;
                    if (!r)
                        return;
                    // The changed counters are never filled: nothing is ever updated.
                    QLineEdit *e = role == transfer::Counter::Read    ? r->read
                                   : role == transfer::Counter::New    ? r->ins
                                   : role == transfer::Counter::Errors ? r->err
                                                                       : nullptr;
                    // Prepared and Changed counters give no field and are dropped.
                    if (e)
                        e->setText(QString::number(v));
                });
    // Shows the messages the run left in the state's meDyn.
    osvezi();
}

}  // namespace zvt::desktop
