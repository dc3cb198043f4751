/*
 * The progress strip of a transfer page: a bar, a rows label, an elapsed-time label and a
 * one-second tick. zacni resets the figures, sets the bar to busy and starts the clock. nastavi
 * shows the figures either as thousandths of a known total or as a running count. koncaj stops the
 * tick and fills the bar when there was no total. osveziCas rewrites the time only when the whole
 * second has changed.
 */
#include "desktop/main/NapredekPrenosa.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

namespace zvt::desktop {

NapredekPrenosa::NapredekPrenosa(QWidget *parent) : QWidget(parent)
{
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("pbNapredek"));
    // Before the first zacni, the bar is empty rather than busy.
    m_bar->setRange(0, 1);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_vrstice = new QLabel(this);
    m_vrstice->setObjectName(QStringLiteral("lVrstice"));
    m_cas = new QLabel(this);
    m_cas->setObjectName(QStringLiteral("lCas"));
    l->addWidget(m_bar, 1);
    l->addWidget(m_vrstice);
    l->addWidget(m_cas);
    m_tik.setInterval(1000);
    connect(&m_tik, &QTimer::timeout, this, &NapredekPrenosa::osveziCas);
}

void NapredekPrenosa::zacni()
{
    m_opravljeno = 0;
    // -1 means the total is unknown until nastavi says otherwise.
    m_skupaj = -1;
    m_zadnjiCas = -1;
    m_ura.start();
    m_bar->setRange(0, 0);  // busy until the first figures arrive
    m_vrstice->clear();
    osveziCas();
    m_tik.start();
}

void NapredekPrenosa::nastavi(qint64 opravljeno, qint64 skupaj)
{
    m_opravljeno = opravljeno;
    m_skupaj = skupaj;
    if (skupaj >= 0) {
        // The bar counts in thousandths so that totals beyond int still fit.
        m_bar->setRange(0, 1000);
        // For example, 250 of 1000 gives 250 and 3 of 7 gives 428. A zero total shows a full bar,
        // and done beyond the total stops at 1000.
        const qint64 del = skupaj == 0 ? 1000 : std::min<qint64>(1000, opravljeno * 1000 / skupaj);
        m_bar->setValue(int(del));
        m_vrstice->setText(QStringLiteral("%1 od %2").arg(opravljeno).arg(skupaj));
    } else {
        // A negative total switches to busy mode and shows only the plain count.
        m_bar->setRange(0, 0);
        m_vrstice->setText(QString::number(opravljeno));
    }
    osveziCas();
}

void NapredekPrenosa::koncaj()
{
    m_tik.stop();
    osveziCas();
    // A known total keeps its last value rather than being forced full.
    if (m_skupaj < 0) {
        // A running count ends as a full bar.
        m_bar->setRange(0, 1);
        m_bar->setValue(1);
    }
}

void NapredekPrenosa::osveziCas()
{
    // The clock is invalid until zacni has run, so nothing is shown.
    if (!m_ura.isValid())
        return;
    const qint64 s = m_ura.elapsed() / 1000;
    // Ticks and frequent nastavi calls within the same second cost no relabel.
    if (s == m_zadnjiCas)
        return;
    m_zadnjiCas = s;
    // For example, 3725 s shows "01:02:05". Hours do not wrap, so 100 hours shows "100".
    m_cas->setText(QStringLiteral("%1:%2:%3")
                       .arg(s / 3600, 2, 10, QLatin1Char('0'))
                       .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                       .arg(s % 60, 2, 10, QLatin1Char('0')));
}

QString NapredekPrenosa::besediloVrstic() const
{
    return m_vrstice->text();
}

QString NapredekPrenosa::besediloCasa() const
{
    return m_cas->text();
}

}  // namespace zvt::desktop
