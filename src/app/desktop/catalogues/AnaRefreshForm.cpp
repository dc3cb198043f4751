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
    m_window.run().strani.checkBoxes.insert(CheckOnlyBox, m_ui->cbAHCTest->isChecked());
    struct Row {
        QLineEdit *read, *ins, *upd, *err;
    };
    const Row definitions{m_ui->ed908Vseh, m_ui->ed908Novih, m_ui->ed908Popr, m_ui->ed908Nap};
    const Row xml{m_ui->edXMLVseh, m_ui->edXMLNovih, m_ui->edXMLPopr, m_ui->edXMLNap};
    for (const Row &r : {definitions, xml})
        for (QLineEdit *e : {r.read, r.ins, r.upd, r.err})
            e->clear();
    // The log-parameter initialisation runs in the refresh itself, for the button and for
    // commands alike.
    runFromPage(m_window, m_ui->napredek, m_ui->btAHCOsvezi, transfer::Direction::Refresh, QStringLiteral("ANALIZEHC"),
                [&](const QString &table, transfer::Counter role, qint64 v) {
                    const Row &r = table == QLatin1String("PR908CXR") ? definitions : xml;
                    QLineEdit *e = role == transfer::Counter::Read      ? r.read
                                   : role == transfer::Counter::New     ? r.ins
                                   : role == transfer::Counter::Changed ? r.upd
                                   : role == transfer::Counter::Errors  ? r.err
                                                                        : nullptr;
                    if (e)
                        e->setText(QString::number(v));
                });
    osvezi();
    // Refreshes end on the start page.
    m_window.pokaziStran(m_window.ui()->TabNull);
}

}  // namespace zvt::desktop
