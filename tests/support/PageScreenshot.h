// A desktop page as the docs show it: with ZVT_SCREENSHOTS naming a folder (a run under Xvfb),
// the widget is grabbed into it as `name` once its pending paint events have run.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

namespace zvt::test {

inline void pageScreenshot(QWidget &w, const char *name)
{
    const QString dir = qEnvironmentVariable("ZVT_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    EXPECT_TRUE(w.grab().save(QDir(dir).filePath(QLatin1String(name)))) << name;
}

}  // namespace zvt::test
