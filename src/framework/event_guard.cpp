#include "framework/event_guard.hpp"

#include <new>
#include <stdexcept>
#include <string>

#include "framework/view.hpp"

namespace pelto {

namespace {

EventGuard* theGuard = nullptr;

class Entered {
  public:
    explicit Entered(EventGuard* guard) : guard_(guard) {
        if (guard_ != nullptr) guard_->enter();
    }
    ~Entered() {
        if (guard_ != nullptr) guard_->leave();
    }
    Entered(const Entered&) = delete;
    Entered& operator=(const Entered&) = delete;

  private:
    EventGuard* guard_;
};

}  // namespace

void setEventGuard(EventGuard* guard) {
    theGuard = guard;
}

void handleGuarded(View& view, Event& event) {
    EventGuard* guard = theGuard;
    const Entered entered(guard);
    bool outOfMemory = false;
    std::string what;
    try {
        view.handleEvent(event);
        return;
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    } catch (const std::length_error&) {
        // A container asked for more than it can ever hold.
        outOfMemory = true;
    } catch (const std::exception& e) {
        what = e.what();
    }
    view.clearEvent(event);
    if (guard != nullptr) guard->failed(outOfMemory, what);
}

}  // namespace pelto
