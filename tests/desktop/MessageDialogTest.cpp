// The message dialog: captions and order of the buttons, the default and Escape buttons,
// equal widths, staying on top, and the answer a key press gives.
#include "MessageDialogTest.h"

#include "DesktopFixture.h"
#include "desktop/dialogs/MessageDialog.h"

#include <QLayout>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace zvt::desktop;

// Registers Odgovor with Qt's meta-type system so that addColumn<Odgovor> and QFETCH can hold it
// in a data column.
Q_DECLARE_METATYPE(zvt::desktop::Odgovor)

void MessageDialogTest::gumbi_data()
{
    // A bit mask of mb flags, so the order in which a row writes them carries no meaning; napisi
    // alone fixes the left-to-right order expected.
    QTest::addColumn<unsigned>("gumbi");
    QTest::addColumn<QStringList>("napisi");      // in their order on the dialog
    QTest::addColumn<QString>("privzeti");        // empty: none
    QTest::addColumn<QString>("escape");          // empty: Escape does nothing

    QTest::newRow("Yes/No") << unsigned(mbYes | mbNo) << QStringList{"&Da", "&Ne"} << "&Da" << "&Ne";
    // Cancel is named first in the mask, yet OK is expected leftmost and default, so the dialog
    // sets the order itself.
    QTest::newRow("OK/Cancel") << unsigned(mbCancel | mbOK) << QStringList{"&OK", "&Prekliči"} << "&OK" << "&Prekliči";
    QTest::newRow("Yes/No/Cancel") << unsigned(mbCancel | mbNo | mbYes) << QStringList{"&Da", "&Ne", "&Prekliči"} << "&Da"
                                   << "&Prekliči";
    // Here neither the default nor the Escape button is the first one: the default is the middle
    // caption and Escape the last.
    QTest::newRow("Abort/Retry/Ignore") << unsigned(mbAbort | mbRetry | mbIgnore)
                                        << QStringList{"Pre&kini", "Po&novi", "Prez&ri"} << "Po&novi" << "Prez&ri";
    QTest::newRow("OK alone") << unsigned(mbOK) << QStringList{"&OK"} << "&OK" << "&OK";
    // None of these three buttons is expected to become default or to answer Escape, so both
    // columns are empty.
    QTest::newRow("All/Help/Correct") << unsigned(mbCorrect | mbHelp | mbAll) << QStringList{"&Vse", "Po&moč", "&Popravi"}
                                      << "" << "";
}

void MessageDialogTest::gumbi()
{
    QFETCH(unsigned, gumbi);
    QFETCH(QStringList, napisi);
    QFETCH(QString, privzeti);
    QFETCH(QString, escape);

    // The dialog is never shown, so adjustSize and activate are what give the buttons real
    // geometry before they are sorted by x.
    SporocilniDialog d(QStringLiteral("Vprašanje"), VrstaSporocila::Confirmation, gumbi);
    QList<QPushButton *> vsi = d.findChildren<QPushButton *>();
    d.adjustSize();
    d.layout()->activate();
    // findChildren gives creation order, not screen order; sorting by x turns it into the
    // left-to-right order napisi lists.
    std::sort(vsi.begin(), vsi.end(), [](QPushButton *a, QPushButton *b) { return a->geometry().x() < b->geometry().x(); });
    QStringList dobljeni;
    for (QPushButton *b : vsi) {
        dobljeni << b->text();
        // Every width is compared with the leftmost button's, so all buttons must come out equally
        // wide.
        QCOMPARE(b->width(), vsi.first()->width());
    }
    QCOMPARE(dobljeni, napisi);
    // A missing default maps to an empty string, which matches the rows whose privzeti column is
    // "".
    QCOMPARE(d.privzeti() ? d.privzeti()->text() : QString(), privzeti);
    if (d.privzeti())
        QVERIFY(d.privzeti()->isDefault());
    QCOMPARE(d.escape() ? d.escape()->text() : QString(), escape);
    QVERIFY(d.windowFlags() & Qt::WindowStaysOnTopHint);
}

void MessageDialogTest::tipke_data()
{
    QTest::addColumn<unsigned>("gumbi");
    QTest::addColumn<int>("tipka");
    // 1 sends the key with Alt held, 0 without a modifier.
    QTest::addColumn<int>("alt");
    QTest::addColumn<zvt::desktop::Odgovor>("odgovor");

    QTest::newRow("Yes/No, Escape") << unsigned(mbYes | mbNo) << int(Qt::Key_Escape) << 0 << Odgovor::No;
    QTest::newRow("Yes/No, Enter") << unsigned(mbYes | mbNo) << int(Qt::Key_Return) << 0 << Odgovor::Yes;
    QTest::newRow("Yes/No, Alt+N") << unsigned(mbYes | mbNo) << int(Qt::Key_N) << 1 << Odgovor::No;
    // Alt+P reaches the "&Popravi" caption of mbCorrect, and that button is expected to answer
    // Retry rather than an answer of its own.
    QTest::newRow("Correct answers Retry") << unsigned(mbCorrect | mbNo) << int(Qt::Key_P) << 1 << Odgovor::Retry;
}

void MessageDialogTest::tipke()
{
    QFETCH(unsigned, gumbi);
    QFETCH(int, tipka);
    QFETCH(int, alt);
    QFETCH(zvt::desktop::Odgovor, odgovor);

    SporocilniDialog d(QStringLiteral("Nadaljujem z naslednjo vrstico?"), VrstaSporocila::Warning, gumbi);
    zvt::test::varovalo(d);
    // A zero-delay timer only fires once control is back in an event loop, so the keys arrive
    // while izvedi is waiting for the answer.
    QTimer::singleShot(0, &d, [&d, tipka, alt] {
        // QVERIFY inside the lambda returns only from the lambda; a failure is recorded, but
        // izvedi still has to be ended by other means.
        QVERIFY(zvt::test::aktiviraj(&d));
        QTest::keyClick(&d, Qt::Key(tipka), alt ? Qt::AltModifier : Qt::NoModifier);
    });
    QCOMPARE(d.izvedi(), odgovor);
}

void MessageDialogTest::brezEscapeGumbaEscapeNeZapre()
{
    SporocilniDialog d(QStringLiteral("Besedilo"), VrstaSporocila::Custom, mbYes | mbAll);
    bool odprt = false;
    zvt::test::varovalo(d);
    QTimer::singleShot(0, &d, [&] {
        QVERIFY(zvt::test::aktiviraj(&d));
        QTest::keyClick(&d, Qt::Key_Escape);
        // Visibility is recorded here and checked only after izvedi returns, since a check inside
        // the lambda cannot end the test.
        odprt = d.isVisible();
        // Closes the dialog through the "&Vse" button, so izvedi returns All and the test can
        // finish.
        QTest::keyClick(&d, Qt::Key_V, Qt::AltModifier);
    });
    QCOMPARE(d.izvedi(), Odgovor::All);
    QVERIFY(odprt);
}
