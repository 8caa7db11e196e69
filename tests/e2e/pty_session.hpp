#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.hpp"

struct VTerm;
struct VTermScreen;

namespace pelto::e2e {

// A program running in a pseudo-terminal whose output is read by a real terminal emulator
// (libvterm). The program gets PELTO_HOME (a fresh temporary directory), TERM=xterm-256color
// and LANG=C.UTF-8 besides the test's own environment.
class PtySession {
  public:
    // extraEnv: "NAME=value" entries; they replace the defaults above.
    PtySession(const std::string& program, const std::vector<std::string>& args, int cols = 80,
               int rows = 25, const std::vector<std::string>& extraEnv = {});
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    bool started() const { return pid_ > 0; }
    const std::string& home() const { return home_; }

    // Bytes as the terminal sends them for typed keys and mouse actions.
    void send(std::string_view bytes);
    void resize(int cols, int rows);
    void signal(int sig);
    // Closes the terminal's side, as a closed terminal window does: the program reaches the end
    // of its input. Nothing more is read from it.
    void hangUp();

    // True once the UTF-8 text shows anywhere on the screen; the rest of that screen update
    // has been read as well.
    bool waitForText(std::string_view text, int timeoutMs = 5000);
    std::string rowText(int y);  // UTF-8, without trailing blanks; marks after their character
    std::string screenText();    // all rows, each ended by "\n"
    // Colour of a cell as a palette index; -1 for the terminal's default colour.
    int foreground(int x, int y);
    int background(int x, int y);
    bool bold(int x, int y);
    bool underline(int x, int y);
    Point cursor();

    // The exit code (128 + the signal number when killed by one), -1 after the timeout.
    int waitForExit(int timeoutMs = 5000);

    // What a program must undo when it ends.
    bool altScreen() const { return altScreen_; }
    bool mouseReporting() const { return mouseMode_ != 0; }
    bool cursorVisible() const { return cursorVisible_; }
    // VTERM_PROP_CURSORSHAPE_BLOCK, _UNDERLINE or _BAR_LEFT; a block until the program sets one.
    int cursorShape() const { return cursorShape_; }
    bool waitForCursorShape(int shape, int timeoutMs = 5000);
    bool terminalRestored() const { return !altScreen_ && mouseMode_ == 0 && cursorVisible_; }

  private:
    // Feeds what the program wrote within timeoutMs to the emulator; false when nothing came.
    bool pump(int timeoutMs);
    static int onTermProp(int prop, void* value, void* user);

    pid_t pid_ = -1;
    int master_ = -1;
    int exitCode_ = -1;
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    std::string home_;
    int cols_;
    int rows_;
    bool altScreen_ = false;
    bool cursorVisible_ = true;
    int cursorShape_ = 1;  // VTERM_PROP_CURSORSHAPE_BLOCK
    int mouseMode_ = 0;
};

}  // namespace pelto::e2e
