/*
 * QtTest runs these slots in order; each _data slot supplies rows for its namesake.
 */
#pragma once

#include <QObject>

class LoginDialogTest : public QObject {
    Q_OBJECT
private slots:
    void automatskaPrijava_data();
    void automatskaPrijava();
    void neuspelaPrijavaPustiDialogOdprt();
    void bazaIzSeznama_data();
    void bazaIzSeznama();
};
