/*
 * Gives a window the behaviour of a dialog: its colours, its closing keys and commands, and the
 * checks before it ends. Events go to the controls first, through the base class, and only what
 * they leave is treated here. A modal run ends with the command as its result, after which the
 * controls are told to record their history.
 */
#include "framework/dialog.hpp"

#include <array>

#include "framework/draw_buffer.hpp"
#include "platform/cp437.hpp"
#include "platform/keys.hpp"

namespace pelto {

namespace {

constexpr size_t dialogEntries = 32;

// Entry i maps to first + i. The highest value, 96 + 31 = 127, still fits a signed char.
constexpr std::array<char, dialogEntries> dialogPalette(int first) {
    std::array<char, dialogEntries> p{};
    for (size_t i = 0; i < dialogEntries; ++i) p[i] = static_cast<char>(first + i);
    return p;
}

constexpr auto grayDialog = dialogPalette(32);
constexpr auto blueDialog = dialogPalette(64);
constexpr auto cyanDialog = dialogPalette(96);

}  // namespace

Dialog::Dialog(const Rect& bounds, std::string_view aTitle) : Window(bounds, aTitle, 0) {
    growMode = 0;
    flags = wfMove | wfClose;
    scheme = WindowScheme::gray;
}

Palette Dialog::getPalette() const {
    switch (scheme) {
        case WindowScheme::blue:
            return Palette(blueDialog.data(), dialogEntries);
        case WindowScheme::cyan:
            return Palette(cyanDialog.data(), dialogEntries);
        case WindowScheme::gray:
            break;
    }
    return Palette(grayDialog.data(), dialogEntries);
}

void Dialog::handleEvent(Event& event) {
    Window::handleEvent(event);
    if (event.what == evKeyDown) {
        if (event.key.keyCode == kb::esc) {
            // The key turns into a command in place and falls through to the switch below, so Esc
            // and a Cancel button take the same path.
            event = Event::command(cmdCancel);
        } else if (event.key.keyCode == kb::enter) {
            // If no view takes the broadcast, Enter stays uncleared.
            if (message(this, evBroadcast, cmdDefault, nullptr)) clearEvent(event);
            return;
        }
    }
    if (event.what != evCommand) return;
    switch (event.message.command) {
        case cmdOK:
        case cmdCancel:
        case cmdYes:
        case cmdNo:
            if (state & sfModal) {
                endModal(event.message.command);
                clearEvent(event);
            } else if (event.message.command == cmdCancel) {
                // Cleared beforehand, so nothing here touches the dialog after close(). OK, Yes
                // and No do nothing in a dialog that is not modal and stay in the event.
                clearEvent(event);
                close();
            }
            break;
        default:
            break;
    }
}

bool Dialog::valid(uint16_t command) {
    if (command == cmdCancel || command == cmdClose) return true;
    // Losing the focus is left to the base class, so moving on does not demand that every control
    // be filled in correctly.
    if (command == cmdReleasedFocus) return Window::valid(command);
    const auto& views = children();
    // New controls are in front, so tab order is the reverse of the child order.
    for (auto it = views.rbegin(); it != views.rend(); ++it)
        if (!(*it)->valid(command)) return false;
    return true;
}

uint16_t Dialog::execute() {
    uint16_t result = Window::execute();
    if (result != cmdCancel) message(this, evBroadcast, cmdRecordHistory, nullptr);
    return result;
}

bool isHotKey(const Event& event, std::string_view text, bool plainLetter) {
    if (event.what != evKeyDown) return false;
    auto hot = cp437::upperCase(static_cast<uint8_t>(hotKeyOf(text)));
    // Without this test a text lacking a marker could match a key that has no character, as both
    // give 0.
    if (hot == 0) return false;
    auto alt = static_cast<uint8_t>(kb::charOfAltCode(event.key.keyCode));
    // An Alt letter decides alone; it never falls back to the plain comparison.
    if (alt != 0) return alt == hot;
    // Ctrl and Alt combinations carry no typed letter.
    if (!plainLetter || (event.shiftState & (kb::ctrlShift | kb::altShift))) return false;
    return cp437::upperCase(event.key.charCode()) == hot;
}

bool plainHotKeyAllowed(const View& control) {
    return (control.state & sfFocused) ||
           (control.owner && control.owner->phase == Group::Phase::postProcess);
}

}  // namespace pelto
