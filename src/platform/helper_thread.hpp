#pragma once

#include <signal.h>

#include <thread>
#include <utility>

namespace pelto {

// While it lives, the calling thread takes none of the signals that come from outside (a
// hang-up, a request to end, an interrupt, a window change, a child's end), and a thread it
// starts meanwhile never takes them: their handlers expect the main thread. A fault the thread
// itself causes is never held back, so that it reaches the crash rescue.
class OutsideSignalsHeldBack {
  public:
    OutsideSignalsHeldBack();
    ~OutsideSignalsHeldBack();
    OutsideSignalsHeldBack(const OutsideSignalsHeldBack&) = delete;
    OutsideSignalsHeldBack& operator=(const OutsideSignalsHeldBack&) = delete;

  private:
    sigset_t old_;
};

// Starts a thread that takes no signal from outside. Throws as std::thread does.
template <class Function>
std::thread helperThread(Function&& function) {
    const OutsideSignalsHeldBack held;
    return std::thread(std::forward<Function>(function));
}

}  // namespace pelto
