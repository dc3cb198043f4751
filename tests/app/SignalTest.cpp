// Signals during a run: stop requests end the run in order, a broken pipe ends nothing.
// A program of its own, since the tests change how the process treats signals.
#include "core/Cancel.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

#include <unistd.h>

using namespace zvt;

namespace {

class Signals : public ::testing::Test {
protected:
    void SetUp() override { ponastaviSignalPrekinitve(); }
    void TearDown() override { ponastaviSignalPrekinitve(); }
};

TEST_F(Signals, StopRequestsRaiseTheCancelRequestAndSayWhichSignal)
{
    namestiPrekinitevSignalov();
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        ponastaviSignalPrekinitve();
        EXPECT_FALSE(signalPrekinitve());
        EXPECT_EQ(signalStopped(), 0);
        std::raise(signal);  // the process lives on
        EXPECT_TRUE(signalPrekinitve());
        EXPECT_EQ(signalStopped(), signal);
    }
    // The first signal stays the reason.
    ponastaviSignalPrekinitve();
    std::raise(SIGHUP);
    std::raise(SIGINT);
    EXPECT_EQ(signalStopped(), SIGHUP);
}

TEST_F(Signals, BrokenPipeFailsTheWriteAndEndsNothing)
{
    namestiPrekinitevSignalov();
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);
    errno = 0;
    EXPECT_EQ(::write(fds[1], "x", 1), -1);
    EXPECT_EQ(errno, EPIPE);
    ::close(fds[1]);
    EXPECT_FALSE(signalPrekinitve());
}

TEST_F(Signals, EventLoopIsToldUntilItIsDone)
{
    int argc = 1;
    char name[] = "zvt_signal_tests";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QList<int> calls;
    // The first call finds a transfer still running; the second may close.
    namestiPrekinitevSignalov([&](int signal) {
        calls << signal;
        if (calls.size() < 2)
            return false;
        QCoreApplication::quit();
        return true;
    });
    QTimer::singleShot(0, [] { std::raise(SIGTERM); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(app.exec(), 0);
    EXPECT_EQ(calls, (QList<int>{SIGTERM, SIGTERM}));
}

}  // namespace
