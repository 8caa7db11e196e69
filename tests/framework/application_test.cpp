/*
 * Feeds an application from a scripted terminal and checks how presses pair into double clicks and
 * how a wait ends.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/test_app.hpp"

namespace pelto {

TEST(ApplicationMouse, AThirdClickStartsANewPair) {
    test::ScriptedTerminal terminal(80, 25);
    Application app(terminal);
    // An hour keeps all presses within the limit, however slowly the test runs.
    app.doubleClickTime = std::chrono::hours(1);
    using K = TerminalEvent::Kind;
    for (int i = 0; i < 4; ++i) {
        terminal.pushMouse(K::mouseDown, 10, 10);
        terminal.pushMouse(K::mouseUp, 10, 10);
    }
    std::vector<bool> doubles;
    // Four presses and four releases make eight events.
    for (int i = 0; i < 8; ++i) {
        Event e;
        app.getEvent(e);
        if (e.what == evMouseDown) doubles.push_back(e.mouse.doubleClick);
    }
    EXPECT_EQ(doubles, (std::vector<bool>{false, true, false, true}));
}

TEST(ApplicationWait, EndsWhenDoneOrHandsTheFirstKeyBackToTheEventLoop) {
    test::ScriptedTerminal terminal(80, 25);
    Application app(terminal);
    int looks = 0;
    EXPECT_TRUE(app.waitUntil([&] { return ++looks == 3; }));
    EXPECT_EQ(looks, 3);

    terminal.pushText("ab");
    // The condition stays false, so the typed key ends the wait; "a" must still be read before
    // "b".
    EXPECT_FALSE(app.waitUntil([] { return false; }));
    std::string typed;
    for (int i = 0; i < 2; ++i) {
        Event e;
        app.getEvent(e);
        if (e.what == evKeyDown) typed += static_cast<char>(e.key.charCode());
    }
    EXPECT_EQ(typed, "ab");
}

}  // namespace pelto
