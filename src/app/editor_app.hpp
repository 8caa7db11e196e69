#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_guard.hpp"
#include "app/tool_table.hpp"
#include "framework/application.hpp"
#include "framework/colour_dialog.hpp"

namespace pelto {

class ClockView;
class EditWindow;
class FreeMemoryView;

// The program's application object. Construction is the start-up sequence, destruction the
// shutdown; in between it routes F1 to the help window, dispatches the program's commands,
// writes the options on every quit attempt and keeps the gadgets up to date.
class EditorApp : public Application {
  public:
    // files: those named on the command line, each opened in its own window, the first one in
    // window 1 and in front, with the cursor on firstLine (counted from 1; 0 leaves it where the
    // file puts it).
    explicit EditorApp(Terminal& terminal, const std::vector<std::string>& files = {},
                       int32_t firstLine = 0);
    ~EditorApp() override;

    void getEvent(Event& event) override;
    Palette getPalette() const override;
    void handleEvent(Event& event) override;
    // Every window is asked first; a quit attempt then writes the options and the history,
    // whatever the windows answered.
    bool valid(uint16_t command) override;
    void idle() override;

    int screenRows = 0;
    int screenCols = 0;
    EditWindow* clipWindow = nullptr;  // hidden, never closed
    ClockView* clock = nullptr;
    FreeMemoryView* freeMemory = nullptr;
    std::array<bool, 10> windowNumberInUse{};  // indexed 1 to 9
    ToolTable toolTable;

  protected:
    // Right and middle buttons do nothing anywhere.
    void filterEvent(Event& event) override;
    // Short while spelling marks are due, so that they follow typing at once.
    int idleTimeoutMs() const override;
    // New windows take the new size; the gadgets follow or make way.
    void applyScreenSize(Point newSize) override;

  private:
    void openCommandLineFiles(const std::vector<std::string>& files, int32_t firstLine);
    void showHelp(Event& event);
    void aboutBox();
    void saveAllOptions();
    void dosShell();
    void colours();
    void saveToolTable();
    // A gadget that would cover a menu title or a status key is hidden until there is room.
    void fitGadgets();

    bool helpShowing_ = false;
    // When the user last did something, or the first screen stood; the dictionaries load once a
    // pause follows.
    std::chrono::steady_clock::time_point lastInput_{};
    ColourFocusMemory colourFocus_;  // for the whole run
    bool marksDue_ = false;          // something happened since the marks were last brought up
    CommandGuard commandGuard_{*this};
};

}  // namespace pelto
