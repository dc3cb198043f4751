/*
 * Keeps a wall-clock start for display beside a monotonic timer, and turns elapsed milliseconds
 * into whole seconds.
 */
#include "runtime/RunClock.h"

namespace zvt {

void RunClock::uraStart()
{
    p_startniCas = QDateTime::currentDateTime();
    m_timer.start();
}

qint64 RunClock::uraKonec() const
{
    return m_timer.isValid() ? m_timer.elapsed() / 1000 : 0;
}

qint64 celeSekunde(const QDateTime &start, const QDateTime &end)
{
    if (!start.isValid() || !end.isValid())
        return 0;
    const qint64 ms = start.msecsTo(end);
    // Truncates: 1999 ms gives 1, and a negative span gives 0.
    return ms > 0 ? ms / 1000 : 0;
}

}  // namespace zvt
