#include "app/quit_signals.h"

#include <signal.h>

#include <atomic>
#include <initializer_list>

namespace app {

namespace {

std::atomic<int> gQuitSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void noteQuitSignal(int signal) { gQuitSignal.store(signal, std::memory_order_relaxed); }

}  // namespace

void catchQuitSignals() {
    struct sigaction action {};
    action.sa_handler = noteQuitSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a script read from a terminal or a pipe wakes up to see the request.
    action.sa_flags = SA_RESETHAND;
    for (int signal : {SIGTERM, SIGINT}) {
        // A signal ignored from the start stays ignored (a game started in the
        // background of a shell is not for its Ctrl-C).
        struct sigaction before {};
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

int quitSignal() { return gQuitSignal.load(std::memory_order_relaxed); }

const char* quitSignalName(int signal) {
    switch (signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        default:
            return "a signal";
    }
}

}  // namespace app
