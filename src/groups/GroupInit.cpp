/*
 * Builds the comma-framed 023 list and decides whether an activity code falls under a group's
 * selectors.
 */
#include "groups/GroupInit.h"

namespace zvt::groups {

QString preberiSeznam023(const QStringList &lines)
{
    QString s;
    for (const QString &l : lines)
        s += l.trimmed() + QLatin1Char(',');
    // For example, lines " G1" and "G2 " give ",G1,G2,", and no lines give ",".
    return QLatin1Char(',') + s;
}

bool activityTaken(const QString &aktivnosti, const QString &code)
{
    if (aktivnosti.isEmpty() || aktivnosti == QLatin1String("*,"))
        return true;
    return !code.isEmpty() && aktivnosti.contains(code);
}

}  // namespace zvt::groups
