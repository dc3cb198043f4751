/*
 * Runs a modal viewer that owns one TXBase table and a DbfModel over it: odpri closes whatever was
 * open, opens the file and only then builds the model and gives it to the grid. The navigator
 * buttons and shortcuts all go through pojdiNa, which clamps to existing records and refreshes the
 * "Zapis x od y" label. Because the model holds a reference to the table, each teardown
 * (reopening, done, the destructor) drops the model before closing the table. Edit errors reach
 * the user through RunUi as error dialogs.
 */
#include "desktop/viewers/TfmDBF.h"

#include "desktop/viewers/DbfModel.h"
#include "ui_TfmDBF.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QShortcut>

namespace zvt::desktop {

TfmDBF::TfmDBF(RunUi &ui, QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::TfmDBF>()), m_runUi(ui)
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("fmDBF"));
    // Centered on the primary screen's usable area; with no screen the position is left as it is.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    connect(m_ui->nbFirst, &QToolButton::clicked, this, [this] { pojdiNa(1); });
    connect(m_ui->nbLast, &QToolButton::clicked, this, [this] { pojdiNa(m_model ? m_model->rowCount() : 0); });
    // The current row is 0-based, so it equals the previous record's 1-based number; max keeps it
    // at record 1, also when no cell is current and the row is -1.
    connect(m_ui->nbPrior, &QToolButton::clicked, this,
            [this] { pojdiNa(std::max(1, m_ui->dbgDBF->currentIndex().row())); });
    // Row + 2 is the next record's 1-based number; past the last it is clamped in pojdiNa, and
    // with no current cell it gives record 1.
    connect(m_ui->nbNext, &QToolButton::clicked, this, [this] { pojdiNa(m_ui->dbgDBF->currentIndex().row() + 2); });
    connect(m_ui->nbDelete, &QToolButton::clicked, this, &TfmDBF::brisiClick);
    connect(m_ui->nbRefresh, &QToolButton::clicked, this, [this] {
        if (!m_model)
            return;
        // The row is taken before osvezi, because the model reset clears the grid's current index.
        const int vrstica = m_ui->dbgDBF->currentIndex().row();
        m_model->osvezi();
        pojdiNa(vrstica + 1);
    });
    // Ctrl+Home and Ctrl+End click the first and last buttons, so they take the same path.
    auto *prvi = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Home), this);
    connect(prvi, &QShortcut::activated, m_ui->nbFirst, &QToolButton::click);
    auto *zadnji = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_End), this);
    connect(zadnji, &QShortcut::activated, m_ui->nbLast, &QToolButton::click);
}

TfmDBF::~TfmDBF()
{
    // The model goes first since it refers to the table.
    m_model.reset();
    m_tabela.Close();
}

bool TfmDBF::odpri(const QString &pot, QString *napaka)
{
    m_model.reset();
    if (m_tabela.Active())
        m_tabela.Close();
    m_pot = pot;
    try {
        // encodeName gives the path in the file system's 8-bit encoding, which the engine takes.
        m_tabela.SetFilename(QFile::encodeName(pot).toStdString());
        m_tabela.Open();
        // A failed Open is turned into an exception so a single catch builds the message.
        if (!m_tabela.Active())
            throw std::runtime_error(m_tabela.LastErrorMessage());
        // An empty table has no record 1 to move to.
        if (m_tabela.RecordCount() > 0)
            m_tabela.GotoRecord(1);
    } catch (const std::exception &e) {
        if (napaka)
            *napaka = QStringLiteral("Datoteke ") + pot + QStringLiteral(" ni mogoče odpreti:\n")
                      + QString::fromLocal8Bit(e.what()).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        if (m_tabela.Active())
            m_tabela.Close();
        return false;
    }
    m_model = std::make_unique<DbfModel>(m_tabela);
    m_model->obNapaki = [this](const QString &s) { m_runUi.showMessage(s, DialogKind::Error); };
    m_ui->dbgDBF->setModel(m_model.get());
    m_ui->dbgDBF->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_ui->dbgDBF->resizeColumnsToContents();
    // Connected after setModel, which gives the grid a new selection model for this model.
    connect(m_ui->dbgDBF->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { posodobiOznako(); });
    connect(m_model.get(), &QAbstractItemModel::dataChanged, this, [this] { posodobiOznako(); });
    setWindowTitle(QStringLiteral("Pregled in popravljanje DBF-tabel - ") + QFileInfo(pot).fileName()
                   + (m_tabela.ReadOnly() ? QStringLiteral(" (samo za branje)") : QString()));
    pojdiNa(1);
    return true;
}

void TfmDBF::pojdiNa(long long zapis)
{
    if (!m_model || m_model->rowCount() == 0) {
        posodobiOznako();
        return;
    }
    // Clamps to existing records: 0 goes to record 1, and 500 in a table of 120 rows to row 119.
    // The column stays where the user was, but at least 1, so the cursor never lands on the
    // deletion mark.
    const int vrstica = int(std::clamp<long long>(zapis, 1, m_model->rowCount()) - 1);
    const int stolpec = std::max(1, m_ui->dbgDBF->currentIndex().column());
    const QModelIndex i = m_model->index(vrstica, std::min(stolpec, m_model->columnCount() - 1));
    m_ui->dbgDBF->setCurrentIndex(i);
    m_ui->dbgDBF->scrollTo(i);
    posodobiOznako();
}

void TfmDBF::posodobiOznako()
{
    if (!m_model) {
        m_ui->lZapis->clear();
        return;
    }
    const int vrstica = m_ui->dbgDBF->currentIndex().row();
    // With no current cell the row is -1 and the label reads "Zapis 0 od N".
    m_ui->lZapis->setText(QStringLiteral("Zapis %1 od %2").arg(vrstica + 1).arg(m_model->rowCount()));
}

void TfmDBF::brisiClick()
{
    if (!m_model)
        return;
    const QModelIndex i = m_ui->dbgDBF->currentIndex();
    if (!i.isValid())
        return;
    const QModelIndex oznaka = m_model->index(i.row(), 0);
    const bool brisan = m_model->data(oznaka, Qt::CheckStateRole).toInt() == Qt::Checked;
    // Toggles the mark through the model, which posts it at once and reports a failure.
    m_model->setData(oznaka, brisan ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

void TfmDBF::done(int r)
{
    // The table closes with the window, which gives the file free for other programs.
    m_ui->dbgDBF->setModel(nullptr);
    // The grid lets go of the model before it is destroyed, and the model goes before the table it
    // refers to closes.
    m_model.reset();
    if (m_tabela.Active())
        m_tabela.Close();
    QDialog::done(r);
}

void TfmDBF::pokazi(const QString &pot, RunUi &ui, QWidget *parent)
{
    // The dialog lives on the stack and is destroyed, closing its table, once exec returns.
    TfmDBF okno(ui, parent);
    QString napaka;
    if (!okno.odpri(pot, &napaka)) {
        ui.showMessage(napaka, DialogKind::Error);
        return;
    }
    okno.exec();
}

}  // namespace zvt::desktop
