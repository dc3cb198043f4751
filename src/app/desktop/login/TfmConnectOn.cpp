/*
 * The login dialog lists the sorted, deduplicated aliases with none selected and is centred on the
 * primary screen. On its first show it fills in the initial user, password and database and sets
 * the focus. If automatic login is wanted and a password is present, it starts a 500 ms
 * single-shot timer. A connect disables the button and calls the callback with the current fields.
 * Success sets lConnect and accepts; failure selects the password for another try.
 * DesktopLoginDialog::exec builds a fresh dialog each time and copies its fields back only after a
 * successful connect.
 */
#include "desktop/login/TfmConnectOn.h"

#include "ui_TfmConnectOn.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace zvt::desktop {

TfmConnectOn::TfmConnectOn(const LoginFields &fields, const QStringList &aliases, bool autoConnect, Connect prijava,
                           QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfmConnectOn>()), m_zacetna(fields), m_autoConnect(autoConnect),
      m_connect(std::move(prijava))
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("fmConnectOn"));
    QStringList seznam = aliases;
    seznam.sort(Qt::CaseInsensitive);
    // removeDuplicates compares exactly, so "Baza" and "baza" both stay even though the sort
    // ignores case.
    seznam.removeDuplicates();
    m_ui->cbDatabases->addItems(seznam);
    // Adding items to an empty combo selects the first one, so the selection is cleared.
    m_ui->cbDatabases->setCurrentIndex(-1);

    tiAuto.setInterval(500);
    // Single-shot, so an automatic login presses "Prijava" at most once per start.
    tiAuto.setSingleShot(true);
    connect(&tiAuto, &QTimer::timeout, this, &TfmConnectOn::tiAutoTimer);
    connect(m_ui->btConnect, &QPushButton::clicked, this, &TfmConnectOn::btConnectClick);
    connect(m_ui->btExit, &QPushButton::clicked, this, &TfmConnectOn::btExitClick);

    // Centred on the screen, whatever window opened it.
    adjustSize();
    // With no screen, the dialog keeps its default position.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

TfmConnectOn::~TfmConnectOn() = default;

void TfmConnectOn::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // showEvent fires on every show. The flag limits the setup to the first one.
    if (!m_aktiviran) {
        m_aktiviran = true;
        FormActivate();
    }
}

void TfmConnectOn::FormActivate()
{
    lConnect = false;
    m_ui->edUser->setText(m_zacetna.user);
    m_ui->edPassword->setText(m_zacetna.password);
    // The entry equal to the wanted database, without regard to case; none when absent.
    m_ui->cbDatabases->setCurrentIndex(-1);
    for (int i = 0; i < m_ui->cbDatabases->count(); ++i) {
        // For example, "baza" selects "BAZA". The first match wins.
        if (m_ui->cbDatabases->itemText(i).compare(m_zacetna.database, Qt::CaseInsensitive) == 0) {
            m_ui->cbDatabases->setCurrentIndex(i);
            break;
        }
    }
    if (m_ui->edUser->text().isEmpty())
        m_ui->edUser->setFocus();
    else
        m_ui->edPassword->setFocus();
    // Both conditions are needed. An empty password never triggers the automatic login.
    if (!m_ui->edPassword->text().isEmpty() && m_autoConnect)
        tiAuto.start();
}

void TfmConnectOn::tiAutoTimer()
{
    tiAuto.stop();
    btConnectClick();
}

LoginFields TfmConnectOn::polja() const
{
    LoginFields f;
    f.user = m_ui->edUser->text();
    f.password = m_ui->edPassword->text();
    // With no selection the database is empty, whatever the combo's text.
    f.database = m_ui->cbDatabases->currentIndex() >= 0 ? m_ui->cbDatabases->currentText() : QString();
    f.shraniNastavitev = m_ui->cbShraniNastavitev->isChecked();
    return f;
}

void TfmConnectOn::btConnectClick()
{
    tiAuto.stop();
    lConnect = false;
    // No second try while a connect is under way (a key held down, the timer and a click).
    m_ui->btConnect->setEnabled(false);
    // A missing callback counts as a failed connect. The call blocks this handler until it
    // returns.
    const bool ok = m_connect && m_connect(polja());
    m_ui->btConnect->setEnabled(true);
    if (!ok) {
        m_ui->edPassword->setFocus();
        m_ui->edPassword->selectAll();
        return;
    }
    // Set before accept(), so exec's caller sees it when exec() returns.
    lConnect = true;
    accept();
}

void TfmConnectOn::btExitClick()
{
    tiAuto.stop();
    reject();
}

void DesktopLoginDialog::exec(LoginFields &fields, bool autoConnect, const std::function<bool(const LoginFields &)> &connect)
{
    // The alias list is fetched anew for each dialog. The QPointer gives a null parent if the
    // parent widget is gone.
    TfmConnectOn d(fields, m_aliases ? m_aliases() : QStringList(), autoConnect, connect, m_parent);
    d.exec();
    // Exit or closing the window leaves `fields` exactly as passed in.
    if (d.lConnect)
        fields = d.polja();
}

}  // namespace zvt::desktop
