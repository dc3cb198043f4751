/*
 * Declares the Qt Test cases for the message dialog's buttons and keys.
 */
#pragma once

#include <QObject>

class MessageDialogTest : public QObject {
    Q_OBJECT
private slots:
    void gumbi_data();
    void gumbi();
    void tipke_data();
    void tipke();
    void brezEscapeGumbaEscapeNeZapre();
};
