/*
 * Shows or runs a dialog with an input line and three buttons on a scripted terminal, then checks
 * the drawn cells, the focus and the command that ends the dialog. Input is queued first and
 * handled when the test pumps the application or runs the dialog.
 */
#include "framework/button.hpp"

#include <gtest/gtest.h>

#include "dialog_fixture.hpp"
#include "framework/input_line.hpp"
#include "platform/keys.hpp"

namespace pelto {

namespace {

constexpr uint16_t cmdSpare = 200;  // a disableable command of the test

struct ButtonTest : test::DialogFixture {
    std::unique_ptr<Dialog> dialog = std::make_unique<Dialog>(Rect(0, 0, 50, 8), "Knopf");
    // These four point into the dialog, which owns the views; they stay usable after show() takes
    // the dialog over.
    InputLine* line;
    Button* ok;
    Button* cancel;
    Button* spare;

    // The order of adding is the Tab order: line, OK, Abbruch, Weiter.
    ButtonTest() {
        View::enableCommand(cmdSpare);
        line = dialog->add(std::make_unique<InputLine>(Rect(2, 1, 20, 2), 10));
        ok = dialog->add(std::make_unique<Button>(Rect(5, 3, 15, 5), "O~K~", cmdOK, bfDefault));
        cancel = dialog->add(
            std::make_unique<Button>(Rect(17, 3, 27, 5), "Abbruch", cmdCancel, bfNormal));
        spare = dialog->add(std::make_unique<Button>(Rect(29, 3, 39, 5), "~W~eiter", cmdSpare, 0));
    }
    // The set of enabled commands is shared by all views, so a test that disables this one must
    // not leave it so for the next.
    ~ButtonTest() override { View::enableCommand(cmdSpare); }
};

}  // namespace

TEST_F(ButtonTest, FaceTitleAndShadowInTheirPaletteEntries) {
    show(std::move(dialog));
    // OK at dialog (5,3) = screen (5,4): face columns 5-13, shadow column 14, bottom row 5.
    EXPECT_EQ(screen(5, 4, 10), "   OK    \xDC");
    EXPECT_EQ(attr(5, 4), test::grayEntry(11));  // default button
    EXPECT_EQ(attr(9, 4), test::grayEntry(14));  // "K", the shortcut
    EXPECT_EQ(attr(14, 4), test::grayEntry(15));
    EXPECT_EQ(screen(5, 5, 10), " \xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF");
    EXPECT_EQ(attr(6, 5), test::grayEntry(15));
    EXPECT_EQ(screen(17, 4, 9), " Abbruch ");
    EXPECT_EQ(attr(17, 4), test::grayEntry(10));  // normal button
}

TEST_F(ButtonTest, FocusedButtonTakesTheDefaultLookFromTheDefaultButton) {
    show(std::move(dialog));
    keys({kb::tab, kb::tab});  // the line, OK, Abbruch
    test::pump(app, terminal);
    EXPECT_EQ(attr(17, 4), test::grayEntry(12));  // focused
    EXPECT_EQ(attr(5, 4), test::grayEntry(10));   // OK now looks normal
    keys({kb::shiftTab, kb::shiftTab});
    test::pump(app, terminal);
    EXPECT_EQ(attr(5, 4), test::grayEntry(11));
}

TEST_F(ButtonTest, DisabledWithItsCommandAndSkippedByTab) {
    View::disableCommand(cmdSpare);
    // A button made after its command was disabled starts disabled; the one in the dialog was made
    // before and has to follow the change.
    Button b(Rect(0, 0, 10, 2), "~W~eiter", cmdSpare, 0);
    EXPECT_TRUE(b.getState(sfDisabled));
    show(std::move(dialog));
    EXPECT_TRUE(spare->getState(sfDisabled));
    EXPECT_EQ(attr(31, 4), test::grayEntry(13));
    keys({kb::altW});  // no effect while disabled
    // Going back from the line would reach Weiter first; being disabled, it is passed over for
    // Abbruch.
    keys({kb::shiftTab});
    test::pump(app, terminal);
    auto* d = static_cast<Dialog*>(app.desktop->current);
    EXPECT_EQ(d->current, cancel);
    View::enableCommand(cmdSpare);
    test::pump(app, terminal);  // the command set change reaches the button
    EXPECT_FALSE(spare->getState(sfDisabled));
    EXPECT_EQ(attr(31, 4), test::grayEntry(10));
}

TEST_F(ButtonTest, MousePressCountsOnlyWhenReleasedOnTheButton) {
    // Pressed on Abbruch and released below it: nothing; a click on OK ends the run.
    terminal.pushMouse(TerminalEvent::Kind::mouseDown, 18, 4);
    terminal.pushMouse(TerminalEvent::Kind::mouseMove, 18, 7);
    terminal.pushMouse(TerminalEvent::Kind::mouseUp, 18, 7);
    click(6, 4);
    // Had the first press counted, the run would have ended with cmdCancel.
    EXPECT_EQ(run(*dialog), cmdOK);
}

TEST_F(ButtonTest, SpaceAndEnterPressTheFocusedButton) {
    for (uint16_t key : {kb::space, kb::enter}) {
        // The dialog is used twice, and the first round leaves the focus on Abbruch. Enter must
        // then press the focused button, not the default one.
        line->select();
        keys({kb::tab, kb::tab, key});
        EXPECT_EQ(run(*dialog), cmdCancel);
    }
}

}  // namespace pelto
