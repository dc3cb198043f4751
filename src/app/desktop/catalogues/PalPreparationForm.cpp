/*
 * Edits the palettes' init text in a memo widget and hands it to the catalogue functions that save
 * it or run the preparation. The widget and the state's mePalInit are kept in step by hand:
 * takeMemo copies the widget into the state before each action, and osvezi copies the state back.
 * Showing the page reloads the state through mmPrPaleteClick, so unsaved edits in the widget are
 * replaced then.
 */
#include "desktop/catalogues/PalPreparationForm.h"

#include "desktop/catalogues/CataloguePages.h"
#include "desktop/groups/GrupeStrani.h"
#include "desktop/main/NapredekPrenosa.h"
#include "desktop/main/TfmZVT.h"
#include "core/ZvtRun.h"
#include "ui_PalPreparationForm.h"

#include "catalogues/Catalogues.h"

namespace zvt::desktop {

PalPreparationForm::PalPreparationForm(TfmZVT &window, std::shared_ptr<PalState> state, QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::PalPreparationForm>()), m_window(window), m_state(std::move(state))
{
    m_ui->setupUi(this);
    connect(m_ui->btPrPalShr, &QPushButton::clicked, this, &PalPreparationForm::btPrPalShrClick);
    connect(m_ui->btPrPal, &QPushButton::clicked, this, &PalPreparationForm::btPrPalClick);
    osvezi();
}

PalPreparationForm::~PalPreparationForm() = default;

void PalPreparationForm::aboutToShow(QAction *)
{
    mmPrPaleteClick();
}

void PalPreparationForm::mmPrPaleteClick()
{
    catalogues::mmPrPaleteClick(m_window.run(), m_state->priprava);
    osvezi();
}

void PalPreparationForm::btPrPalShrClick()
{
    // The state is taken from the widget first, so the save writes the text on screen.
    takeMemo();
    catalogues::btPrPalShrClick(m_window.run(), m_state->priprava);
}

void PalPreparationForm::btPrPalClick()
{
    takeMemo();
    // No counter callback is passed, the result is not used and the memo is not shown again after
    // the run.
    m_window.izvediPrenos(m_ui->napredek, m_ui->btPrPal,
                          [this] { return catalogues::pripraviPalete(m_window.run(), m_state->priprava); });
}

void PalPreparationForm::takeMemo()
{
    // The whole memo replaces the state's text, including lines not yet saved.
    m_state->priprava.mePalInit = memoLines(*m_ui->mePalInit);
}

void PalPreparationForm::osvezi()
{
    setMemoLines(*m_ui->mePalInit, m_state->priprava.mePalInit);
}

}  // namespace zvt::desktop
