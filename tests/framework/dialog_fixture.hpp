#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "framework/desktop.hpp"
#include "framework/dialog.hpp"
#include "support/test_app.hpp"

namespace pelto::test {

// An application on an 80×25 memory terminal whose palette entry i draws attribute i, so a
// cell's attribute names the application entry a control used. The desktop starts on row 1.
template <class Terminal = ScriptedTerminal>
struct BasicDialogFixture : ::testing::Test {
    Terminal terminal{80, 25};
    Application app{terminal};

    BasicDialogFixture() {
        app.setPalette(identityPalette());
        app.redrawAll();
    }
    // Puts a dialog on the desktop without running it, so the screen can be read.
    template <class D>
    D* show(std::unique_ptr<D> dialog) {
        D* d = dialog.get();
        app.desktop->insert(std::move(dialog));
        pump(app, terminal);
        return d;
    }
    void keys(std::initializer_list<uint16_t> codes, uint8_t shift = 0) {
        for (uint16_t c : codes) terminal.pushKey(c, shift);
    }
    void type(std::string_view cp437) { terminal.pushText(cp437); }
    // A click at screen cell (x, y).
    void click(int x, int y) {
        terminal.pushMouse(TerminalEvent::Kind::mouseDown, x, y);
        terminal.pushMouse(TerminalEvent::Kind::mouseUp, x, y);
    }
    uint16_t run(Dialog& dialog, void* data = nullptr) { return app.executeDialog(&dialog, data); }
    std::string screen(int x, int y, int len) const { return terminal.text(x, y, len); }
    uint8_t attr(int x, int y) const { return terminal.cell(x, y).attr; }
};

using DialogFixture = BasicDialogFixture<>;

// Application entry of dialog palette entry k in a gray dialog.
constexpr uint8_t grayEntry(int k) {
    return static_cast<uint8_t>(31 + k);
}

}  // namespace pelto::test
