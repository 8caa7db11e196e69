#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "framework/application.hpp"
#include "platform/memory_terminal.hpp"

namespace pelto::test {

// A memory terminal that fails the test instead of waiting forever when a modal loop
// runs out of scripted input.
class ScriptedTerminal : public MemoryTerminal {
  public:
    using MemoryTerminal::MemoryTerminal;
    bool readEvent(TerminalEvent& event, int timeoutMs) override {
        if (MemoryTerminal::readEvent(event, timeoutMs)) {
            idleReads_ = 0;
            return true;
        }
        if (++idleReads_ > idleLimit)
            throw std::runtime_error("scripted input ran out in a modal loop");
        return false;
    }
    int idleLimit = 1000;

  private:
    int idleReads_ = 0;
};

// Palette entry i holds attribute i, so a test reads which entry a cell was drawn with.
inline std::string identityPalette(int entries = 255) {
    std::string p;
    for (int i = 1; i <= entries; ++i) p += static_cast<char>(i);
    return p;
}

// Handles queued input and posted events until none is left (for views that are not modal).
inline void pump(Application& app, MemoryTerminal& terminal) {
    while (true) {
        Event e;
        app.getEvent(e);
        if (e.what == evNothing && terminal.inputEmpty()) break;
        app.handleEvent(e);
    }
}

}  // namespace pelto::test
