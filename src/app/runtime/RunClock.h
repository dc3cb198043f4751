// The run clock of a refresh: started when the refresh begins, read when its journal row
// is written (the run time in whole seconds).
#pragma once

#include <QDateTime>
#include <QElapsedTimer>

namespace zvt {

class RunClock {
public:
    // Stores the current time as the start of the run (`p_startniCas`).
    void uraStart();
    // Whole seconds since uraStart(); 0 when the clock was never started. Measured on a
    // monotonic clock, so a change of the system time or of daylight saving during the run
    // does not distort it, and runs longer than a day count their days too.
    qint64 uraKonec() const;

    QDateTime p_startniCas;  // wall-clock start, for display

private:
    QElapsedTimer m_timer;
};

// Whole seconds from `start` to `end` (0 when `end` is not later).
qint64 celeSekunde(const QDateTime &start, const QDateTime &end);

}  // namespace zvt
