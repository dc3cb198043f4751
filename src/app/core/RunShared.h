// What the parts of run control share: the message of an error, and the check of a name
// from the data dictionary before it goes into the text of a statement.
#pragma once

#include "oracle/OracleTypes.h"

#include <QRegularExpression>
#include <QString>

#include <exception>

namespace zvt::core {

inline const QString kNedovoljenDostop = QStringLiteral("NEDOVOLJEN DOSTOP");

// A name from the data dictionary that goes into the text of a statement.
inline bool jeNavadnoIme(const QString &ime)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$#]{0,127}$"));
    return re.match(ime).hasMatch();
}

inline QString sporociloNapake(const std::exception &e)
{
    if (const auto *o = dynamic_cast<const EOracleError *>(&e))
        return o->Message();
    return QString::fromLocal8Bit(e.what());
}

}  // namespace zvt::core
