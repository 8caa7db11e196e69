/*
 * Holds the state shared by signal handlers and the event loop: a handler leaves its signal number
 * and writes to a descriptor, and the loop reads the number later.
 */
#include "platform/signals.hpp"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace pelto {

namespace {
volatile sig_atomic_t requestedSignal = 0;
volatile sig_atomic_t wakeFd = -1;
bool requestsTaken = false;
volatile CrashRescue crashRescue = nullptr;
volatile sig_atomic_t crashRescueRunning = 0;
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
    // A crash inside the rescue must not start it again.
    if (crashRescueRunning) return;
    crashRescueRunning = 1;
    if (CrashRescue rescue = crashRescue) rescue();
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
