// Runs the desktop's widget tests on the offscreen platform; the first argument names one
// test class (as CTest registers them), the rest goes to QTest.
#include "CataloguePagesTest.h"
#include "LoginDialogTest.h"
#include "MainWindowTest.h"
#include "MessageDialogTest.h"
#include "ViewersTest.h"

#include <QApplication>
#include <QTest>

#include <memory>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("ZVT"));

    QStringList args = app.arguments();
    QString razred;
    if (args.size() > 1 && !args.at(1).startsWith(QLatin1Char('-'))) {
        razred = args.at(1);
        args.removeAt(1);
    }
    MessageDialogTest t1;
    LoginDialogTest t2;
    MainWindowTest t3;
    ViewersTest t4;
    CataloguePagesTest t5;
    int rc = 0;
    for (QObject *t : std::initializer_list<QObject *>{&t1, &t2, &t3, &t4, &t5}) {
        if (razred.isEmpty() || razred == QLatin1String(t->metaObject()->className()))
            rc |= QTest::qExec(t, args);
    }
    return rc;
}
