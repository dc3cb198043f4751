/*
 * Qt Test class for the result viewer and the DBF viewer: QTest runs init before each test slot,
 * each _data slot supplies the rows of the slot with the same name, and m_dir holds that test's
 * temporary directory.
 */
#pragma once

#include <QObject>
#include <QTemporaryDir>

class ViewersTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void rezultat();
    void rezultatNiMogocePokazati_data();
    void rezultatNiMogocePokazati();
    void dbfPokazeDatoteko();
    void dbfShraniPopravek();
    void dbfZavrneVrednost_data();
    void dbfZavrneVrednost();
    void dbfOznakaBrisanja();
    void dbfMemoPokazanNeUrejen();
    void dbfNapakaPisanja();
    void dbfSamoZaBranje();
    void dbfZaklenjenaMedPregledom();
    void dbfManjkajocaDatoteka();

private:
    QString ustvariDbf();
    QTemporaryDir *m_tmp = nullptr;
    std::unique_ptr<QTemporaryDir> m_dir;
};
