// Reads a query's rows as one text, so a test can compare a table's contents in one assertion.
#pragma once

#include "oracle/OracleQuery.h"
#include "oracle/OracleSession.h"

#include <QStringList>

// Every row of `sql`, columns joined by "|", rows by ";".
inline QString rowsAsText(TOracleSession *session, const QString &sql)
{
    TOracleDataSet d(session);
    d.SQL() << sql;
    d.Open();
    QStringList out;
    while (!d.Eof()) {
        QStringList r;
        for (int i = 0; i < d.FieldCount(); ++i)
            r << d.FieldAsString(d.FieldName(i));
        out << r.join(QLatin1Char('|'));
        d.Next();
    }
    return out.join(QLatin1Char(';'));
}
