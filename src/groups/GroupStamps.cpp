/*
 * Turns both stamps into instants through the Oracle layer's date conversion and the shared date
 * model, then applies the chosen test. A stamp that cannot be read ends the row with RowError
 * rather than falling back to comparing text.
 */
#include "groups/GroupStamps.h"

#include "transfer/TransferDbf.h"

#include "formats/DateText.h"
#include "oracle/OracleTypes.h"
#include "oracle/Values.h"

#include <QDateTime>

#include <optional>

namespace zvt::groups {

namespace {
// The wall-clock value of a stamp (the layer keeps dates in UTC, so no daylight-saving shift).
std::optional<QDateTime> instant(const QString &text, const QString &field)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    try {
        const QDateTime dt = oracle::toDate(t, formats::dateModel());
        if (dt.isValid())
            return dt;
    } catch (const EOracleError &) {
    }
    // Reached both when the conversion throws and when it yields an invalid value; the message
    // quotes the untrimmed text.
    throw transfer::RowError(QStringLiteral("polje %1: \"%2\" ni datum").arg(field, text));
}
}  // namespace

bool datumZaPrimerjavo(const QString &fileStamp, const QString &targetStamp, StampTest test, const QString &field)
{
    const std::optional<QDateTime> file = instant(fileStamp, field);
    const std::optional<QDateTime> target = instant(targetStamp, QStringLiteral("DATIPL"));
    if (test == StampTest::Differs) {
        // Exactly one empty stamp differs; two empty stamps do not.
        if (!file || !target)
            return file.has_value() != target.has_value();
        return *file != *target;
    }
    if (!file)
        return false;
    if (!target)
        return true;
    return *file > *target;
}

}  // namespace zvt::groups
