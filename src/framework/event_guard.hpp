#pragma once

#include <string_view>

namespace pelto {

class View;
struct Event;

// Handling an event that throws (out of memory in the middle of a command) must not end the
// program: the event loops catch it and let the guard take back what the event changed and tell
// the user; the loop then goes on with the next event.
class EventGuard {
  public:
    virtual ~EventGuard() = default;
    // Before an event is handled; events handled inside the handling of another (a dialog's)
    // nest.
    virtual void enter() = 0;
    virtual void leave() = 0;
    // The event being handled threw: outOfMemory, or another failure described by what.
    virtual void failed(bool outOfMemory, std::string_view what) = 0;
};

// The guard of every event loop; null for none.
void setEventGuard(EventGuard* guard);
// Hands the event to view, guarded: what the handling throws ends there.
void handleGuarded(View& view, Event& event);

}  // namespace pelto
