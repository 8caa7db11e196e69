/*
 * Works the editor options dialog by keyboard and checks which line lengths it accepts and what OK
 * and Abbruch change. Keys and probes are queued first; command(cmdEditorOptions) then opens the
 * dialog and uses them up.
 */
#include "app/editor_options_dialog.hpp"

#include <gtest/gtest.h>

#include "app/app_fixture.hpp"
#include "app/commands.hpp"
#include "app/edit_window.hpp"
#include "editor/options.hpp"
#include "message/mail_editor.hpp"
#include "platform/cp437.hpp"
#include "platform/keys.hpp"

namespace pelto {
namespace {

constexpr uint16_t defaultFlags =
    editorAutoIndent | editorInsertMode | editorWindowsConversion | editorTimeSlices;

// The options are global, so they are copied before a test can change them and put back
// afterwards.
struct EditorOptions : test::AppFixture {
    Options saved = options();
    ~EditorOptions() override { options() = saved; }
};

TEST_F(EditorOptions, LineLengthIsTakenFrom20To200AndOtherwiseRefused) {
    start();
    struct Case {
        std::string typed;  // after Tab has selected the whole line
        bool refused;
        uint16_t lineLength;
    };
    // The field takes three characters, so "2000" becomes 200. Letters are dropped: "abc" leaves
    // the old 70, while "1x5" becomes 15 and is refused. "\b" empties the field.
    const Case cases[] = {
        {"20", false, 20}, {"200", false, 200}, {"2000", false, 200},
        {"19", true, 70},  {"999", true, 70},   {"0", true, 70},
        {"\b", true, 70},  {"abc", false, 70},  {"1x5", true, 70},
    };
    for (const Case& c : cases) {
        // Undoes the value that an accepted case before this one has stored.
        options().optLineLength = 70;
        terminal.key(kb::tab);
        for (char ch : c.typed) terminal.key(ch == '\b' ? kb::back : static_cast<uint8_t>(ch));
        terminal.key(kb::enter);
        if (c.refused) {
            terminal.probe([&] {
                EXPECT_TRUE(shows("Nur Zahlen im Bereich von 20 bis 200 sind zugelassen"))
                    << c.typed;
            });
            terminal.key(kb::enter);
            // Cancelling now leaves the options alone, without a second complaint.
            terminal.key(kb::esc);
        }
        command(cmdEditorOptions);
        EXPECT_EQ(options().optLineLength, c.lineLength) << c.typed;
    }
    EXPECT_TRUE(terminal.probesDone());
}

TEST_F(EditorOptions, OKChangesTheFocusedEditorAtOnceAndOthersKeepTheirSettings) {
    start();
    EditWindow* back = openEditWindow(*app, file("a.txt"));
    // Opened last, so this window has the focus when the dialog is called.
    EditWindow* front = openEditWindow(*app, file("b.txt"));
    // The dialog, centred on the desktop: check boxes from (2, 2), the line at (34, 7).
    terminal.probe([&] {
        EXPECT_NE(terminal.rowText(6).find(" Editor Optionen "), std::string::npos);
        EXPECT_EQ(terminal.text(22, 8, 26), cp437::fromUtf8(" [X] Automat. Einrücken   "));
        EXPECT_EQ(terminal.text(22, 11, 18), " [X] Time Slices  ");
        EXPECT_EQ(terminal.text(22, 13, 36),
                  cp437::fromUtf8(" Zeilenlänge für Textformat. :   70 "));
    });
    // From the first check box down to the second; Tab then leaves the group for the line length.
    terminal.key(kb::down);
    terminal.key(kb::space);  // insert mode off
    terminal.key(kb::tab);
    typeKeys("40");
    terminal.key(kb::enter);
    command(cmdEditorOptions);
    EXPECT_TRUE(terminal.probesDone());
    EXPECT_EQ(options().optEditorFlags, defaultFlags & ~editorInsertMode);
    EXPECT_EQ(options().optLineLength, 40);
    // The editor keeps the opposite of the flag, so switching insert mode off sets overwrite.
    EXPECT_TRUE(front->editor->overwrite);
    EXPECT_EQ(front->editor->wrapColumn, 40);
    EXPECT_EQ(terminal.cursorShape(), CursorShape::block);
    // The other window keeps the values it was opened with.
    EXPECT_FALSE(back->editor->overwrite);
    EXPECT_EQ(back->editor->wrapColumn, 70);

    // Abbruch changes nothing.
    terminal.key(kb::space);
    terminal.key(kb::esc);
    command(cmdEditorOptions);
    EXPECT_EQ(options().optEditorFlags, defaultFlags & ~editorInsertMode);
}

}  // namespace
}  // namespace pelto
