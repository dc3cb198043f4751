// Common types of the Oracle access layer: variable types and the exception
// every failing call raises. The message text is what the program shows,
// writes or counts; callers never examine error numbers.
#pragma once

#include <QString>
#include <stdexcept>

// Declared type of a bind variable.
enum TOracleType {
    otInteger,  // 64-bit integer (keys of 10 digits exceed 32 bits)
    otFloat,    // double
    otString,   // text; an empty text is NULL, as in Oracle
    otDate,     // date and time to the second
    otCLOB      // long text, written whole into a CLOB column
};

class EOracleError : public std::runtime_error {
public:
    explicit EOracleError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    // The database's message text (for example "ORA-01722: invalid number").
    const QString &Message() const { return m_message; }

private:
    QString m_message;
};
