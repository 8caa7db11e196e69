#include "platform/signals.hpp"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <iterator>

namespace pelto {

namespace {
volatile sig_atomic_t requestedSignal = 0;
volatile sig_atomic_t wakeFd = -1;
bool requestsTaken = false;
volatile CrashRescue crashRescue = nullptr;
std::atomic_flag crashRescueRunning = ATOMIC_FLAG_INIT;

constexpr int crashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previousCrashActions[std::size(crashSignals)];
bool crashHandlersInstalled = false;
void (*volatile terminalPutBack)() = nullptr;

void onCrash(int sig) {
    if (auto putBack = terminalPutBack) putBack();
    runCrashRescue();
    // Raised while the handler blocks it: it ends the program as soon as the handler returns.
    signal(sig, SIG_DFL);
    raise(sig);
}
}  // namespace

int endRequest() {
    return requestedSignal;
}

void requestEnd(int sig) {
    // The interrupted code may still need its errno, which write() can change.
    int saved = errno;
    // The first signal wins; later ones only wake the loop again.
    if (requestedSignal == 0) requestedSignal = sig;
    if (wakeFd >= 0) [[maybe_unused]]
        ssize_t n = write(wakeFd, "e", 1);
    errno = saved;
}

void setEndWakeFd(int fd) {
    wakeFd = fd;
}

void setEndRequestsTaken(bool taken) {
    requestsTaken = taken;
}

bool endRequestsTaken() {
    return requestsTaken;
}

void setCrashRescue(CrashRescue rescue) {
    crashRescue = rescue;
}

void runCrashRescue() {
    // A second crash while the rescue writes, on another thread, must not end the program before
    // the rescue has; the rescuing thread ends it. On the rescuing thread itself every crash
    // signal is held back, so that a fault inside the rescue ends the program at once.
    if (crashRescueRunning.test_and_set()) {
        for (;;) pause();
    }
    if (CrashRescue rescue = crashRescue) rescue();
}

bool crashRescueStarted() {
    return crashRescueRunning.test();
}

void installCrashHandlers(void (*putBackTerminal)()) {
    terminalPutBack = putBackTerminal;
    if (crashHandlersInstalled) return;
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    for (int sig : crashSignals) sigaddset(&sa.sa_mask, sig);
    sa.sa_handler = onCrash;
    for (size_t i = 0; i < std::size(crashSignals); ++i)
        sigaction(crashSignals[i], &sa, &previousCrashActions[i]);
    crashHandlersInstalled = true;
}

void removeCrashHandlers() {
    if (!crashHandlersInstalled) return;
    for (size_t i = 0; i < std::size(crashSignals); ++i)
        sigaction(crashSignals[i], &previousCrashActions[i], nullptr);
    crashHandlersInstalled = false;
    terminalPutBack = nullptr;
}

void endBySignal(int sig) {
    signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    // A signal is normally blocked inside its own handler, where raise() would leave it pending.
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    _exit(128 + sig);
}

}  // namespace pelto
