#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/event_guard.hpp"

namespace pelto {

class EditorApp;
class MailEditor;

// A command that fails half-way (out of memory while a replace-all or an inserted file builds
// its text) leaves no half change: every text takes back the steps made during the event, and
// the user is told.
class CommandGuard : public EventGuard {
  public:
    explicit CommandGuard(EditorApp& app) : app_(app) {}

    void enter() override;
    void leave() override;
    void failed(bool outOfMemory, std::string_view what) override;

  private:
    struct Mark {
        const MailEditor* editor;
        uint64_t stepsMade;
    };

    EditorApp& app_;
    // One list per event being handled, innermost last; the lists keep their room.
    std::vector<std::vector<Mark>> marks_;
    size_t depth_ = 0;
};

}  // namespace pelto
