#include "TfmStruktura.h"

#include "Editors.h"
#include "ZvtRun.h"

#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zvt {

TfmStruktura::TfmStruktura(UrejevalnikStrukture &model, QWidget *parent) : QDialog(parent), m_model(model)
{
    setObjectName(model.master() ? QStringLiteral("TfmNastMast") : QStringLiteral("TfmNastavi"));
    setWindowTitle(model.master() ? QStringLiteral("Nastavi strukturo prenosa za Master/Detail") : QStringLiteral("Nastavi strukturo prenosa"));
    setModal(true);
    resize(900, 560);
    auto *glavna = new QVBoxLayout(this);
    m_strani = new QTabWidget(this);
    glavna->addWidget(m_strani);

    // Page "Kreiranje strukture".
    auto *prva = new QWidget;
    auto *pl = new QVBoxLayout(prva);
    auto *vrsta = new QHBoxLayout;
    vrsta->addWidget(new QLabel(QStringLiteral("Strukturna datoteka:")));
    edStrFile = new QLineEdit;
    edStrFile->setObjectName(QStringLiteral("edStrFile"));
    vrsta->addWidget(edStrFile, 1);
    auto *odpri = new QToolButton;
    odpri->setText(QStringLiteral("..."));
    vrsta->addWidget(odpri);
    pl->addLayout(vrsta);
    auto *vrsta2 = new QHBoxLayout;
    vrsta2->addWidget(new QLabel(QStringLiteral("Uporabnik:")));
    cbUpor = new QComboBox;
    cbUpor->setObjectName(QStringLiteral("cbUpor"));
    cbUpor->setEditable(true);
    vrsta2->addWidget(cbUpor, 1);
    vrsta2->addWidget(new QLabel(QStringLiteral("Tabela:")));
    cbTabele = new QComboBox;
    cbTabele->setObjectName(QStringLiteral("cbTabele"));
    cbTabele->setEditable(true);
    vrsta2->addWidget(cbTabele, 1);
    pl->addLayout(vrsta2);
    auto *sredina = new QHBoxLayout;
    const QStringList naslovi = UrejevalnikStrukture::naslovi(model.vrsta());
    sgCol = new QTableWidget(0, 9);
    sgCol->setObjectName(QStringLiteral("sgCol"));
    sgCol->setHorizontalHeaderLabels(naslovi);
    for (int c = naslovi.size(); c < 9; ++c)
        sgCol->setColumnHidden(c, true);
    sgCol->verticalHeader()->setVisible(false);
    sgCol->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    sredina->addWidget(sgCol, 1);
    if (!model.master()) {
        auto *stran = new QVBoxLayout;
        stran->addWidget(new QLabel(QStringLiteral("Ključ:   (polje tip)")));
        meKljuc = new QPlainTextEdit;
        meKljuc->setObjectName(QStringLiteral("meKljuc"));
        stran->addWidget(meKljuc);
        stran->addWidget(new QLabel(QStringLiteral("Auto številčenje :")));
        stran->addWidget(new QLabel(QStringLiteral("Polje:")));
        cbAuto = new QComboBox;
        cbAuto->setObjectName(QStringLiteral("cbAuto"));
        cbAuto->setEditable(true);
        cbAuto->installEventFilter(this);
        stran->addWidget(cbAuto);
        lbSekvenca = new QLabel(QStringLiteral("Sekvenca"));
        stran->addWidget(lbSekvenca);
        meAuto = new QPlainTextEdit;
        meAuto->setObjectName(QStringLiteral("meAuto"));
        stran->addWidget(meAuto);
        sredina->addLayout(stran);
        connect(cbAuto, &QComboBox::currentTextChanged, this, [this](const QString &t) {
            if (m_polnim)
                return;
            m_model.autoPolje = t;
            lbSekvenca->setVisible(!t.isEmpty());
            meAuto->setVisible(!t.isEmpty());
        });
        connect(meKljuc, &QPlainTextEdit::textChanged, this, [this] { if (!m_polnim) m_model.kljuc = meKljuc->toPlainText(); });
        connect(meAuto, &QPlainTextEdit::textChanged, this, [this] { if (!m_polnim) m_model.autoSekvenca = meAuto->toPlainText(); });
    }
    pl->addLayout(sredina, 1);
    auto *gumbi = new QHBoxLayout;
    gumbi->addStretch();
    auto *btPripravi = new QPushButton(QStringLiteral("Pripravi"));
    auto *btIzhod = new QPushButton(QStringLiteral("Izhod"));
    gumbi->addWidget(btPripravi);
    gumbi->addWidget(btIzhod);
    pl->addLayout(gumbi);
    m_strani->addTab(prva, QStringLiteral("Kreiranje strukture"));

    // Page "Pregled strukturne datoteke".
    auto *druga = new QWidget;
    auto *dl = new QVBoxLayout(druga);
    meStr = new QPlainTextEdit;
    meStr->setObjectName(QStringLiteral("meStr"));
    dl->addWidget(meStr, 1);
    auto *gumbi2 = new QHBoxLayout;
    gumbi2->addStretch();
    auto *btShrani = new QPushButton(QStringLiteral("Shrani"));
    auto *btIzhod2 = new QPushButton(QStringLiteral("Izhod"));
    gumbi2->addWidget(btShrani);
    gumbi2->addWidget(btIzhod2);
    dl->addLayout(gumbi2);
    m_strani->addTab(druga, QStringLiteral("Pregled strukturne datoteke"));

    connect(btIzhod, &QPushButton::clicked, this, &QDialog::reject);
    connect(btIzhod2, &QPushButton::clicked, this, &QDialog::reject);
    connect(btPripravi, &QPushButton::clicked, this, &TfmStruktura::pripravi);
    connect(btShrani, &QPushButton::clicked, this, &TfmStruktura::shrani);
    connect(odpri, &QToolButton::clicked, this, &TfmStruktura::odpriDatoteko);
    connect(meStr, &QPlainTextEdit::textChanged, this, [this] { if (!m_polnim) m_model.besedilo = meStr->toPlainText(); });
    connect(sgCol, &QTableWidget::cellClicked, this, [this](int r, int c) {
        if (c > 1)
            return;
        m_model.klikCelice(r, c);
        osvezi();
    });
    connect(sgCol, &QTableWidget::cellChanged, this, [this](int r, int c) {
        if (m_polnim || r >= m_model.mreza().size() || c < 2)
            return;
        VrsticaMreze &v = m_model.mreza()[r];
        QString *celice[] = {nullptr, nullptr, &v.kolona, &v.tip, &v.dol, &v.dec, &v.nul, &v.odvKolona, &v.odvTabela};
        *celice[c] = sgCol->item(r, c)->text();
    });
    cbUpor->lineEdit()->installEventFilter(this);
    cbTabele->lineEdit()->installEventFilter(this);
    connect(cbUpor, &QComboBox::currentTextChanged, this, [this](const QString &t) {
        if (!m_polnim && m_model.master())
            m_model.nastaviLastnika(t);
    });
    connect(cbTabele, &QComboBox::textActivated, this, &TfmStruktura::izberiTabelo);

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
        if (o == cbUpor->lineEdit()) {
            m_model.nastaviLastnika(cbUpor->currentText());
            cbUpor->setEditText(m_model.lastnik());
        } else if (o == cbTabele->lineEdit()) {
            cbTabele->setEditText(cbTabele->currentText().toUpper());
        } else if (cbAuto && o == cbAuto) {
            m_model.autoPolje = cbAuto->currentText();
            m_model.zapustiAuto();
            osvezi();
        }
    } else if (e->type() == QEvent::FocusIn && o == cbTabele->lineEdit()) {
        const QString t = cbTabele->currentText();
        m_polnim = true;
        cbTabele->clear();
        cbTabele->addItems(m_model.tabele());
        cbTabele->setEditText(t);
        m_polnim = false;
    }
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
    if (cbUpor->currentText() != m_model.lastnik())
        cbUpor->setEditText(m_model.lastnik());
    if (cbTabele->currentText() != m_model.tabela())
        cbTabele->setEditText(m_model.tabela());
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
    m_strani->setCurrentIndex(1);
    if (!m_model.master() && m_model.run().currReplikacija)
        shrani();
}

void TfmStruktura::shrani()
{
    const QString opozorilo = m_model.opozoriloMaster();
    if (!opozorilo.isEmpty())
        m_model.run().ui().showMessage(opozorilo);
    const QString pot = QFileDialog::getSaveFileName(this, QString(), m_model.predlaganaPot(), m_model.filterDatoteke());
    QString izbrana = pot;
    if (!izbrana.isEmpty() && QFileInfo(izbrana).suffix().isEmpty())
        izbrana += QLatin1Char('.') + m_model.koncnica();
    if (m_model.shrani(izbrana))
        accept();
}

void TfmStruktura::odpriDatoteko()
{
    const QString pot = QFileDialog::getOpenFileName(this, QString(), m_model.predlaganaPot().section(QLatin1Char('/'), 0, -2),
                                                     m_model.filterDatoteke());
    if (pot.isEmpty())
        return;
    m_model.odpriDatoteko(pot);
    osvezi();
}

namespace {
void odpriUrejevalnik(QWidget *parent, ZvtRun &run, UrejevalnikStrukture::Vrsta vrsta)
{
    OracleSlovarUrejevalnika slovar(run.osOracle);
    UrejevalnikStrukture model(run, slovar, vrsta);
    TfmStruktura fm(model, parent);
    fm.exec();
}
}  // namespace

void odpriUrejevalnikStrukture(QWidget *parent, ZvtRun &run) { odpriUrejevalnik(parent, run, UrejevalnikStrukture::Vrsta::Splosna); }
void odpriUrejevalnikMasterDetail(QWidget *parent, ZvtRun &run) { odpriUrejevalnik(parent, run, UrejevalnikStrukture::Vrsta::Master); }

}  // namespace zvt
