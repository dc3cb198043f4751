/*
 * Builds the counter grid of the groups refresh at run time. It has a caption column, then four
 * read-only, right-aligned boxes per table under the headings vseh, novih, popr, napak. The boxes
 * are kept in a hash keyed by table name. A click clears every box and starts the "GRUPE" refresh
 * through runFromPage. Its callback finds the reported table in the hash and writes the count into
 * the slot of its counter kind. Each box is also given an object name, so box() can find it by
 * that name.
 */
#include "desktop/groups/GroupsRefreshForm.h"

#include "desktop/catalogues/CataloguePages.h"
#include "desktop/main/NapredekPrenosa.h"
#include "desktop/main/TfmZVT.h"
#include "ui_GroupsRefreshForm.h"

#include "groups/Groups.h"
#include "transfer/TransferProgress.h"

#include <QLabel>
#include <QLineEdit>

namespace zvt::desktop {

namespace {

// One grid row: the caption shown in column 0, the table name the refresh reports, and the prefix
// of the four boxes' object names.
struct CounterRow {
    const char *caption;
    const char *table;
    const char *prefix;  // the boxes are prefix + "Vseh", "Novih", "Popr", "Nap"
};

// The order here is the order of grid rows from row 1 down. For example, the third entry makes row
// 3, whose boxes ed061Vseh to ed061Nap are keyed by "PO061GRP". All ten table names are distinct,
// so no row shadows another in the hash.
constexpr CounterRow Rows[] = {
    {"GRUPE", "KA061GRP", "edGrupe"},  {"AKTIVNOSTI", "KA060AK0", "edAkt"}, {"PO061GRP", "PO061GRP", "ed061"},
    {"PO061SPG", "PO061SPG", "ed061S"}, {"HC-ji", "KA055HC0", "ed055K"},     {"PO065HC0", "PO065HC0", "ed065"},
    {"PO055SHC", "PO055SHC", "ed055S"}, {"KA062NHC", "KA062NHC", "ed062"},   {"KA055LAB", "KA055LAB", "edLab"},
    {"KA062NHH", "KA062NHH", "edNhh"},
};
// Suffixes in counter order read, new, changed, errors. Index i is both array slot i and grid
// column i + 1.
constexpr const char *Columns[] = {"Vseh", "Novih", "Popr", "Nap"};

}  // namespace

GroupsRefreshForm::GroupsRefreshForm(TfmZVT &window, std::shared_ptr<GrupeState> state, QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::GroupsRefreshForm>()), m_window(window), m_state(std::move(state))
{
    m_ui->setupUi(this);
    // Column 0 holds the captions, so the headings start at column 1. Row 0 holds the headings, so
    // the tables start at row 1.
    int c = 1;
    for (const char *h : {"vseh", "novih", "popr", "napak"})
        m_ui->glStevci->addWidget(new QLabel(QLatin1String(h), this), 0, c++);
    int r = 1;
    for (const CounterRow &row : Rows) {
        m_ui->glStevci->addWidget(new QLabel(QLatin1String(row.caption), this), r, 0);
        std::array<QLineEdit *, 4> boxes{};
        for (int i = 0; i < 4; ++i) {
            auto *e = new QLineEdit(this);
            // For example, "edGrupe" + "Vseh" gives "edGrupeVseh", the name box() looks for.
            e->setObjectName(QLatin1String(row.prefix) + QLatin1String(Columns[i]));
            e->setReadOnly(true);
            e->setAlignment(Qt::AlignRight);
            m_ui->glStevci->addWidget(e, r, i + 1);
            boxes[size_t(i)] = e;
        }
        // The boxes are children of this widget, which deletes them. The hash only holds plain
        // pointers to them. A second insert of the same table would replace the earlier boxes.
        m_boxes.insert(QLatin1String(row.table), boxes);
        ++r;
    }
    connect(m_ui->btOsveziGrupe, &QPushButton::clicked, this, &GroupsRefreshForm::btOsveziGrupeClick);
}

GroupsRefreshForm::~GroupsRefreshForm() = default;

void GroupsRefreshForm::aboutToShow(QAction *) {}

QLineEdit *GroupsRefreshForm::box(const QString &name) const
{
    // findChild searches all descendants, not only direct children. It returns nullptr when no
    // QLineEdit has that name.
    return findChild<QLineEdit *>(name);
}

void GroupsRefreshForm::btOsveziGrupeClick()
{
    // std::as_const keeps the range loop from detaching the implicitly shared hash.
    for (const auto &boxes : std::as_const(m_boxes))
        for (QLineEdit *e : boxes)
            e->clear();
    // The registered transfer runs the log-parameter initialisation before the refresh.
    runFromPage(m_window, m_ui->napredek, m_ui->btOsveziGrupe, transfer::Direction::Refresh, QStringLiteral("GRUPE"),
                [this](const QString &table, transfer::Counter role, qint64 v) {
                    // Tables that are not in Rows have no boxes, and their counts are ignored.
                    const auto it = m_boxes.constFind(table);
                    if (it == m_boxes.constEnd())
                        return;
                    // The index follows the Columns order. Any other counter kind gives -1 and is
                    // dropped.
                    const int i = role == transfer::Counter::Read      ? 0
                                  : role == transfer::Counter::New     ? 1
                                  : role == transfer::Counter::Changed ? 2
                                  : role == transfer::Counter::Errors  ? 3
                                                                       : -1;
                    if (i >= 0)
                        (*it)[size_t(i)]->setText(QString::number(v));
                });
}

}  // namespace zvt::desktop
