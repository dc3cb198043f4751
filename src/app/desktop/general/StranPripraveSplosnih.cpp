/*
 * Binds the general tables' preparation page, used for both ordinary and master/detail tables, to
 * the shared SplosniPrenos. aboutToShow picks the heading and the "Detail tabela" box by menu item
 * through pokaziZa. osvezi redraws from m_prenos->strani, and the structure chooser and the
 * preparation button call the state's operations and then redraw.
 */
#include "desktop/general/StranPripraveSplosnih.h"

#include "desktop/main/NapredekPrenosa.h"
#include "desktop/viewers/TfmDBF.h"
#include "desktop/main/TfmZVT.h"
#include "core/ZvtRun.h"
#include "ui_StranPripraveSplosnih.h"
#include "ui_TfmZVT.h"

#include "general/SplosneTabele.h"
#include "transfer/TransferProgress.h"

#include <QFileDialog>

namespace zvt::desktop {

StranPripraveSplosnih::StranPripraveSplosnih(TfmZVT &okno, std::shared_ptr<SplosniPrenos> prenos, QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::StranPripraveSplosnih>()), m_okno(okno), m_prenos(std::move(prenos))
{
    m_ui->setupUi(this);
    connect(m_ui->spGetStr, &QToolButton::clicked, this, &StranPripraveSplosnih::spGetStrClick);
    connect(m_ui->btPriprava, &QPushButton::clicked, this, &StranPripraveSplosnih::btPrSplosnoClick);
    connect(m_ui->btPrekini, &QPushButton::clicked, &m_okno, &TfmZVT::prekini);
    connect(m_ui->btDBFPregled, &QPushButton::clicked, this, &StranPripraveSplosnih::btDBFPregledClick);
    // osvezi's setChecked fires this too, writing back the value it just read.
    connect(m_ui->cbDetail, &QCheckBox::toggled, this, [this](bool d) { m_prenos->strani.cbDetail = d; });
    osvezi();
}

StranPripraveSplosnih::~StranPripraveSplosnih() = default;

void StranPripraveSplosnih::aboutToShow(QAction *menuItem)
{
    // Any other menu item, or a null one, shows the page for ordinary tables.
    if (menuItem == m_okno.ui()->MasterDetailtabele)
        pokaziZa(QStringLiteral("Priprava Master/Detail tabel"), true);
    else
        pokaziZa(QStringLiteral("Priprava splošnih tabel"), false);
}

void StranPripraveSplosnih::pokaziZa(const QString &naslov, bool detail)
{
    m_prenos->strani.naslovPriprave = naslov;
    m_prenos->strani.cbDetail = detail;
    osvezi();
}

void StranPripraveSplosnih::osvezi()
{
    const SplosneStrani &s = m_prenos->strani;
    m_ui->lNaslov->setText(s.naslovPriprave);
    m_ui->cbDetail->setChecked(s.cbDetail);
    m_ui->edStr->setText(s.edStrPriprava);
    m_ui->gbTabela->setTitle(s.gbPriprava);
    m_ui->edKljuc->setText(s.edKljucPriprava);
    m_ui->edAuto->setText(s.edAutoPriprava);
    m_ui->edFilter->setText(s.edFilter);
    m_ui->edStevec->setText(s.edStevecPriprave);
    m_ui->btPriprava->setEnabled(s.btPrSplosnoEnabled);
    m_ui->btDBFPregled->setVisible(s.btDBFPregledVisible);
}

void StranPripraveSplosnih::spGetStrClick()
{
    // "Detail tabela" switches the dialog between ordinary and master structures.
    const SplosneStrani &s = m_prenos->strani;
    // Only the part before the first '|' is used: "A (*.a)|B (*.b)" gives "A (*.a)".
    QFileDialog d(this, QString(), m_okno.run().currSaveDir, s.filterDialoga().section(QLatin1Char('|'), 0, 0));
    d.setDefaultSuffix(s.privzetaKoncnica());
    d.setFileMode(QFileDialog::ExistingFile);
    if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty())
        izberi(d.selectedFiles().constFirst());
}

void StranPripraveSplosnih::izberi(const QString &pot)
{
    QString napaka;
    // Any failure shows the message, even an empty one, and then the page is redrawn.
    if (!m_prenos->spGetStrClick(m_okno.run(), pot, &napaka))
        m_okno.run().ui().showMessage(napaka, DialogKind::Error);
    osvezi();
}

void StranPripraveSplosnih::btPrSplosnoClick()
{
    // The filter field has no edit handler, so its text reaches the state only here, just before
    // the run.
    m_prenos->strani.edFilter = m_ui->edFilter->text();
    // The preparation reports its progress only every 100 rows, its counter also at the end:
    // the counter keeps the progress line current for short tables too.
    m_okno.izvediPrenos(m_ui->napredek, m_ui->btPriprava, [this] { return m_prenos->btPrSplosnoClick(m_okno.run()); },
                        [this](const QString &, transfer::Counter c, qint64 v) {
                            if (c != transfer::Counter::Prepared)
                                return;
                            m_ui->edStevec->setText(QString::number(v));
                            m_ui->napredek->nastavi(v, -1);
                        });
    // Shows the final counter and the button state as the state holds them after the run.
    osvezi();
}

void StranPripraveSplosnih::btDBFPregledClick()
{
    // Opens the viewer on the last DBF the state recorded. The button is shown only while the
    // state's btDBFPregledVisible is set.
    TfmDBF::pokazi(m_prenos->strani.zadnjiDBF, m_okno.run().ui(), this);
}

}  // namespace zvt::desktop
