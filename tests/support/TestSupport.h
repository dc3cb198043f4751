// Shared pieces of the run-control tests: a scripted stand-in for the dialogs and small
// file helpers.
#pragma once

#include "runtime/RunUi.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace zvt::test {

// Answers questions with a fixed answer and records what was shown and asked.
class ScriptedUi : public RunUi {
public:
    explicit ScriptedUi(bool answer = true) : answer(answer) {}
    void showMessage(const QString &text, DialogKind) override { messages << text; }
    bool askYesNo(const QString &text, DialogKind) override
    {
        questions << text;
        if (onQuestion)
            onQuestion();
        return answer;
    }
    void pokaziRezultat(const QString &path) override { results << path; }
    bool answer;
    std::function<void()> onQuestion;  // what happens while the question is open (a signal arrives)
    QStringList messages;
    QStringList questions;
    QStringList results;  // result files shown in the viewer
};

inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace zvt::test
