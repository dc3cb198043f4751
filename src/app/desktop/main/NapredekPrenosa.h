// The progress display of a transfer page: a bar of the rows done of the file's record count
// (a running count where the total is not known, as in preparations) and the elapsed time.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace zvt::desktop {

class NapredekPrenosa : public QWidget {
    Q_OBJECT
public:
    explicit NapredekPrenosa(QWidget *parent = nullptr);

    // A transfer starts: the bar empties and the clock starts.
    void zacni();
    // `opravljeno` rows done of `skupaj`; a negative total shows a running count.
    void nastavi(qint64 opravljeno, qint64 skupaj);
    // The transfer ended: the clock stops, the last figures stay.
    void koncaj();

    QProgressBar *bar() const { return m_bar; }
    QString besediloVrstic() const;
    QString besediloCasa() const;
    qint64 opravljeno() const { return m_opravljeno; }

private:
    void osveziCas();

    QProgressBar *m_bar;
    QLabel *m_vrstice;
    QLabel *m_cas;
    QElapsedTimer m_ura;
    QTimer m_tik;
    qint64 m_opravljeno = 0;
    qint64 m_skupaj = -1;
    qint64 m_zadnjiCas = -1;
};

}  // namespace zvt::desktop
