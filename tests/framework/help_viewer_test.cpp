/*
 * Drives a help window on a scripted 80 by 25 terminal and checks both the cells on screen and the
 * topic that is current. The fixture's open builds a small help file in memory, hands it to a
 * window inside an Application and draws it; the tests then queue keys, mouse events or commands
 * and pump the application. The last test uses a bare viewer with no window around it. The
 * expectations are worked out from the contexts, words and line count laid down in makeHelpFile.
 */
#include "framework/help_viewer.hpp"

#include <gtest/gtest.h>

#include "framework/desktop.hpp"
#include "framework/object_stream.hpp"
#include "framework/scroll_bar.hpp"
#include "platform/keys.hpp"
#include "support/test_app.hpp"

namespace pelto {

namespace {

// Topic 0: three references; topic 5: 40 lines to scroll.
std::unique_ptr<HelpFile> makeHelpFile() {
    registerHelpTypes();
    MemoryOStream out;
    HelpFileWriter writer(out);
    HelpTopic overview;
    std::string text = "Siehe Alpha, Beta und Gamma.";
    overview.paragraphs.push_back({text, true});
    // Each reference is stored as offset, length and target context, with the offset looked up in
    // the text itself: Alpha is at 6, Beta at 13, Gamma at 22. Rewording the sentence moves the
    // references along, but not the screen columns the tests use.
    for (auto [word, target] : {std::pair{"Alpha", 1}, {"Beta", 2}, {"Gamma", 5}})
        overview.crossRefs.push_back({static_cast<uint32_t>(text.find(word)),
                                      static_cast<uint16_t>(std::string_view(word).size()),
                                      static_cast<uint16_t>(target)});
    writer.addTopic(overview, {0});
    for (uint16_t c : {1, 2}) {
        HelpTopic t;
        t.paragraphs.push_back({"Thema " + std::to_string(c), true});
        writer.addTopic(t, {c});
    }
    HelpTopic longTopic;
    std::string lines;
    // The last line gets no line break, so the text has exactly 40 lines and the scroll limit can
    // be computed from that number.
    for (int i = 0; i < 40; ++i) lines += "Zeile " + std::to_string(i) + (i < 39 ? "\n" : "");
    longTopic.paragraphs.push_back({lines, false});
    writer.addTopic(longTopic, {5});
    writer.finish();
    return std::make_unique<HelpFile>(std::make_unique<MemoryIStream>(out.bytes()));
}

// Eight palette bytes, 130 to 137. With the identity palette in the application an entry number
// shows up unchanged as the cell's attribute, so a test can tell which entry was used.
std::string helpColours() {
    std::string p;
    for (int entry = 130; entry <= 137; ++entry) p += static_cast<char>(entry);
    return p;
}

struct HelpWindowTest : ::testing::Test {
    // The terminal is declared before the application because the application is built on it and
    // has to be destroyed first.
    test::ScriptedTerminal terminal{80, 25};
    Application app{terminal};
    // Both pointers are borrowed from the window that the application takes over, and stay null
    // until open has run.
    HelpWindow* window = nullptr;
    HelpViewer* viewer = nullptr;

    HelpWindowTest() { app.setPalette(test::identityPalette()); }
    void open(uint16_t context) {
        auto file = makeHelpFile();
        ASSERT_TRUE(file->isValid());
        window = static_cast<HelpWindow*>(app.insertWindow(std::make_unique<HelpWindow>(
            std::move(file), context, helpColours(), HelpCommands{900, 901})));
        viewer = window->viewer;
        app.redrawAll();
        terminal.flush();
    }
    void press(uint16_t key) {
        terminal.pushKey(key);
        test::pump(app, terminal);
    }
};

}  // namespace

TEST_F(HelpWindowTest, CentredWindowWithViewerInsideTheFrame) {
    open(0);
    EXPECT_EQ(window->getBounds(), Rect(15, 2, 65, 20));
    EXPECT_EQ(window->title, "Hilfe");
    EXPECT_EQ(window->helpCtx, hcHelpWindow);
    EXPECT_EQ(viewer->getBounds(), Rect(2, 1, 48, 17));
    // Text in entry 135, the selected reference in 137, the others in 136.
    EXPECT_EQ(terminal.text(17, 4, 28), "Siehe Alpha, Beta und Gamma.");
    // The viewer's corner is screen cell (17,4), so "Alpha" starts at 17 + 6 = 23 and "Beta" at 17
    // + 13 = 30.
    EXPECT_EQ(terminal.cell(17, 4).attr, 135);
    EXPECT_EQ(terminal.cell(23, 4).attr, 137);
    EXPECT_EQ(terminal.cell(30, 4).attr, 136);
}

TEST_F(HelpWindowTest, MissingContextSaysSo) {
    open(77);
    EXPECT_EQ(terminal.text(17, 4, static_cast<int>(noHelpText.size())), noHelpText);
}

TEST_F(HelpWindowTest, TabAndShiftTabWrapAroundTheReferences) {
    open(0);
    std::vector<int> selected;
    // The selection starts at reference 0. Three Tabs give 1, 2 and back to 0; two Shift+Tabs then
    // give 2 and 1. Enter follows reference 1, Beta, to context 2.
    for (uint16_t key : {kb::tab, kb::tab, kb::tab, kb::shiftTab, kb::shiftTab}) {
        press(key);
        selected.push_back(viewer->selectedRef());
    }
    EXPECT_EQ(selected, (std::vector<int>{1, 2, 0, 2, 1}));
    press(kb::enter);
    EXPECT_EQ(viewer->currentContext(), 2);
}

TEST_F(HelpWindowTest, ClickSelectsAndDoubleClickFollows) {
    open(0);
    terminal.pushMouse(TerminalEvent::Kind::mouseDown, 40, 4);  // "Gamma"
    terminal.pushMouse(TerminalEvent::Kind::mouseUp, 40, 4);
    test::pump(app, terminal);
    EXPECT_EQ(viewer->selectedRef(), 2);
    EXPECT_EQ(viewer->currentContext(), 0);
    // A second press on the same cell makes the double click; the first one has just selected the
    // reference and left the topic alone.
    terminal.pushMouse(TerminalEvent::Kind::mouseDown, 40, 4);
    terminal.pushMouse(TerminalEvent::Kind::mouseUp, 40, 4);
    test::pump(app, terminal);
    EXPECT_EQ(viewer->currentContext(), 5);
}

TEST_F(HelpWindowTest, KeysScrollThroughTheBarsAndIndexAndPreviousCommandsWork) {
    open(5);
    press(kb::down);
    press(kb::pgDn);
    EXPECT_EQ(viewer->delta.y, 1 + 15);
    EXPECT_EQ(terminal.text(17, 4, 8), "Zeile 16");
    // The viewer shows 16 rows and a page moves by 15, so from 16 the next page would reach 31; it
    // stops at 40 - 16 = 24.
    for (int i = 0; i < 3; ++i) press(kb::pgDn);  // never beyond the last page
    EXPECT_EQ(viewer->delta.y, 40 - 16);

    app.putEvent(Event::command(900));
    test::pump(app, terminal);
    EXPECT_EQ(viewer->currentContext(), 0);
    EXPECT_EQ(viewer->delta.y, 0);
    app.putEvent(Event::command(901));
    test::pump(app, terminal);
    EXPECT_EQ(viewer->currentContext(), 5);
    app.putEvent(Event::command(901));
    test::pump(app, terminal);
    EXPECT_EQ(viewer->currentContext(), 5);  // nothing before it
}

TEST(HelpViewerHistory, KeepsTheElevenNewestTopics) {
    auto file = makeHelpFile();
    HelpViewer viewer(Rect(0, 0, 40, 10), nullptr, nullptr, *file, 0);
    // Switching leaves 0 and 101 to 113 behind, with 114 current. Eleven of them are kept, so
    // going back ends at 103. None of the contexts from 101 on exists in the file, yet they are
    // remembered like others.
    for (int i = 1; i <= 14; ++i) viewer.switchToTopic(static_cast<uint16_t>(100 + i));
    std::vector<int> back;
    while (viewer.previousTopic()) back.push_back(viewer.currentContext());
    EXPECT_EQ(back, (std::vector<int>{113, 112, 111, 110, 109, 108, 107, 106, 105, 104, 103}));
}

}  // namespace pelto
