// When a groups refresh updates a row it found: the stamps of the file row and of the target row
// compared as instants, never as text. The file's stamp comes in either form the preparation
// writes ("15012025", "15.01.2025 07:45:00"); the target's as "DD.MM.YYYY HH24:MI:SS" (DATIPL).
#pragma once

#include <QString>

namespace zvt::groups {

enum class StampTest {
    Later,    // the file row's stamp is later than the target row's
    Differs,  // the stamps differ (an empty one differs from any other)
};

// True when the found row is to be updated. A stamp without time is midnight; an empty target
// stamp is older than any file stamp; an empty file stamp is never later. A stamp that does not
// read as a date throws RowError naming `field`.
bool datumZaPrimerjavo(const QString &fileStamp, const QString &targetStamp, StampTest test,
                       const QString &field = QStringLiteral("DATUMIPL"));

}  // namespace zvt::groups
