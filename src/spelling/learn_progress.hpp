#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

namespace pelto {

class StaticText;
class View;

// The confirmation before a text is learned, a warning box of 40 by 15 with OK and Cancel;
// returns the command answered.
uint16_t runLearnTextQuestion(std::string_view text);

// The small window that shows how many words a text taught so far. It lies over everything while
// the walk runs, without taking the event loop; the application's wait looks at the input.
class LearnProgress {
  public:
    LearnProgress();
    ~LearnProgress();
    LearnProgress(const LearnProgress&) = delete;
    LearnProgress& operator=(const LearnProgress&) = delete;

    // Shows the count and looks for Esc; false when the walk must stop (Esc, or the program is to
    // end). Other keys are kept for afterwards. Redrawing and looking happen only every few
    // milliseconds, so a long text is not slowed down.
    bool update(int32_t count);
    // Shows the final count and waits for a key.
    void finish(int32_t count);

  private:
    void show(std::string_view state, int32_t count, std::string_view hint);

    View* window_ = nullptr;  // owned by the desktop while shown
    StaticText* counter_ = nullptr;
    StaticText* hint_ = nullptr;
    std::chrono::steady_clock::time_point nextLook_{};
};

}  // namespace pelto
