#include <quorvane/StopSignals.h>

#include <csignal>
#include <initializer_list>

namespace qv {

namespace {

volatile std::sig_atomic_t caughtSignal = 0;

// Only what is safe in a handler: one store.
void note(int signal) {
    if (caughtSignal == 0) {
        caughtSignal = signal;
    }
}

}  // namespace

void StopSignals::install() {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        // Ignored when the game started (nohup, a background job): it
        // stays ignored, as the one who started the game asked.
        struct sigaction before {};
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = note;
        sigemptyset(&action.sa_mask);
        // The next one takes the default way: a game stuck in a frame can
        // still be stopped.
        action.sa_flags = SA_RESETHAND | SA_RESTART;
        sigaction(signal, &action, nullptr);
    }
}

int StopSignals::caught() { return caughtSignal; }

void StopSignals::forget() { caughtSignal = 0; }

}  // namespace qv
