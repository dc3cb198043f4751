/*
 * QtTest runs each private slot here as a test function, in order.
 */
#pragma once

#include <QObject>

class CataloguePagesTest : public QObject {
    Q_OBJECT
private slots:
    void controlsAndCaptions();
    void checkOnlyThenRefreshOnDemo();
    void saveButtonsWriteTheLastLogLines();
};
