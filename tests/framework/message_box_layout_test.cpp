/*
 * Checks message boxes and a printf-like formatter. A box is first inspected unshown, for bounds,
 * title and buttons, and then either drawn on the scripted screen or run with queued keys to see
 * which command ends it. The box tests share the dialog fixture's terminal and desktop; the
 * formatter cases are plain calls that need neither.
 */
#include "framework/message_box_layout.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "dialog_fixture.hpp"
#include "framework/button.hpp"
#include "framework/static_text.hpp"
#include "platform/cp437.hpp"
#include "platform/keys.hpp"

namespace pelto {

namespace {

using MessageBoxTest = test::DialogFixture;

// Walks the children in reverse because the list holds the buttons from right to left. The result
// runs from left to right, which the checks by index and by front() rely on.
std::vector<Button*> buttonsOf(Dialog& d) {
    std::vector<Button*> out;
    const auto& views = d.children();
    for (auto it = views.rbegin(); it != views.rend(); ++it)
        if (auto* b = dynamic_cast<Button*>(*it)) out.push_back(b);
    return out;
}

}  // namespace

TEST_F(MessageBoxTest, YesNoCancelBoxIsFortyWideWithThreeCentredButtons) {
    // The leading control character stands in its own literal because a hex escape takes every hex
    // digit that follows, and the D of "Datei" is one.
    auto box = makeMessageBox(
        "\x03"
        "Datei speichern?",
        mfInformation | mfYesButton | mfNoButton | mfCancelButton);
    // Centred on the 80×23 desktop.
    EXPECT_EQ(box->getBounds(), Rect(20, 7, 60, 16));
    EXPECT_EQ(box->title, "Information");
    auto buttons = buttonsOf(*box);
    ASSERT_EQ(buttons.size(), 3u);
    const std::vector<std::pair<std::string, uint16_t>> expected = {
        {"~J~a", cmdYes}, {"~N~ein", cmdNo}, {"Abbruch", cmdCancel}};
    for (size_t i = 0; i < 3; ++i) {
        // Three buttons of 10 columns with gaps of 2 take 34 of the 40 columns, which leaves 3 on
        // each side, so they start at 3, 15 and 27.
        EXPECT_EQ(buttons[i]->getBounds(),
                  Rect(3 + 12 * static_cast<int>(i), 6, 13 + 12 * static_cast<int>(i), 8));
        EXPECT_EQ(buttons[i]->title, expected[i].first);
        EXPECT_EQ(buttons[i]->command, expected[i].second);
        EXPECT_FALSE(buttons[i]->flags & bfDefault);
    }
    EXPECT_EQ(box->current, buttons[0]);
    // Showing the box gives up ownership and leaves the pointer null, so every check through box
    // has to come before this.
    show(std::move(box));
    // The text area is 35 columns wide; 16 characters leave 19 blanks, and the odd one goes to the
    // right.
    EXPECT_EQ(screen(20, 10, 40).substr(3, 35),
              std::string(9, ' ') + "Datei speichern?" + std::string(10, ' '));
}

TEST_F(MessageBoxTest, EnterPressesTheFocusedButtonAndEscCancels) {
    struct Case {
        uint16_t flags;
        std::vector<uint16_t> keys;
        uint16_t result;
    };
    const std::vector<Case> cases = {
        {0x0B02, {kb::enter}, cmdYes},
        {0x0B02, {kb::tab, kb::enter}, cmdNo},
        {0x0B02, {kb::altN}, cmdNo},
        {0x0401, {kb::esc}, cmdCancel},  // no Abbruch button, Esc still cancels
        {0x0C00, {kb::tab, ' '}, cmdCancel},
        {0x1000, {kb::enter}, cmdYes},  // Wiederholen answers like Ja
    };
    for (const Case& c : cases) {
        auto box = makeMessageBox("Text", c.flags);
        // All keys are queued before run, which returns only once the box has been answered.
        for (uint16_t k : c.keys) terminal.pushKey(k);
        EXPECT_EQ(run(*box), c.result) << std::hex << c.flags;
    }
}

TEST_F(MessageBoxTest, KindGivesTheTitle) {
    const std::vector<std::pair<uint16_t, std::string_view>> cases = {
        {mfWarning, "Warnung"},
        {mfError, "Fehler"},
        {mfInformation, "Information"},
        {mfConfirmation, "Bestätigung"_cp},
    };
    for (auto [flags, title] : cases)
        EXPECT_EQ(makeMessageBox("x", flags | mfOKButton)->title, title);
}

TEST_F(MessageBoxTest, ScreenCentringAndCallerBounds) {
    // The full screen has 25 rows, so a box 9 rows high starts at (25 - 9) / 2 = 8 instead of row
    // 7.
    EXPECT_EQ(makeMessageBox("x", mfOnScreen | mfOKButton)->getBounds(), Rect(20, 8, 60, 17));
    auto box =
        makeMessageBoxRect(Rect(10, 1, 50, 8), "x", mfYesButton | mfNoButton | mfCancelButton);
    EXPECT_EQ(box->getBounds(), Rect(10, 1, 50, 8));
    // The text is found by its place next to the last child, so a change in the insertion order
    // breaks this lookup.
    auto* text = dynamic_cast<StaticText*>(box->children().back()->prevView());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getBounds(), Rect(3, 2, 38, 4));
    EXPECT_EQ(buttonsOf(*box).front()->getBounds(), Rect(3, 4, 13, 6));
}

TEST(FormatMessage, FillsStringAndNumberDirectives) {
    struct Case {
        std::string_view fmt;
        std::vector<FormatParam> params;
        std::string result;
    };
    // A width is a minimum: "[Frei]" is padded to 12, but "abcdef" passes %3s uncut. Unknown
    // directives are copied as they are, and a missing parameter gives nothing for %s and 0 for
    // %d.
    const std::vector<Case> cases = {
        {"Tool %1d:  %-12s (Umschalt+F%-2d)",
         {1L, std::string("[Frei]"), 5L},
         "Tool 1:  [Frei]       (Umschalt+F5 )"},
        {"Nur Zahlen im Bereich von %d bis %d sind zugelassen",
         {20L, 200L},
         "Nur Zahlen im Bereich von 20 bis 200 sind zugelassen"},
        {"\x03%s wurde ge\x84ndert.",
         {std::string("a.txt")},
         "\x03"
         "a.txt wurde ge\x84ndert."},
        {"[%5d|%-4d|%3s]", {42L, -7L, std::string("abcdef")}, "[   42|-7  |abcdef]"},
        {"100%% %q", {}, "100% %q"},
        {"%s-%d", {}, "-0"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatMessage(c.fmt, c.params), c.result) << c.fmt;
}

}  // namespace pelto
