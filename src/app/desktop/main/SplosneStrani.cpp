/*
 * Builds the two general-table pages, preparation and refresh, as forms over one shared
 * SplosniPrenos. Each page's osvezi copies prenos.strani (and, on the refresh page, prenos.stevci)
 * into its widgets. Before calling an operation, a handler copies the user's edits back into that
 * state, and it calls osvezi again afterwards so the form shows what the operation left. Transfers
 * run through TfmZVT::izvediPrenos, which receives the page's progress widget, its start button
 * and a counter callback. dodajSplosneStrani creates both pages, registers them with the window by
 * page name and wires the two preparation menu items; dodajUrejevalnike registers the structure
 * editors by menu name.
 */
#include "SplosneStrani.h"

#include "Editors.h"
#include "NapredekPrenosa.h"
#include "TfmDBF.h"
#include "TfmZVT.h"
#include "ZvtRun.h"
#include "ui_TfmZVT.h"

#include "SplosneTabele.h"
#include "TransferProgress.h"

#include <QHash>

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace zvt::desktop {

namespace {

// A read-only edit for values that come from the page state and are not typed by the user.
QLineEdit *samoBranje()
{
    auto *e = new QLineEdit;
    e->setReadOnly(true);
    return e;
}

}  // namespace

// Builds the widgets and layouts, connects the buttons, and ends with osvezi so the page opens
// showing the current state.
StranPripraveSplosnih::StranPripraveSplosnih(TfmZVT &okno, SplosniPrenos &prenos, QWidget *parent)
    : QWidget(parent), m_okno(okno), m_prenos(prenos)
{
    lNaslov = new QLabel(QStringLiteral("Priprava splošnih tabel"));
    QFont f = lNaslov->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    lNaslov->setFont(f);
    cbDetail = new QCheckBox(QStringLiteral("Detail tabela"));
    edStr = new QLineEdit;
    edStr->setObjectName(QStringLiteral("edStr"));
    spGetStr = new QToolButton;
    spGetStr->setText(QStringLiteral("..."));
    gbTabela = new QGroupBox;
    edKljuc = samoBranje();
    edAuto = samoBranje();
    edFilter = new QLineEdit;
    edFilter->setPlaceholderText(QStringLiteral("WHERE ....    ORDER BY  ...."));
    edStevec = samoBranje();
    btPriprava = new QPushButton(QStringLiteral("Priprava"));
    btPrekini = new QPushButton(QStringLiteral("Prekini"));
    btDBFPregled = new QPushButton(QStringLiteral("Pregled DBF"));
    // Hidden at first; osvezi shows it whenever the state's btDBFPregledVisible is set.
    btDBFPregled->setVisible(false);
    napredek = new NapredekPrenosa;

    auto *datoteka = new QHBoxLayout;
    datoteka->addWidget(edStr);
    datoteka->addWidget(spGetStr);
    auto *skupina = new QFormLayout(gbTabela);
    skupina->addRow(QStringLiteral("Ključ:"), edKljuc);
    skupina->addRow(QStringLiteral("Avtomatsko:"), edAuto);
    skupina->addRow(QStringLiteral("Filter:"), edFilter);
    auto *gumbi = new QHBoxLayout;
    gumbi->addWidget(new QLabel(QStringLiteral("Zapisov:")));
    gumbi->addWidget(edStevec);
    gumbi->addStretch();
    gumbi->addWidget(btPriprava);
    gumbi->addWidget(btPrekini);
    gumbi->addWidget(btDBFPregled);
    auto *v = new QVBoxLayout(this);
    v->addWidget(lNaslov);
    v->addWidget(cbDetail);
    v->addWidget(new QLabel(QStringLiteral("Strukturna datoteka:")));
    v->addLayout(datoteka);
    v->addWidget(gbTabela);
    v->addLayout(gumbi);
    v->addWidget(napredek);
    v->addStretch();

    connect(spGetStr, &QToolButton::clicked, this, &StranPripraveSplosnih::spGetStrClick);
    connect(btPriprava, &QPushButton::clicked, this, &StranPripraveSplosnih::btPrSplosnoClick);
    // "Prekini" only asks the window to stop. izvediPrenos disables just the start button and the
    // menu bar, so this button stays usable while a transfer runs.
    connect(btPrekini, &QPushButton::clicked, &m_okno, &TfmZVT::prekini);
    connect(btDBFPregled, &QPushButton::clicked, this, &StranPripraveSplosnih::btDBFPregledClick);
    // The tick goes straight into the state so that the file dialog's filter follows it at once.
    // The setChecked in osvezi also fires this, writing back the same value.
    connect(cbDetail, &QCheckBox::toggled, this, [this](bool d) { m_prenos.strani.cbDetail = d; });
    osvezi();
}

// The two preparation menu items share this page; each stores its heading and detail flag, and
// osvezi then shows both.
void StranPripraveSplosnih::pokaziZa(const QString &naslov, bool detail)
{
    m_prenos.strani.naslovPriprave = naslov;
    m_prenos.strani.cbDetail = detail;
    osvezi();
}

void StranPripraveSplosnih::osvezi()
{
    const SplosneStrani &s = m_prenos.strani;
    lNaslov->setText(s.naslovPriprave);
    cbDetail->setChecked(s.cbDetail);
    edStr->setText(s.edStrPriprava);
    gbTabela->setTitle(s.gbPriprava);
    edKljuc->setText(s.edKljucPriprava);
    edAuto->setText(s.edAutoPriprava);
    edFilter->setText(s.edFilter);
    edStevec->setText(s.edStevecPriprave);
    btPriprava->setEnabled(s.btPrSplosnoEnabled);
    btDBFPregled->setVisible(s.btDBFPregledVisible);
}

void StranPripraveSplosnih::spGetStrClick()
{
    // "Detail tabela" switches the dialog between ordinary and master structures.
    QFileDialog d(this, QString(), m_okno.run().currSaveDir, m_prenos.strani.filterDialoga().section(QLatin1Char('|'), 0, 0));
    // setDefaultSuffix takes the extension from the state, and only the text before the first '|'
    // of the state's filter reaches the dialog.
    d.setDefaultSuffix(m_prenos.strani.privzetaKoncnica());
    d.setFileMode(QFileDialog::ExistingFile);
    // A cancelled dialog or an empty selection leaves the state untouched.
    if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty())
        izberi(d.selectedFiles().constFirst());
}

// A failed choice shows the operation's message as an error. osvezi runs in either case, so the
// form shows whatever the operation left in the state.
void StranPripraveSplosnih::izberi(const QString &pot)
{
    QString napaka;
    if (!m_prenos.spGetStrClick(m_okno.run(), pot, &napaka))
        m_okno.run().ui().showMessage(napaka, DialogKind::Error);
    osvezi();
}

void StranPripraveSplosnih::btPrSplosnoClick()
{
    // The filter is copied into the state first: the operation reads it from there, and osvezi
    // never reads widgets back.
    m_prenos.strani.edFilter = edFilter->text();
    // The preparation reports its progress only every 100 rows, its counter also at the end:
    // the counter keeps the progress line current for short tables too.
    m_okno.izvediPrenos(napredek, btPriprava, [this] { return m_prenos.btPrSplosnoClick(m_okno.run()); },
                        [this](const QString &, transfer::Counter c, qint64 v) {
                            // Only the prepared-rows counter is shown here; every other counter is
                            // ignored.
                            if (c != transfer::Counter::Prepared)
                                return;
                            edStevec->setText(QString::number(v));
                            napredek->nastavi(v, -1);
                        });
    // After the run the form is rewritten from the state, so fields the operation changed appear.
    osvezi();
}

// Opens the DBF viewer on the last file the preparation recorded in the state.
void StranPripraveSplosnih::btDBFPregledClick()
{
    TfmDBF::pokazi(m_prenos.strani.zadnjiDBF, m_okno.run().ui(), this);
}

// Same pattern as the preparation page, with six read-only counters and a tickable list of update
// fields.
StranOsvezevanjaSplosnih::StranOsvezevanjaSplosnih(TfmZVT &okno, SplosniPrenos &prenos, QWidget *parent)
    : QWidget(parent), m_okno(okno), m_prenos(prenos)
{
    lNaslov = new QLabel(QStringLiteral("Osveževanje splošnih tabel:"));
    QFont f = lNaslov->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    lNaslov->setFont(f);
    edStr = new QLineEdit;
    sbOsvGetStr = new QToolButton;
    sbOsvGetStr->setText(QStringLiteral("..."));
    gbTabela = new QGroupBox;
    edKljuc = samoBranje();
    edAuto = samoBranje();
    cbSamoPreverjanje = new QCheckBox(QStringLiteral("Samo preverjanje"));
    cbUpdateFields = new QListWidget;
    // Pointers to the six members let one loop create all the counter edits.
    for (QLineEdit **e : {&edVseh, &edNovih, &edRazlicnih, &edDodanih, &edPopravljenih, &edNapak})
        *e = samoBranje();
    btOsvezi = new QPushButton(QStringLiteral("Osveži"));
    btPrekini = new QPushButton(QStringLiteral("Prekini"));
    napredek = new NapredekPrenosa;

    auto *datoteka = new QHBoxLayout;
    datoteka->addWidget(edStr);
    datoteka->addWidget(sbOsvGetStr);
    auto *skupina = new QFormLayout(gbTabela);
    skupina->addRow(QStringLiteral("Ključ:"), edKljuc);
    skupina->addRow(QStringLiteral("Avtomatsko:"), edAuto);
    auto *stevci = new QFormLayout;
    stevci->addRow(QStringLiteral("Zapisov:"), edVseh);
    stevci->addRow(QStringLiteral("Novih:"), edNovih);
    stevci->addRow(QStringLiteral("Različnih:"), edRazlicnih);
    stevci->addRow(QStringLiteral("Dodanih:"), edDodanih);
    stevci->addRow(QStringLiteral("Popravljenih :"), edPopravljenih);
    stevci->addRow(QStringLiteral("Napak:"), edNapak);
    auto *polja = new QVBoxLayout;
    polja->addWidget(new QLabel(QStringLiteral("Polja, ki se posodabljajo pri popravkih")));
    polja->addWidget(cbUpdateFields);
    auto *sredina = new QHBoxLayout;
    sredina->addLayout(stevci);
    sredina->addLayout(polja);
    auto *gumbi = new QHBoxLayout;
    gumbi->addWidget(cbSamoPreverjanje);
    gumbi->addStretch();
    gumbi->addWidget(btOsvezi);
    gumbi->addWidget(btPrekini);
    auto *v = new QVBoxLayout(this);
    v->addWidget(lNaslov);
    v->addWidget(new QLabel(QStringLiteral("Strukturna datoteka:")));
    v->addLayout(datoteka);
    v->addWidget(gbTabela);
    v->addLayout(sredina);
    v->addLayout(gumbi);
    v->addWidget(napredek);

    connect(sbOsvGetStr, &QToolButton::clicked, this, &StranOsvezevanjaSplosnih::sbOsvGetStrClick);
    connect(btOsvezi, &QPushButton::clicked, this, &StranOsvezevanjaSplosnih::btOsSplosnoClick);
    connect(btPrekini, &QPushButton::clicked, &m_okno, &TfmZVT::prekini);
    // The check-only flag lives in the run's shared checkBoxes map under GeneralCheckOnlyBox, not
    // in SplosniPrenos, so osvezi reads it back through run().checkBox.
    connect(cbSamoPreverjanje, &QCheckBox::toggled, this, [this](bool b) { m_okno.run().strani.checkBoxes.insert(GeneralCheckOnlyBox, b); });
    // Each tick is copied into the state at once, so a later refresh of the page keeps it.
    connect(cbUpdateFields, &QListWidget::itemChanged, this, [this] { vzemiPolja(); });
    osvezi();
}

void StranOsvezevanjaSplosnih::osvezi()
{
    const SplosneStrani &s = m_prenos.strani;
    edStr->setText(s.edStrOsvezitev);
    gbTabela->setTitle(s.gbOsvezitev);
    edKljuc->setText(s.edKljucOsv);
    edAuto->setText(s.edAutoOsv);
    cbSamoPreverjanje->setChecked(m_okno.run().checkBox(GeneralCheckOnlyBox));
    btOsvezi->setEnabled(s.btOsSplosnoEnabled);
    // Blocks itemChanged while the list is rebuilt; otherwise vzemiPolja would copy the half-built
    // list's ticks into the very state list this loop is reading.
    const QSignalBlocker b(cbUpdateFields);
    cbUpdateFields->clear();
    // One checkable item per field, in the state's order; vzemiPolja matches items to fields only
    // by this index.
    for (const PoljeZaPopravek &p : s.cbUpdateFields) {
        auto *i = new QListWidgetItem(p.ime, cbUpdateFields);
        i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
        i->setCheckState(p.izbrano ? Qt::Checked : Qt::Unchecked);
    }
    // The counters are shown as the texts stored in stevci.
    const StevciOsvezitve &c = m_prenos.stevci;
    edVseh->setText(c.vseh);
    edNovih->setText(c.novih);
    edRazlicnih->setText(c.razlicnih);
    edDodanih->setText(c.dodanih);
    edPopravljenih->setText(c.popravljenih);
    edNapak->setText(c.napak);
}

// Copies ticks by position and stops at the shorter of the list and the state, so a size mismatch
// leaves the extra entries unchanged.
void StranOsvezevanjaSplosnih::vzemiPolja()
{
    QList<PoljeZaPopravek> &l = m_prenos.strani.cbUpdateFields;
    for (int i = 0; i < cbUpdateFields->count() && i < l.size(); ++i)
        l[i].izbrano = cbUpdateFields->item(i)->checkState() == Qt::Checked;
}

void StranOsvezevanjaSplosnih::sbOsvGetStrClick()
{
    // Unlike the preparation page, the refresh chooser always offers only structure files.
    QFileDialog d(this, QString(), m_okno.run().currSaveDir, QStringLiteral("Strukture (*.str)"));
    d.setDefaultSuffix(QStringLiteral("str"));
    d.setFileMode(QFileDialog::ExistingFile);
    if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty())
        izberi(d.selectedFiles().constFirst());
}

void StranOsvezevanjaSplosnih::izberi(const QString &pot)
{
    QString napaka;
    // A false return with an empty message is silent; only a message that has text is shown.
    if (!m_prenos.sbOsvGetStrClick(m_okno.run(), pot, &napaka) && !napaka.isEmpty())
        m_okno.run().ui().showMessage(napaka, DialogKind::Error);
    osvezi();
}

void StranOsvezevanjaSplosnih::btOsSplosnoClick()
{
    // Collects the ticks and stores the check-only flag in the run before the transfer reads them.
    vzemiPolja();
    const bool samoPregled = cbSamoPreverjanje->isChecked();
    m_okno.run().strani.checkBoxes.insert(GeneralCheckOnlyBox, samoPregled);
    // Maps each reported counter to its field.
    const QHash<transfer::Counter, QLineEdit *> polja{{transfer::Counter::Read, edVseh},          {transfer::Counter::New, edNovih},
                                                       {transfer::Counter::Changed, edRazlicnih},   {transfer::Counter::Inserted, edDodanih},
                                                       {transfer::Counter::Updated, edPopravljenih}, {transfer::Counter::Errors, edNapak}};
    // Clears all six fields first, so counters the run never reports stay empty.
    for (QLineEdit *e : polja)
        e->clear();
    // The counter callback captures polja by reference. That is valid because izvediPrenos runs
    // the transfer to its end before returning, while polja is still in scope.
    m_okno.izvediPrenos(napredek, btOsvezi, [this, samoPregled] { return m_prenos.btOsSplosnoClick(m_okno.run(), samoPregled); },
                        [&polja](const QString &, transfer::Counter c, qint64 v) {
                            // Counters missing from the map give nullptr through value() and are
                            // skipped.
                            if (QLineEdit *e = polja.value(c))
                                e->setText(QString::number(v));
                        });
    // osvezi then rewrites the six fields from stevci, so the final display is the stored texts,
    // not the callback's numbers.
    osvezi();
    // Refreshes end on the start page.
    m_okno.pokaziStran(m_okno.ui()->TabNull);
}

// Both pages share one SplosniPrenos, so a structure chosen on one page is in the state the other
// page reads.
void dodajSplosneStrani(TfmZVT &okno, SplosniPrenos &prenos)
{
    auto *priprava = new StranPripraveSplosnih(okno, prenos);
    auto *osvezevanje = new StranOsvezevanjaSplosnih(okno, prenos);
    okno.dodajStran(QStringLiteral("tabPrSplosne"), priprava);
    // Only the refresh page gets a show hook. mmPrenosClick calls it each time, so the page is
    // rebuilt from state every time it opens.
    okno.dodajStran(QStringLiteral("tabOsSplosno"), osvezevanje, [osvezevanje] { osvezevanje->osvezi(); });
    // These connections are made on a constructed window, after its own povezi. Qt therefore runs
    // them after mmPrenosClick has shown the page; the page is the context object, so they end
    // with it.
    QObject::connect(okno.ui()->mmPriprSplosno, &QAction::triggered, priprava,
                     [priprava] { priprava->pokaziZa(QStringLiteral("Priprava splošnih tabel"), false); });
    QObject::connect(okno.ui()->MasterDetailtabele, &QAction::triggered, priprava,
                     [priprava] { priprava->pokaziZa(QStringLiteral("Priprava Master/Detail tabel"), true); });
}

// Registers the two structure editors under the menu actions' object names. The window looks them
// up when the action fires, and an unregistered name shows the "not done" message. okno is
// captured by reference and must outlive its actions.
void dodajUrejevalnike(TfmZVT &okno)
{
    okno.dodajDejanje(QStringLiteral("mmKrStrukture"), [&okno] { odpriUrejevalnikStrukture(&okno, okno.run()); });
    okno.dodajDejanje(QStringLiteral("mmKreiranjeMasterDetailstrukture"),
                      [&okno] { odpriUrejevalnikMasterDetail(&okno, okno.run()); });
}

}  // namespace zvt::desktop
