// What the embedded back end's source files share. Not part of the public interface.
#pragma once

#include "oracle/OracleTypes.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

namespace zvt::oracle::embedded {

// How long a statement waits for another session's write lock before ORA-00054.
inline constexpr int kLockWaitMs = 10000;

[[noreturn]] inline void fail(const QString &msg) { throw EOracleError(msg); }

inline QByteArray utf8(const QString &s) { return s.toUtf8(); }

inline QString quoteName(const QString &n) { return QLatin1Char('"') + n + QLatin1Char('"'); }

inline QString passwordHash(const QString &salt, const QString &password)
{
    // Passwords compare without regard to case, as the served installations'
    // do: the hash is taken of the upper-cased text.
    QByteArray h = (salt + password.toUpper()).toUtf8();
    for (int i = 0; i < 5000; ++i)
        h = QCryptographicHash::hash(h + salt.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(h.toHex());
}

}  // namespace zvt::oracle::embedded
