#pragma once

#include <pthread.h>
#include <signal.h>

#include <thread>
#include <utility>

namespace pelto {

// While it lives, the calling thread takes no signal, and a thread it starts meanwhile takes none
// ever: the program's handlers (the rescue on a hang-up, the terminal's resize) expect to run on
// the main thread.
class SignalsHeldBack {
  public:
    SignalsHeldBack() {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &old_);
    }
    ~SignalsHeldBack() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
    SignalsHeldBack(const SignalsHeldBack&) = delete;
    SignalsHeldBack& operator=(const SignalsHeldBack&) = delete;

  private:
    sigset_t old_;
};

// Starts a thread that takes no signal. Throws as std::thread does.
template <class Function>
std::thread signalFreeThread(Function&& function) {
    const SignalsHeldBack held;
    return std::thread(std::forward<Function>(function));
}

}  // namespace pelto
