// Value conversions shared by the back ends: Oracle's implicit conversions
// between text, numbers and dates, the TO_DATE/TO_CHAR format engine, and
// the stored form of dates in embedded installations.
//
// Dates carry no time zone: a QDateTime produced here is marked Qt::UTC
// only so that no daylight-saving gap can move it; its date() and time()
// are the wall-clock values the database holds.
#pragma once

#include "oracle/OracleTypes.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace zvt::oracle {

// "YYYY-MM-DD HH:MM:SS": how an embedded installation stores a DATE, so that
// text order is chronological order.
QString isoText(const QDateTime &dt);
// Parses the stored form; an invalid QDateTime when `text` is not one.
QDateTime fromIsoText(const QString &text);
bool isIsoText(const QString &text);

QDateTime makeDateTime(const QDate &d, const QTime &t);

// The program's text form of a date: "DD.MM.YYYY" at midnight, else
// "DD.MM.YYYY HH:MM:SS".
QString programDateText(const QDateTime &dt);

// A number as Oracle writes it as text: integers without a decimal point,
// fractions without trailing zeros, "." as the decimal point.
QString numberText(double v);

// Parses text as Oracle's TO_NUMBER does without a format (blanks around
// are allowed, "." decimal point, exponent allowed). Returns false when the
// text is not a number.
bool parseNumber(const QString &text, double &value);

// TO_DATE with a format model (DD, MM, YYYY, YY, RR, HH24, HH, HH12, MI, SS,
// AM/PM, MON, literal punctuation and "quoted" text). Lenient as Oracle:
// punctuation may differ or be missing, fields may have fewer digits, the
// text may end before the format does. Text left over fails (ORA-01830).
QDateTime toDate(const QString &text, const QString &format);
// TO_CHAR of a date with a format model.
QString toCharDate(const QDateTime &dt, const QString &format);

// Parses a date written by a person or by the program: "DD.MM.YYYY",
// "DD.MM.YYYY HH:MM[:SS]", and the stored form. Throws EOracleError.
QDateTime parseDateText(const QString &text);

// Converts a value to the declared type of a bind variable, as Oracle does
// implicitly. Null stays null; "" becomes null. Throws EOracleError naming
// the variable when the value cannot be converted.
QVariant convertToType(const QVariant &value, TOracleType type, const QString &variableName);

// Reading helpers for fields: NULL reads as "" or 0.
QString variantText(const QVariant &v);
qint64 variantInteger(const QVariant &v, const QString &fieldName);
double variantFloat(const QVariant &v, const QString &fieldName);
QDateTime variantDate(const QVariant &v, const QString &fieldName);

}  // namespace zvt::oracle
