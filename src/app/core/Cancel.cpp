#include "Cancel.h"

#include <atomic>
#include <csignal>

namespace zvt {

namespace {

std::atomic<bool> g_prekinitev{false};
std::atomic<int> g_signal{0};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");

extern "C" void onSignal(int sig)
{
    g_signal.store(sig);
    g_prekinitev.store(true);
}

}  // namespace

void namestiPrekinitevSignalov()
{
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    // No SA_RESTART: a blocking read returns, so the run notices the request sooner.
    sa.sa_flags = 0;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

bool signalPrekinitve()
{
    return g_prekinitev.load();
}

int signalStopped()
{
    return g_signal.load();
}

void ponastaviSignalPrekinitve()
{
    g_signal.store(0);
    g_prekinitev.store(false);
}

}  // namespace zvt
