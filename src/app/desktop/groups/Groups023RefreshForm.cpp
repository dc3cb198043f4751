/*
 * Shows the twelve counters of the 023 refresh, four for each of three tables, and the button that
 * starts it. A click first clears all twelve boxes. It then starts the "GRUPE023" refresh through
 * runFromPage, passing the page's progress display, the button and a callback. The callback routes
 * each reported count to the box of its table and counter kind. Counts for any other table or kind
 * are dropped.
 */
#include "desktop/groups/Groups023RefreshForm.h"

#include "desktop/catalogues/CataloguePages.h"
#include "desktop/main/NapredekPrenosa.h"
#include "desktop/main/TfmZVT.h"
#include "ui_Groups023RefreshForm.h"

#include "transfer/TransferProgress.h"

namespace zvt::desktop {

Groups023RefreshForm::Groups023RefreshForm(TfmZVT &window, QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::Groups023RefreshForm>()), m_window(window)
{
    m_ui->setupUi(this);
    connect(m_ui->btOsvezi023, &QPushButton::clicked, this, &Groups023RefreshForm::btOsvezi023Click);
}

Groups023RefreshForm::~Groups023RefreshForm() = default;

void Groups023RefreshForm::btOsvezi023Click()
{
    // Ties one table name, as the refresh reports it, to its four boxes in the order read, new,
    // changed, errors.
    struct Row {
        const char *table;
        QLineEdit *read, *fresh, *changed, *errors;
    };
    // Table names must match the reported names exactly. A table reported under any other name
    // shows nowhere.
    const Row rows[] = {{"KA023GRP", m_ui->ed023Vseh, m_ui->ed023Novih, m_ui->ed023Popr, m_ui->ed023Nap},
                        {"PO011HC0", m_ui->edPo011Vseh, m_ui->edPo011Novih, m_ui->edPo011Popr, m_ui->edPo011Nap},
                        {"PO023GRP", m_ui->edPo023Vseh, m_ui->edPo023Novih, m_ui->edPo023Popr, m_ui->edPo023Nap}};
    // Boxes of a table the refresh never reports then stay empty instead of keeping the previous
    // run's figures.
    for (const Row &r : rows)
        for (QLineEdit *e : {r.read, r.fresh, r.changed, r.errors})
            e->clear();
    // The refresh initialises the log parameters itself, as this button did first.
    runFromPage(m_window, m_ui->napredek, m_ui->btOsvezi023, transfer::Direction::Refresh, QStringLiteral("GRUPE023"),
                [&](const QString &table, transfer::Counter role, qint64 v) {
                    // `rows` is a local array captured by reference, so the callback may only be
                    // called while this method is still running.
                    for (const Row &r : rows) {
                        if (table != QLatin1String(r.table))
                            continue;
                        // For example, Changed for "PO011HC0" lands in edPo011Popr. Any counter
                        // kind outside these four gives nullptr and is ignored.
                        QLineEdit *e = role == transfer::Counter::Read      ? r.read
                                       : role == transfer::Counter::New     ? r.fresh
                                       : role == transfer::Counter::Changed ? r.changed
                                       : role == transfer::Counter::Errors  ? r.errors
                                                                            : nullptr;
                        if (e)
                            e->setText(QString::number(v));
                    }
                });
}

}  // namespace zvt::desktop
