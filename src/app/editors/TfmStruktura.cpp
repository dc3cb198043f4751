/*
 * Runs the structure editor window over an UrejevalnikStrukture model and keeps widgets and model
 * in step. Widget signals write edits back into the model's fields through lambdas. osvezi copies
 * the whole model state back into the widgets, with m_polnim set so that those writes do not echo
 * back into the model. The buttons call the model's pripravi, shrani and odpriDatoteko and then
 * redraw. Each public entry point builds a dictionary over the run's Oracle session, a model and a
 * form on the stack, and shows the form modally.
 */
#include "editors/TfmStruktura.h"

#include "editors/Editors.h"
#include "core/ZvtRun.h"
#include "ui_TfmStruktura.h"

#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

namespace zvt {

TfmStruktura::TfmStruktura(UrejevalnikStrukture &model, QWidget *parent)
    : QDialog(parent), m_model(model), m_ui(std::make_unique<Ui::TfmStruktura>())
{
    m_ui->setupUi(this);
    // The object name depends on the editor kind, so the master editor's window can be found under
    // its own name.
    setObjectName(model.master() ? QStringLiteral("TfmNastMast") : QStringLiteral("TfmNastavi"));
    if (model.master())
        setWindowTitle(QStringLiteral("Nastavi strukturo prenosa za Master/Detail"));
    m_strani = m_ui->pcStrani;
    edStrFile = m_ui->edStrFile;
    cbUpor = m_ui->cbUpor;
    cbTabele = m_ui->cbTabele;
    sgCol = m_ui->sgCol;
    meStr = m_ui->meStr;
    const QStringList naslovi = UrejevalnikStrukture::naslovi(model.vrsta());
    // The master editor has 6 titles and the general one 9, so in the master editor columns 6 to 8
    // (Null, odv-kolona, odv-tabela) are hidden.
    for (int c = int(naslovi.size()); c < 9; ++c)
        sgCol->setColumnHidden(c, true);
    sgCol->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    if (model.master()) {
        // The master editor proposes no key and numbers nothing.
        m_ui->pnKljuc->hide();
        // The master editor leaves cbAuto, meKljuc, meAuto and lbSekvenca as null pointers, and
        // eventFilter and osvezi test cbAuto before touching that panel.
        delete m_ui->pnKljuc;
        m_ui->pnKljuc = nullptr;
    } else {
        meKljuc = m_ui->meKljuc;
        cbAuto = m_ui->cbAuto;
        lbSekvenca = m_ui->lbSekvenca;
        meAuto = m_ui->meAuto;
        // Focus-out on cbAuto is caught in eventFilter, which rejects an auto column that occurs
        // in the key.
        cbAuto->installEventFilter(this);
        connect(cbAuto, &QComboBox::currentTextChanged, this, [this](const QString &t) {
            if (m_polnim)
                return;
            m_model.autoPolje = t;
            // The sequence text and its label are shown only while an auto column is chosen.
            lbSekvenca->setVisible(!t.isEmpty());
            meAuto->setVisible(!t.isEmpty());
        });
        connect(meKljuc, &QPlainTextEdit::textChanged, this, [this] { if (!m_polnim) m_model.kljuc = meKljuc->toPlainText(); });
        connect(meAuto, &QPlainTextEdit::textChanged, this, [this] { if (!m_polnim) m_model.autoSekvenca = meAuto->toPlainText(); });
    }
    auto *btIzhod = m_ui->btIzhod, *btIzhod2 = m_ui->btIzhod2, *btPripravi = m_ui->btPripravi, *btShrani = m_ui->btShrani;
    auto *odpri = m_ui->sbOdpri;
    connect(btIzhod, &QPushButton::clicked, this, &QDialog::reject);
    connect(btIzhod2, &QPushButton::clicked, this, &QDialog::reject);
    connect(btPripravi, &QPushButton::clicked, this, &TfmStruktura::pripravi);
    connect(btShrani, &QPushButton::clicked, this, &TfmStruktura::shrani);
    connect(odpri, &QToolButton::clicked, this, &TfmStruktura::odpriDatoteko);
    connect(meStr, &QPlainTextEdit::textChanged, this, [this] { if (!m_polnim) m_model.besedilo = meStr->toPlainText(); });
    // Only the PR and UPD columns toggle on a click. The whole grid is redrawn because a click in
    // one column can change the other (see klikCelice).
    connect(sgCol, &QTableWidget::cellClicked, this, [this](int r, int c) {
        if (c > 1)
            return;
        m_model.klikCelice(r, c);
        osvezi();
    });
    // Only columns 2 to 8 are written back; the two null entries stand for the read-only mark
    // columns, which the c < 2 test has already returned on. Example: an edit in column 4 of row 3
    // stores the cell text in mreza()[3].dol.
    connect(sgCol, &QTableWidget::cellChanged, this, [this](int r, int c) {
        if (m_polnim || r >= m_model.mreza().size() || c < 2)
            return;
        VrsticaMreze &v = m_model.mreza()[r];
        QString *celice[] = {nullptr, nullptr, &v.kolona, &v.tip, &v.dol, &v.dec, &v.nul, &v.odvKolona, &v.odvTabela};
        *celice[c] = sgCol->item(r, c)->text();
    });
    cbUpor->lineEdit()->installEventFilter(this);
    cbTabele->lineEdit()->installEventFilter(this);
    // Only the master editor takes the owner on each keystroke. The general editor takes it when
    // the box loses focus, in eventFilter.
    connect(cbUpor, &QComboBox::currentTextChanged, this, [this](const QString &t) {
        if (!m_polnim && m_model.master())
            m_model.nastaviLastnika(t);
    });
    // textActivated fires only when the user picks or confirms an entry, so setting the text in
    // code never reloads the table.
    connect(cbTabele, &QComboBox::textActivated, this, &TfmStruktura::izberiTabelo);

    // m_polnim keeps the owner lambda from running while cbUpor is filled and set from the model.
    m_polnim = true;
    m_model.odpri();
    cbUpor->addItems(m_model.uporabniki());
    cbUpor->setCurrentText(m_model.lastnik());
    m_polnim = false;
    osvezi();
}

bool TfmStruktura::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusOut) {
        // The owner is normalised by the model (trimmed, upper-cased) and shown back in its final
        // form.
        if (o == cbUpor->lineEdit()) {
            m_model.nastaviLastnika(cbUpor->currentText());
            cbUpor->setEditText(m_model.lastnik());
        } else if (o == cbTabele->lineEdit()) {
            // Leaving the table box only upper-cases the text; the table is loaded only through
            // textActivated.
            cbTabele->setEditText(cbTabele->currentText().toUpper());
        } else if (cbAuto && o == cbAuto) {
            // The typed text is taken before zapustiAuto checks it, and osvezi shows the field
            // cleared if the key holds it.
            m_model.autoPolje = cbAuto->currentText();
            m_model.zapustiAuto();
            osvezi();
        }
    } else if (e->type() == QEvent::FocusIn && o == cbTabele->lineEdit()) {
        // Entering the table box refills the list from the model's per-owner cache and restores
        // the typed text; m_polnim blocks izberiTabelo meanwhile.
        const QString t = cbTabele->currentText();
        m_polnim = true;
        cbTabele->clear();
        cbTabele->addItems(m_model.tabele());
        cbTabele->setEditText(t);
        m_polnim = false;
    }
    // The base result is returned, so the filter never consumes an event; it only reacts to it.
    return QDialog::eventFilter(o, e);
}

void TfmStruktura::izberiTabelo(const QString &tabela)
{
    if (m_polnim)
        return;
    m_model.naloziTabelo(tabela);
    osvezi();
}

void TfmStruktura::osvezi()
{
    m_polnim = true;
    const auto &mreza = m_model.mreza();
    // Every cell gets a new item on each redraw. The PR and UPD items are made read-only, so they
    // change only through cellClicked.
    sgCol->setRowCount(int(mreza.size()));
    for (int r = 0; r < mreza.size(); ++r) {
        const VrsticaMreze &v = mreza.at(r);
        const QString celice[] = {v.pr, v.upd, v.kolona, v.tip, v.dol, v.dec, v.nul, v.odvKolona, v.odvTabela};
        for (int c = 0; c < 9; ++c) {
            auto *it = new QTableWidgetItem(celice[c]);
            if (c < 2)
                it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            sgCol->setItem(r, c, it);
        }
    }
    edStrFile->setText(m_model.datoteka);
    // The owner and table texts are set only when they differ from the model, which leaves an
    // unchanged edit line alone.
    if (cbUpor->currentText() != m_model.lastnik())
        cbUpor->setEditText(m_model.lastnik());
    if (cbTabele->currentText() != m_model.tabela())
        cbTabele->setEditText(m_model.tabela());
    // The key and auto panel exists only in the general editor.
    if (cbAuto) {
        meKljuc->setPlainText(m_model.kljuc);
        cbAuto->clear();
        cbAuto->addItems(m_model.autoSeznam);
        cbAuto->setEditText(m_model.autoPolje);
        meAuto->setPlainText(m_model.autoSekvenca);
        lbSekvenca->setVisible(m_model.sekvencaVidna());
        meAuto->setVisible(m_model.sekvencaVidna());
    }
    meStr->setPlainText(m_model.besedilo);
    m_polnim = false;
}

void TfmStruktura::pripravi()
{
    if (!m_model.pripravi())
        return;
    osvezi();
    // After a successful composition the second page is shown.
    m_strani->setCurrentIndex(1);
    // With replication the general editor goes straight on to saving, which opens the save dialog.
    if (!m_model.master() && m_model.run().currReplikacija)
        shrani();
}

void TfmStruktura::shrani()
{
    // The missing master tables are reported before the save dialog opens, but saving still goes
    // on.
    const QString opozorilo = m_model.opozoriloMaster();
    if (!opozorilo.isEmpty())
        m_model.run().ui().showMessage(opozorilo);
    const QString pot = QFileDialog::getSaveFileName(this, QString(), m_model.predlaganaPot(), m_model.filterDatoteke());
    QString izbrana = pot;
    // A path without a suffix gets the editor's extension, e.g. "/d/AB12" becomes "/d/AB12.str". A
    // cancelled dialog passes an empty path, and the model still creates the DBF.
    if (!izbrana.isEmpty() && QFileInfo(izbrana).suffix().isEmpty())
        izbrana += QLatin1Char('.') + m_model.koncnica();
    // The window closes only when the structure file was written.
    if (m_model.shrani(izbrana))
        accept();
}

void TfmStruktura::odpriDatoteko()
{
    // The dialog starts in the directory of the proposed path, e.g. "/d/AB12.str" gives "/d". A
    // cancelled dialog changes nothing.
    const QString pot = QFileDialog::getOpenFileName(this, QString(), m_model.predlaganaPot().section(QLatin1Char('/'), 0, -2),
                                                     m_model.filterDatoteke());
    if (pot.isEmpty())
        return;
    m_model.odpriDatoteko(pot);
    osvezi();
}

namespace {
// The dictionary and the model outlive exec because the form keeps only a reference to the model.
void odpriUrejevalnik(QWidget *parent, ZvtRun &run, UrejevalnikStrukture::Vrsta vrsta)
{
    OracleSlovarUrejevalnika slovar(run.osOracle);
    UrejevalnikStrukture model(run, slovar, vrsta);
    TfmStruktura fm(model, parent);
    fm.exec();
}
}  // namespace

TfmStruktura::~TfmStruktura() = default;

void odpriUrejevalnikStrukture(QWidget *parent, ZvtRun &run) { odpriUrejevalnik(parent, run, UrejevalnikStrukture::Vrsta::Splosna); }
void odpriUrejevalnikMasterDetail(QWidget *parent, ZvtRun &run) { odpriUrejevalnik(parent, run, UrejevalnikStrukture::Vrsta::Master); }

}  // namespace zvt
