#include "framework/scroll_bar.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "dialog_fixture.hpp"
#include "platform/keys.hpp"

namespace pelto {

namespace {

// Releases the held mouse button after a number of reads without input, so a test decides how
// often the held button repeats.
struct HoldingTerminal : test::ScriptedTerminal {
    using ScriptedTerminal::ScriptedTerminal;
    int repeats = -1;
    Point where;
    bool readEvent(TerminalEvent& event, int timeoutMs) override {
        if (ScriptedTerminal::readEvent(event, timeoutMs)) return true;
        if (repeats < 0 || repeats-- > 0) return false;
        event = TerminalEvent{};
        event.kind = TerminalEvent::Kind::mouseUp;
        event.where = where;
        return true;
    }
};

// Notes the broadcasts that reach the owner.
struct Listener : View {
    std::vector<std::pair<uint16_t, int>> heard;  // command, bar value
    Listener() : View(Rect(0, 0, 0, 0)) { eventMask |= evBroadcast; }
    void handleEvent(Event& event) override {
        if (event.what == evBroadcast && (event.message.command == cmdScrollBarChanged ||
                                          event.message.command == cmdScrollBarClicked))
            heard.emplace_back(event.message.command,
                               static_cast<ScrollBar*>(event.message.infoPtr)->value);
    }
};

struct ScrollBarTest : test::BasicDialogFixture<HoldingTerminal> {
    ScrollBar* bar = nullptr;
    Listener* listener = nullptr;

    // A vertical bar of 10 rows at dialog (30,1), screen column 30, rows 2-11.
    void showBar(Rect bounds) {
        auto dialog = std::make_unique<Dialog>(Rect(0, 0, 50, 14), "");
        listener = dialog->add(std::make_unique<Listener>());
        bar = dialog->add(std::make_unique<ScrollBar>(bounds));
        bar->setParams(0, 0, 100, 10, 1);
        show(std::move(dialog));
        listener->heard.clear();
    }
    void mouseDown(int x, int y) {
        terminal.pushMouse(TerminalEvent::Kind::mouseDown, x, y);
        terminal.where = {x, y};
    }
};

}  // namespace

TEST_F(ScrollBarTest, DrawsArrowsPageAreaAndIndicator) {
    showBar(Rect(30, 1, 31, 11));
    EXPECT_EQ(terminal.cell(30, 2).ch, 0x1E);
    EXPECT_EQ(terminal.cell(30, 3).ch, 0xFE);
    EXPECT_EQ(terminal.cell(30, 4).ch, 0xB1);
    EXPECT_EQ(terminal.cell(30, 11).ch, 0x1F);
    EXPECT_EQ(attr(30, 2), test::grayEntry(5));
    EXPECT_EQ(attr(30, 4), test::grayEntry(4));
    bar->setValue(100);
    test::pump(app, terminal);
    EXPECT_EQ(terminal.cell(30, 10).ch, 0xFE);
    bar->setValue(50);
    test::pump(app, terminal);
    EXPECT_EQ(terminal.cell(30, 7).ch, 0xFE);  // halfway along the 8-cell track (+ rounding)
}

TEST_F(ScrollBarTest, MouseOnArrowsPagesAndIndicator) {
    struct Case {
        int startValue;
        int y;       // screen row pressed
        int dragTo;  // row released at (the same row: a click)
        int value;
    };
    const std::vector<Case> cases = {
        {50, 2, 2, 49},    // up arrow
        {50, 11, 11, 51},  // down arrow
        {50, 3, 3, 40},    // page area above the indicator
        {50, 10, 10, 60},  // page area below
        {0, 3, 10, 100},   // indicator dragged to the end
        {100, 10, 6, 43},  // and back to the fourth track cell
    };
    for (const Case& c : cases) {
        showBar(Rect(30, 1, 31, 11));
        bar->setValue(c.startValue);
        listener->heard.clear();
        terminal.repeats = 0;
        mouseDown(30, c.y);
        terminal.pushMouse(TerminalEvent::Kind::mouseMove, 30, c.dragTo);
        terminal.where = {30, c.dragTo};
        test::pump(app, terminal);
        EXPECT_EQ(bar->value, c.value) << "row " << c.y;
        ASSERT_FALSE(listener->heard.empty());
        EXPECT_EQ(listener->heard.front().first, cmdScrollBarClicked);
        EXPECT_EQ(listener->heard.back(), std::make_pair(cmdScrollBarChanged, c.value));
        app.desktop->remove(app.desktop->current);
    }
}

TEST_F(ScrollBarTest, HeldArrowRepeats) {
    showBar(Rect(30, 1, 31, 11));
    terminal.repeats = 4;
    mouseDown(30, 11);
    test::pump(app, terminal);
    EXPECT_EQ(bar->value, 5);  // the press and four repeats
}

TEST_F(ScrollBarTest, KeysMoveTheValueWithinItsRange) {
    struct Case {
        Rect bounds;
        int start;
        uint16_t key;
        int value;
    };
    const std::vector<Case> cases = {
        {Rect(30, 1, 31, 11), 50, kb::up, 49},    {Rect(30, 1, 31, 11), 50, kb::pgDn, 60},
        {Rect(30, 1, 31, 11), 5, kb::pgUp, 0},    {Rect(30, 1, 31, 11), 50, kb::ctrlPgDn, 100},
        {Rect(2, 12, 40, 13), 50, kb::right, 51}, {Rect(2, 12, 40, 13), 50, kb::ctrlLeft, 40},
        {Rect(2, 12, 40, 13), 50, kb::home, 0},   {Rect(2, 12, 40, 13), 98, kb::end, 100},
    };
    for (const Case& c : cases) {
        showBar(c.bounds);
        bar->handleKeys();
        bar->setValue(c.start);
        keys({c.key});
        test::pump(app, terminal);
        EXPECT_EQ(bar->value, c.value) << "key " << c.key;
        app.desktop->remove(app.desktop->current);
    }
}

}  // namespace pelto
