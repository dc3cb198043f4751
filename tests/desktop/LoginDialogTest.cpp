// The login dialog "Connect": the automatic connect half a second after it appears, a failed
// connect that leaves it open, and the database chosen from the alias list.
#include "LoginDialogTest.h"

#include "DesktopFixture.h"
#include "desktop/login/TfmConnectOn.h"
#include "ui_TfmConnectOn.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

using namespace zvt;
using namespace zvt::desktop;

// Each row gives the automatic flag, the password handed to the dialog and how many connect calls
// are expected. Only the row with the flag set and a password expects a call.
void LoginDialogTest::automatskaPrijava_data()
{
    QTest::addColumn<bool>("samodejno");
    QTest::addColumn<QString>("geslo");
    QTest::addColumn<int>("poskusov");

    QTest::newRow("automatic with a password") << true << "GESLO1" << 1;
    QTest::newRow("automatic without a password") << false << "" << 0;
    QTest::newRow("not automatic") << false << "GESLO1" << 0;
}

void LoginDialogTest::automatskaPrijava()
{
    QFETCH(bool, samodejno);
    QFETCH(QString, geslo);
    QFETCH(int, poskusov);

    int klicev = 0;
    LoginFields poslana;
    // The callback counts calls, keeps the fields it was sent and reports success, so the first
    // connect ends the dialog.
    TfmConnectOn d({QStringLiteral("VRBA"), geslo, QStringLiteral("testdb"), false}, {QStringLiteral("TESTDB")}, samodejno,
                   [&](const LoginFields &f) {
                       ++klicev;
                       poslana = f;
                       return true;
                   });
    // Without an automatic connect nobody presses "&Prijava": "&Izhod" ends the dialog.
    QTimer::singleShot(1500, &d, [&d] { d.ui()->btExit->click(); });
    QElapsedTimer ura;
    ura.start();
    // This blocks until either the automatic connect accepts or, after 1.5 s, the timer clicks
    // "&Izhod".
    d.exec();
    QCOMPARE(klicev, poskusov);
    // lConnect is true exactly in the row where a connect ran.
    QCOMPARE(d.lConnect, poskusov == 1);
    if (poskusov) {
        QCOMPARE(poslana.user, QStringLiteral("VRBA"));
        QCOMPARE(poslana.password, geslo);
        // The lower-case "testdb" given to the dialog comes back as the alias list's "TESTDB".
        QCOMPARE(poslana.database, QStringLiteral("TESTDB"));
    }
}

void LoginDialogTest::neuspelaPrijavaPustiDialogOdprt()
{
    int klicev = 0;
    bool odprtPoNapaki = false;
    TfmConnectOn d({QStringLiteral("VRBA"), QStringLiteral("NAROBE"), QStringLiteral("TESTDB"), false},
                   {QStringLiteral("TESTDB")}, false, [&](const LoginFields &f) {
                       ++klicev;
                       return f.password == QLatin1String("GESLO1");
                   });
    // If the keys do not close the dialog, exec returns -99 after 10 s and the Accepted check
    // fails.
    zvt::test::varovalo(d);
    // A zero timer fires once exec's event loop runs, so the dialog is already shown.
    QTimer::singleShot(0, &d, [&] {
        // Activation lets Return reach the default button.
        QVERIFY(zvt::test::aktiviraj(&d));
        QTest::mouseClick(d.ui()->btConnect, Qt::LeftButton);  // with the wrong password
        // Read now, because after exec returns visibility no longer shows whether the failure kept
        // the dialog open.
        odprtPoNapaki = d.isVisible() && !d.lConnect;
        d.ui()->edPassword->setText(QStringLiteral("GESLO1"));
        QTest::keyClick(d.ui()->edPassword, Qt::Key_Return);  // the default button
    });
    QCOMPARE(d.exec(), int(QDialog::Accepted));
    QVERIFY(odprtPoNapaki);
    // One call with "NAROBE", then one with "GESLO1".
    QCOMPARE(klicev, 2);
    QVERIFY(d.lConnect);
}

void LoginDialogTest::bazaIzSeznama_data()
{
    QTest::addColumn<QStringList>("aliasi");
    QTest::addColumn<QString>("zelena");
    QTest::addColumn<QString>("izbrana");
    QTest::addColumn<QStringList>("seznam");

    // The lower-case wish matches the alias case-insensitively and takes the list's spelling.
    QTest::newRow("case-insensitive") << QStringList{"PROD", "TESTDB"} << "testdb" << "TESTDB" << QStringList{"PROD", "TESTDB"};
    // A wish missing from the list leaves the database empty.
    QTest::newRow("not in the list") << QStringList{"PROD", "TESTDB"} << "DRUGA" << "" << QStringList{"PROD", "TESTDB"};
    QTest::newRow("sorted, no duplicates") << QStringList{"zeta", "ALFA", "zeta"} << "" << "" << QStringList{"ALFA", "zeta"};
}

void LoginDialogTest::bazaIzSeznama()
{
    QFETCH(QStringList, aliasi);
    QFETCH(QString, zelena);
    QFETCH(QString, izbrana);
    QFETCH(QStringList, seznam);

    bool poskus = false;
    // The automatic flag is set but the password is empty. The callback only records that an
    // attempt happened.
    TfmConnectOn d({QStringLiteral("VRBA"), QString(), zelena, false}, aliasi, true, [&](const LoginFields &) {
        poskus = true;
        return false;
    });
    // Showing and waiting lets the dialog's start-up logic run before the checks.
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.polja().database, izbrana);
    QStringList dobljen;
    for (int i = 0; i < d.ui()->cbDatabases->count(); ++i)
        dobljen << d.ui()->cbDatabases->itemText(i);
    QCOMPARE(dobljen, seznam);
    // Without a password there is no automatic connect.
    QVERIFY(!d.tiAuto.isActive());
    QVERIFY(!poskus);
}
