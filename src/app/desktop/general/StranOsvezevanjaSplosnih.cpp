/*
 * Binds the general tables' refresh page to the SplosniPrenos the registered transfers share, and
 * to the run's check box stored under GeneralCheckOnlyBox. osvezi redraws everything from
 * m_prenos->strani and m_prenos->stevci. Ticks flow back through vzemiPolja, and the box flows
 * back through the run's checkBoxes. The refresh button runs the transfer, shows its counters
 * live, redraws and returns to the start page.
 */
#include "desktop/general/StranOsvezevanjaSplosnih.h"

#include "desktop/main/NapredekPrenosa.h"
#include "desktop/main/TfmZVT.h"
#include "core/ZvtRun.h"
#include "ui_StranOsvezevanjaSplosnih.h"
#include "ui_TfmZVT.h"

#include "general/SplosneTabele.h"
#include "transfer/TransferProgress.h"

#include <QFileDialog>
#include <QHash>

namespace zvt::desktop {

StranOsvezevanjaSplosnih::StranOsvezevanjaSplosnih(TfmZVT &okno, std::shared_ptr<SplosniPrenos> prenos, QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::StranOsvezevanjaSplosnih>()), m_okno(okno), m_prenos(std::move(prenos))
{
    m_ui->setupUi(this);
    connect(m_ui->sbOsvGetStr, &QToolButton::clicked, this, &StranOsvezevanjaSplosnih::sbOsvGetStrClick);
    connect(m_ui->btOsvezi, &QPushButton::clicked, this, &StranOsvezevanjaSplosnih::btOsSplosnoClick);
    connect(m_ui->btPrekini, &QPushButton::clicked, &m_okno, &TfmZVT::prekini);
    connect(m_ui->cbSamoPreverjanje, &QCheckBox::toggled, this,
            [this](bool b) { m_okno.run().strani.checkBoxes.insert(GeneralCheckOnlyBox, b); });
    // Each tick is copied into the state at once, not only when the refresh starts.
    connect(m_ui->cbUpdateFields, &QListWidget::itemChanged, this, [this] { vzemiPolja(); });
    osvezi();
}

StranOsvezevanjaSplosnih::~StranOsvezevanjaSplosnih() = default;

void StranOsvezevanjaSplosnih::aboutToShow(QAction *)
{
    osvezi();
}

void StranOsvezevanjaSplosnih::osvezi()
{
    const SplosneStrani &s = m_prenos->strani;
    m_ui->edStr->setText(s.edStrOsvezitev);
    m_ui->gbTabela->setTitle(s.gbOsvezitev);
    m_ui->edKljuc->setText(s.edKljucOsv);
    m_ui->edAuto->setText(s.edAutoOsv);
    m_ui->cbSamoPreverjanje->setChecked(m_okno.run().checkBox(GeneralCheckOnlyBox));
    m_ui->btOsvezi->setEnabled(s.btOsSplosnoEnabled);
    {
        // Without the blocker, setFlags and setCheckState on each new item would fire itemChanged
        // and run vzemiPolja while the list is half rebuilt.
        const QSignalBlocker b(m_ui->cbUpdateFields);
        m_ui->cbUpdateFields->clear();
        for (const PoljeZaPopravek &p : s.cbUpdateFields) {
            auto *i = new QListWidgetItem(p.ime, m_ui->cbUpdateFields);
            i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
            i->setCheckState(p.izbrano ? Qt::Checked : Qt::Unchecked);
        }
    }
    const StevciOsvezitve &c = m_prenos->stevci;
    m_ui->edVseh->setText(c.vseh);
    m_ui->edNovih->setText(c.novih);
    m_ui->edRazlicnih->setText(c.razlicnih);
    m_ui->edDodanih->setText(c.dodanih);
    m_ui->edPopravljenih->setText(c.popravljenih);
    m_ui->edNapak->setText(c.napak);
    m_ui->edBrezSifre->setText(c.brezSifre);
}

void StranOsvezevanjaSplosnih::vzemiPolja()
{
    QList<PoljeZaPopravek> &l = m_prenos->strani.cbUpdateFields;
    // Items and state entries are matched by index. This holds because osvezi builds the list in
    // the state's order; nothing past the shorter of the two is copied.
    for (int i = 0; i < m_ui->cbUpdateFields->count() && i < l.size(); ++i)
        l[i].izbrano = m_ui->cbUpdateFields->item(i)->checkState() == Qt::Checked;
}

void StranOsvezevanjaSplosnih::sbOsvGetStrClick()
{
    // Opens in the run's currSaveDir and offers only existing *.str files. Only the first selected
    // file is used.
    QFileDialog d(this, QString(), m_okno.run().currSaveDir, QStringLiteral("Strukture (*.str)"));
    d.setDefaultSuffix(QStringLiteral("str"));
    d.setFileMode(QFileDialog::ExistingFile);
    if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty())
        izberi(d.selectedFiles().constFirst());
}

void StranOsvezevanjaSplosnih::izberi(const QString &pot)
{
    QString napaka;
    // A failure with an empty message shows nothing. The page is redrawn either way, because the
    // state may have changed.
    if (!m_prenos->sbOsvGetStrClick(m_okno.run(), pot, &napaka) && !napaka.isEmpty())
        m_okno.run().ui().showMessage(napaka, DialogKind::Error);
    osvezi();
}

void StranOsvezevanjaSplosnih::btOsSplosnoClick()
{
    vzemiPolja();
    // The box's value is both stored for the run and passed to the operation as samoPregled.
    const bool samoPregled = m_ui->cbSamoPreverjanje->isChecked();
    m_okno.run().strani.checkBoxes.insert(GeneralCheckOnlyBox, samoPregled);
    const QHash<transfer::Counter, QLineEdit *> polja{
        {transfer::Counter::Read, m_ui->edVseh},           {transfer::Counter::New, m_ui->edNovih},
        {transfer::Counter::Changed, m_ui->edRazlicnih},   {transfer::Counter::Inserted, m_ui->edDodanih},
        {transfer::Counter::Updated, m_ui->edPopravljenih}, {transfer::Counter::Errors, m_ui->edNapak},
        {transfer::Counter::Untranslated, m_ui->edBrezSifre}};
    // Cleared before the run so that only this run's values appear.
    for (QLineEdit *e : polja)
        e->clear();
    m_okno.izvediPrenos(m_ui->napredek, m_ui->btOsvezi,
                        [this, samoPregled] { return m_prenos->btOsSplosnoClick(m_okno.run(), samoPregled); },
                        [&polja](const QString &, transfer::Counter c, qint64 v) {
                            // Counters missing from the map, such as Prepared, get nullptr from
                            // value() and are ignored.
                            if (QLineEdit *e = polja.value(c))
                                e->setText(QString::number(v));
                        });
    // Replaces the live values with the counters the state holds after the run.
    osvezi();
    // Refreshes end on the start page.
    m_okno.pokaziStran(m_okno.ui()->TabNull);
}

}  // namespace zvt::desktop
