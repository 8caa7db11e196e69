#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/group.hpp"
#include "platform/terminal.hpp"

namespace pelto {

class Desktop;
class MenuBar;
class StatusLine;

// How a wait ended.
enum class WaitEnd {
    done,          // what was waited for is there
    escape,        // Esc, taken
    input,         // a key or click, left for the event loop (or taken, as asked)
    endRequested,  // the program is to end (a hang-up): the event loop takes it up
};

// What a key or click does while the program waits.
enum class KeysWhileWaiting {
    endTheWait,    // ends it; the event loop gets it afterwards
    endAndTaken,   // a key ends it and is taken ("press a key"); a click is kept for later
    keptForLater,  // the wait goes on; it is handled after the wait
};

// The root of the view tree: owns the terminal connection, the menu bar, the desktop and the
// status line, runs the event loop and supplies the application palette.
class Application : public Group {
  public:
    explicit Application(Terminal& terminal);
    ~Application() override;

    static Application* instance();
    Terminal& terminal() { return terminal_; }
    ScreenKind screenKind() const { return terminal_.screenKind(); }

    Desktop* desktop = nullptr;
    MenuBar* menuBar = nullptr;
    StatusLine* statusLine = nullptr;

    // Replace the standard parts; each is inserted at its place (menu bar on the top row,
    // status line on the bottom row, desktop in between).
    void setMenuBar(std::unique_ptr<MenuBar> bar);
    void setStatusLine(std::unique_ptr<StatusLine> line);
    void setDesktop(std::unique_ptr<Desktop> desk);

    uint16_t run();
    // The palette of the whole program: one attribute per entry.
    Palette getPalette() const override;
    void setPalette(std::string palette);

    void getEvent(Event& event) override;
    void putEvent(const Event& event) override;
    void handleEvent(Event& event) override;
    virtual void idle();
    // The one wait of the program for work elsewhere, a helper thread or a load: until done()
    // holds, the screen stands as it is and follows window changes, and nothing typed is lost
    // (see KeysWhileWaiting). With escapes, Esc ends the wait. A request to end the program
    // ends it at once. The wait never spins: it sleeps in the terminal between looks.
    WaitEnd waitFor(const std::function<bool()>& done, KeysWhileWaiting keys, bool escapes);
    // For work on this thread that looks now and then: one look at the input, without waiting;
    // done when nothing ends the work.
    WaitEnd lookBetweenWork(bool escapes);
    // Steps aside for a child program: the terminal goes back to the shell and returns.
    void suspend();
    void resume();
    // The whole screen is drawn afresh (after a palette change or a child program).
    void redrawAll();

    // Runs a dialog or other view modally on the desktop; the caller keeps ownership.
    uint16_t executeDialog(View* dialog, void* data = nullptr);
    // Inserts a window into the desktop after its validity check; refuses (and returns null)
    // when the check fails, destroying the window.
    View* insertWindow(std::unique_ptr<View> window);
    // Destroys a view once no handler is using it any more.
    void destroyLater(std::unique_ptr<View> view);

    // Double clicks: presses of the same button within this time.
    std::chrono::milliseconds doubleClickTime{400};
    std::chrono::milliseconds repeatDelay{250};
    std::chrono::milliseconds repeatInterval{60};

  protected:
    // Sees every event before anything acts on it, the status line included; an event it
    // clears is dropped.
    virtual void filterEvent(Event&) {}
    // How long getEvent may wait for input before idle must run again.
    virtual int idleTimeoutMs() const { return 250; }
    // The terminal took a new size: every view follows, and windows and dialogs that a smaller
    // screen would cut come back inside.
    virtual void applyScreenSize(Point size);

  private:
    // One look at the input, waiting up to timeoutMs: what ends the wait, when anything does.
    std::optional<WaitEnd> lookAtInput(int timeoutMs, KeysWhileWaiting keys, bool escapes);
    void updateCursor();
    bool translateTerminalEvent(const TerminalEvent& in, Event& out);
    void mouseAutoRepeat(Event& event);

    Terminal& terminal_;
    std::string palette_;
    std::vector<Event> pending_;
    std::vector<std::unique_ptr<View>> graveyard_;
    // Mouse state for double clicks and auto-repeat.
    uint8_t buttons_ = 0;
    Point lastMouse_;
    std::optional<std::chrono::steady_clock::time_point> lastPress_;  // none after a pair
    std::chrono::steady_clock::time_point lastMouseEvent_{};
    Point lastPressWhere_;
    uint8_t lastPressButtons_ = 0;
    uint8_t lastShift_ = 0;
    int handleDepth_ = 0;
};

}  // namespace pelto
