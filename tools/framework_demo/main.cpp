// A small program on the framework alone: every kind of control in a dialog, the file dialog,
// the colour dialog and a movable window, in a real terminal. It shows the framework working
// without the editor on top; start it with build/pelto-demo and leave it with Alt+X.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "colours/palette_presets.hpp"
#include "framework/application.hpp"
#include "framework/button.hpp"
#include "framework/cluster.hpp"
#include "framework/colour_dialog.hpp"
#include "framework/desktop.hpp"
#include "framework/dialog.hpp"
#include "framework/file_dialog.hpp"
#include "framework/history_view.hpp"
#include "framework/input_line.hpp"
#include "framework/label.hpp"
#include "framework/list_viewer.hpp"
#include "framework/menu_view.hpp"
#include "framework/message_box_layout.hpp"
#include "framework/scroll_bar.hpp"
#include "framework/static_text.hpp"
#include "framework/status_line.hpp"
#include "framework/window.hpp"
#include "platform/cp437.hpp"
#include "platform/keys.hpp"
#include "platform/ncurses_terminal.hpp"

namespace pelto {
namespace {

// These ids tie the menu and status line entries to the cases in DemoApp::handleEvent, so a new
// entry needs a case there too.
constexpr uint16_t cmdControls = 1100, cmdFiles = 1101, cmdColourDialog = 1102, cmdWindow = 1103;

// Builds the dialog without running it. The list box gets names by address, so the caller must
// keep the vector alive as long as the dialog. add returns a pointer to the new control, and
// labels, the history view and the list take such a pointer, so a control has to be added before
// whatever refers to it.
std::unique_ptr<Dialog> controlsDialog(std::vector<std::string>& names) {
    auto d = std::make_unique<Dialog>(Rect(0, 0, 52, 19), "Steuerelemente");
    d->options |= ofCentered;
    auto* input = d->add(std::make_unique<InputLine>(Rect(3, 3, 34, 4), 40));
    d->insert(std::make_unique<Label>(Rect(2, 2, 20, 3), "~T~ext", input));
    d->insert(std::make_unique<HistoryView>(Rect(34, 3, 37, 4), input, 10));
    auto* boxes = d->add(std::make_unique<CheckBoxes>(
        Rect(3, 6, 24, 9), std::vector<std::string>{"~E~ins", "~Z~wei", "~D~rei"}));
    boxes->setButtonState(0x4, false);
    d->insert(std::make_unique<Label>(Rect(2, 5, 20, 6), "~K~ontrollfelder", boxes));
    auto* radios = d->add(std::make_unique<RadioButtons>(
        Rect(27, 6, 49, 9), std::vector<std::string>{"~R~ot", std::string("~G~rün"_cp), "~B~lau"}));
    d->insert(std::make_unique<Label>(Rect(26, 5, 40, 6), "~F~arbe", radios));
    // The bar occupies column 24, where the list's exclusive right edge lies, and both cover rows
    // 11 to 14.
    auto* bar = d->add(std::make_unique<ScrollBar>(Rect(24, 11, 25, 15)));
    auto* list = d->add(std::make_unique<ListBox>(Rect(3, 11, 24, 15), bar));
    list->newList(&names);
    d->insert(std::make_unique<Label>(Rect(2, 10, 20, 11), "~L~iste", list));
    // The text is joined from two strings because in a single literal "\x03Enter" the E would
    // count as another hex digit of the escape, leaving \x3E and "nter".
    d->insert(std::make_unique<StaticText>(
        Rect(27, 11, 49, 15),
        std::string("\x03Tab wechselt,\r\x03") + std::string("Enter bestätigt."_cp)));
    d->insert(std::make_unique<Button>(Rect(12, 16, 22, 18), "O~K~", cmdOK, bfDefault));
    d->insert(std::make_unique<Button>(Rect(26, 16, 37, 18), "Abbruch", cmdCancel, bfNormal));
    return d;
}

// Menu and status line only name commands; handleEvent carries them out. The dialogs live no
// longer than their case, while colourMemory_ and windows_ last from one command to the next.
class DemoApp : public Application {
  public:
    explicit DemoApp(Terminal& t) : Application(t) {
        setPalette(std::string(presetPalette(ColourPreset::terMail, t.screenKind())));
        setMenuBar(std::make_unique<MenuBar>(
            Rect(0, 0, size.x, 1),
            Menu::of(MenuItem::submenu(
                "~D~emo", 0,
                Menu::of(MenuItem::item("~S~teuerelemente...", cmdControls, 0, 0),
                         MenuItem::item("~D~atei...", cmdFiles, kb::f3, 0, "F3"),
                         MenuItem::item("~F~arben...", cmdColourDialog, 0, 0),
                         MenuItem::item("Fe~n~ster", cmdWindow, 0, 0), MenuItem::separator(),
                         MenuItem::item("~B~eenden", cmdQuit, kb::altX, 0, "Alt+X"))))));
        std::vector<StatusItem> keys{{"~Alt+X~ Beenden", kb::altX, cmdQuit},
                                     {"~F3~ Datei", kb::f3, cmdFiles},
                                     {std::string("~F10~ Menü"_cp), kb::f10, cmdMenu},
                                     {"", kb::f5, cmdZoom},
                                     {"", kb::ctrlF5, cmdResize},
                                     {"", kb::altF3, cmdClose},
                                     {"", kb::f6, cmdNext}};
        setStatusLine(std::make_unique<StatusLine>(Rect(0, size.y - 1, size.x, size.y),
                                                   std::vector<StatusDef>{{0, 0xFFFF, keys}}));
    }

    void handleEvent(Event& event) override {
        // The base class goes first; an event that it leaves as anything but evCommand gets no
        // further than the check below.
        Application::handleEvent(event);
        if (event.what != evCommand) return;
        switch (event.message.command) {
            case cmdControls: {
                // Declared before the dialog and therefore destroyed after it. Thirty entries
                // exceed the list's four rows, so there is something to scroll.
                std::vector<std::string> names;
                for (int i = 1; i <= 30; ++i) names.push_back("Eintrag " + std::to_string(i));
                auto d = controlsDialog(names);
                executeDialog(d.get());
                break;
            }
            case cmdFiles: {
                FileDialog d("*.*", "Datei öffnen"_cp, "~N~ame", fdOpenButton | fdOKButton, 1, 0);
                if (executeDialog(&d) != cmdCancel) showText("\x03" + d.getFileName());
                break;
            }
            case cmdColourDialog: {
                std::vector<ColourGroup> groups{
                    {"Desktop", {{"Farbe", 1}}, 0},
                    {"Menus", {{"Normal", 2}, {std::string("Gewählt"_cp), 5}}, 0}};
                const ColourPresetButton presets[2] = {{"~T~erMail", 1016}, {"X~P~oint", 1017}};
                ColourDialog d(std::move(groups), screenKind(), presets, &colourMemory_);
                // The palette travels as a length-prefixed string: byte 0 holds the length and the
                // entries start at byte 1, so 63 entries fill bytes 0 to 63. One length byte
                // allows at most 255 entries, hence 256 bytes.
                std::string record(256, '\0');
                std::string current(getPalette());
                record[0] = static_cast<char>(current.size());
                record.replace(1, current.size(), current);
                if (executeDialog(&d, record.data()) != cmdCancel) {
                    // Without the cast, a length of 200 would be -56 where char is signed, and
                    // substr would take the whole rest of the record.
                    setPalette(record.substr(1, static_cast<uint8_t>(record[0])));
                    redrawAll();
                }
                break;
            }
            case cmdWindow: {
                // Each window is 40 by 12 and lies one column and one row further on than the
                // last. Numbers run from 1 to 9 and start again: n = 9 gives Rect(14, 11, 54, 23)
                // and number 1.
                int n = windows_++;
                insertWindow(std::make_unique<Window>(Rect(5 + n, 2 + n, 45 + n, 14 + n), "Fenster",
                                                      (n % 9) + 1));
                break;
            }
            default:
                // Returning skips clearEvent, so a command without a case here is not marked as
                // handled.
                return;
        }
        clearEvent(event);
    }

  private:
    void showText(const std::string& text) {
        auto box = makeMessageBox(text, mfInformation | mfOKButton);
        executeDialog(box.get());
    }

    ColourFocusMemory colourMemory_;
    // Counts the windows opened so far; closing one does not lower it.
    int windows_ = 0;
};

}  // namespace
}  // namespace pelto

int main() {
    auto terminal = pelto::NcursesTerminal::open();
    if (!terminal) {
        std::fputs("pelto-demo: no usable terminal\n", stderr);
        return 1;
    }
    // The application works on a reference to the terminal, so it is declared later and destroyed
    // first.
    pelto::DemoApp app(*terminal);
    app.run();
    return 0;
}
