// The one owner of the date text forms that cross the program's layers.
//
// Start-up fixes "DD.MM.YYYY" for the whole program. Every date the transfers carry is text of
// this form, at midnight without the time and otherwise with it in 24 hours, 19 characters in
// all: the width of a date's DBF field. Statements turn that text into a date through one
// format model; the journal and the log carry their own shorter forms.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace zvt::formats {

// The format model of every date bound as text: "DD.MM.YYYY HH24:MI:SS".
inline QString dateModel()
{
    return QStringLiteral("DD.MM.YYYY HH24:MI:SS");
}

// The statement fragment that turns bind variable `name` into a date: "to_date(:NAME,'DD.MM.YYYY HH24:MI:SS')".
inline QString toDateFragment(const QString &name)
{
    return QStringLiteral("to_date(:") + name + QStringLiteral(",'") + dateModel() + QStringLiteral("')");
}

// The DBF width of a date column: "DD.MM.YYYY HH:MM:SS".
inline constexpr int DbfDateWidth = 19;

// The program's text of a date: "DD.MM.YYYY" at midnight, else "DD.MM.YYYY HH:MM:SS".
inline QString dateText(const QDateTime &dt)
{
    if (!dt.isValid())
        return {};
    const QDate d = dt.date();
    const QTime t = dt.time();
    if (t.hour() == 0 && t.minute() == 0 && t.second() == 0)
        return QString::asprintf("%02d.%02d.%04d", d.day(), d.month(), d.year());
    return QString::asprintf("%02d.%02d.%04d %02d:%02d:%02d", d.day(), d.month(), d.year(), t.hour(), t.minute(), t.second());
}

// The date of a log line: "DD.MM.YYYY".
inline QString logDate(const QDate &d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

// The minute model of the journal's times and of the replication filter: "DD.MM.YYYY HH24:MI".
inline QString journalMinuteModel()
{
    return QStringLiteral("DD.MM.YYYY HH24:MI");
}

}  // namespace zvt::formats
