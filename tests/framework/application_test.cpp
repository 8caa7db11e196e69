/*
 * Drives an Application from a scripted terminal to check how clicks pair up and how waitFor
 * treats input that arrives during a wait. Events are queued first; then either getEvent reads
 * them directly, or a wait runs and getEvent shows which keys it left behind. The result of
 * waitFor tells whether the condition, a key, Esc or a request to end the program stopped it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/keys.hpp"
#include "platform/signals.hpp"
#include "support/test_app.hpp"

namespace pelto {

TEST(ApplicationMouse, AThirdClickStartsANewPair) {
    test::ScriptedTerminal terminal(80, 25);
    Application app(terminal);
    // An hour keeps a slow test run from splitting a pair, so only the count of clicks decides.
    app.doubleClickTime = std::chrono::hours(1);
    using K = TerminalEvent::Kind;
    for (int i = 0; i < 4; ++i) {
        terminal.pushMouse(K::mouseDown, 10, 10);
        terminal.pushMouse(K::mouseUp, 10, 10);
    }
    std::vector<bool> doubles;
    // Four presses and four releases make eight events; only the presses carry the answer looked
    // at here.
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
    EXPECT_EQ(app.waitFor([&] { return ++looks == 3; }, KeysWhileWaiting::endTheWait, false),
              WaitEnd::done);
    // The condition is not asked again once it has come true.
    EXPECT_EQ(looks, 3);

    terminal.pushText("ab");
    // This condition never comes true, so only the typed key can end the wait, and "a" must still
    // be there afterwards along with "b".
    EXPECT_EQ(app.waitFor([] { return false; }, KeysWhileWaiting::endTheWait, false),
              WaitEnd::input);
    std::string typed;
    for (int i = 0; i < 2; ++i) {
        Event e;
        app.getEvent(e);
        if (e.what == evKeyDown) typed += static_cast<char>(e.key.charCode());
    }
    EXPECT_EQ(typed, "ab");
}

namespace {

// The keys the event loop gets after a wait.
std::string keysAfterwards(Application& app) {
    std::string typed;
    for (;;) {
        Event e;
        app.getEvent(e);
        // The first event that is no key marks the end of the queued input.
        if (e.what != evKeyDown) return typed;
        // Esc is written as '^' so that its place among the letters shows in the result.
        typed += e.key.keyCode == kb::esc ? '^' : static_cast<char>(e.key.charCode());
    }
}

}  // namespace

// Nothing typed while the program waits is lost, a window change is followed at once, and Esc
// ends the wait only where it may.
TEST(ApplicationWait, KeysWindowChangesAndEscWhileWaiting) {
    // The input is "ab", Esc, "c" each time. Where Esc ends the wait it is used up, but "a" and
    // "b" before it are kept: "abc". Where the first key ends it, Esc is not reached and stays:
    // "ab^c", or "b^c" when that key is taken. The 1000 looks leave the input time to end the wait
    // first.
    const struct {
        const char* what;
        KeysWhileWaiting keys;
        bool escapes;
        int looksUntilDone;
        WaitEnd end;
        const char* afterwards;
    } cases[] = {
        {"kept for later", KeysWhileWaiting::keptForLater, false, 20, WaitEnd::done, "ab^c"},
        {"kept, Esc ends", KeysWhileWaiting::keptForLater, true, 1000, WaitEnd::escape, "abc"},
        {"the first key ends", KeysWhileWaiting::endTheWait, true, 1000, WaitEnd::input, "ab^c"},
        {"press a key", KeysWhileWaiting::endAndTaken, true, 1000, WaitEnd::input, "b^c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScriptedTerminal terminal(80, 25);
        Application app(terminal);
        // Queued ahead of the keys, so that a wait ended by the first key has met it too.
        terminal.pushResize(100, 30);
        terminal.pushText("ab");
        terminal.pushKey(kb::esc);
        terminal.pushText("c");
        int looks = 0;
        EXPECT_EQ(app.waitFor([&] { return ++looks >= c.looksUntilDone; }, c.keys, c.escapes),
                  c.end);
        // Checked before getEvent runs, so the wait itself must have taken on the new size.
        EXPECT_EQ(app.size, (Point{100, 30}));
        EXPECT_EQ(keysAfterwards(app), c.afterwards);
    }
}

// A hang-up while the program waits for a helper thread goes to the rescue at once.
TEST(ApplicationWait, ARequestToEndEndsEveryWaitAtOnce) {
    // Runs in a child process, which keeps the request to end and the exit away from the other
    // tests. The condition never comes true, so only the request can end the wait; exit code 0
    // needs both calls to report it within a second.
    EXPECT_EXIT(
        {
            test::ScriptedTerminal terminal(80, 25);
            Application app(terminal);
            requestEnd(SIGHUP);
            const auto start = std::chrono::steady_clock::now();
            const bool ended = app.waitFor([] { return false; }, KeysWhileWaiting::keptForLater,
                                           true) == WaitEnd::endRequested &&
                               app.lookBetweenWork(true) == WaitEnd::endRequested;
            std::exit(ended && std::chrono::steady_clock::now() - start < std::chrono::seconds(1)
                          ? 0
                          : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace pelto
