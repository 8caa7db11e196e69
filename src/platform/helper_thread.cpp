/*
 * Blocks six signals for the calling thread at construction and restores its mask at destruction.
 */
#include "platform/helper_thread.hpp"

#include <pthread.h>

namespace pelto {

OutsideSignalsHeldBack::OutsideSignalsHeldBack() {
    sigset_t outside;
    sigemptyset(&outside);
    for (int sig : {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGWINCH, SIGCHLD}) sigaddset(&outside, sig);
    pthread_sigmask(SIG_BLOCK, &outside, &old_);
}

OutsideSignalsHeldBack::~OutsideSignalsHeldBack() {
    // Restoring the saved mask instead of unblocking keeps nested holds intact.
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
}

}  // namespace pelto
