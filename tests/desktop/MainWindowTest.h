/*
 * Declares the Qt Test cases for the main window; QTest runs each private slot as one test
 * function, in the order the slots are declared.
 */
#pragma once

#include <QObject>

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void meniji();
    void prvaPrijavaBrezPovezaveKoncaProgram();
    void prijavaSkoziOknoConnect();
    void menijiPokazejoPrazenStranInPovedoNeizdelano();
    void largeRBJeOznaka();
    void nastavitveNeprepisejoNeshranjenih();
    void shraniNastavitve();
    void shraniBrezLogMapeNeShrani();
    void prenosZaprteMenijeInPrekini();
    void zapiranjeMedPrenosom();
    void splosneStrani();
    void straniIzOpisovDruzin();
    void urejevalnikiStruktur();
    void pripravaSplosneNaDemu();
};
