#include "core/Cancel.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace zvt {

namespace {

std::atomic<int> g_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal number is set from a signal handler");

// The write end of the pipe through which the handler wakes the event loop; -1 without one.
std::atomic<int> g_wakeFd{-1};

extern "C" void onSignal(int signal)
{
    const int savedErrno = errno;
    // The first signal is the reason the run stops; a later one changes nothing.
    int none = 0;
    g_signal.compare_exchange_strong(none, signal);
    const int fd = g_wakeFd.load();
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signal);
        [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);  // full pipe: a wake-up is pending anyway
    }
    errno = savedErrno;
}

// Wakes the event loop on a signal and calls the caller's function there until it is done.
void watchInEventLoop(std::function<bool(int)> inEventLoop)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    // Owned by the application, which deletes it when the program ends.
    auto *notifier = new QSocketNotifier(fds[0], QSocketNotifier::Read, QCoreApplication::instance());
    auto *retry = new QTimer(notifier);
    retry->setInterval(100);
    QObject::connect(retry, &QTimer::timeout, notifier, [retry, inEventLoop] {
        if (inEventLoop(g_signal.load()))
            retry->stop();
    });
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [fd = fds[0], retry, inEventLoop] {
        unsigned char bytes[16];
        while (::read(fd, bytes, sizeof bytes) > 0) {
        }
        if (!inEventLoop(g_signal.load()))
            retry->start();
    });
    g_wakeFd.store(fds[1]);
}

}  // namespace

void namestiPrekinitevSignalov(std::function<bool(int)> inEventLoop)
{
    if (inEventLoop && g_wakeFd.load() < 0)
        watchInEventLoop(std::move(inEventLoop));

    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    // No SA_RESTART: a blocking read returns, so the run notices the request sooner.
    sa.sa_flags = 0;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    // A closed terminal or session ends the run like a stop request, not halfway.
    sigaction(SIGHUP, &sa, nullptr);

    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

bool signalPrekinitve()
{
    return g_signal.load() != 0;
}

int signalStopped()
{
    return g_signal.load();
}

void ponastaviSignalPrekinitve()
{
    g_signal.store(0);
}

}  // namespace zvt
