// What a terminal brings beyond keys: pasted text, the mouse wheel, resizing, and the keys of
// the cursor block that other editors have.
#include <fstream>

#include "app/app_fixture.hpp"
#include "app/edit_window.hpp"
#include "app/options.hpp"
#include "editor/editor_commands.hpp"
#include "framework/desktop.hpp"
#include "framework/input_line.hpp"
#include "message/mail_editor.hpp"
#include "platform/keys.hpp"

namespace pelto {
namespace {

namespace fs = std::filesystem;

// Runs the program in the home directory with known editor options. The options are global and the
// current directory belongs to the process, so both are put back afterwards.
struct TerminalInput : test::AppFixture {
    fs::path previousDir = fs::current_path();
    // Initialised before the constructor's body runs, so it holds the options as they were before
    // the changes there.
    Options savedOptions = options();

    TerminalInput() {
        // Lets open() write to the home directory and then open the file by its bare name.
        fs::current_path(home);
        start();
        options().optEditorFlags |= editorAutoIndent | editorInsertMode;
        options().optEditorFlags &= ~editorWindowsConversion;
        options().optSpecialCharFlags = 0;
    }
    ~TerminalInput() override {
        fs::current_path(previousDir);
        options() = savedOptions;
    }
    // The reference is to the editor inside the new window, so it must not be used once that
    // window is gone.
    MailEditor& open(const char* name, const std::string& bytes) {
        std::ofstream(file(name), std::ios::binary) << bytes;
        return *openEditWindow(*app, name)->editor;
    }
    // Queues the text and lets the program handle it before returning. A test whose dialog is to
    // receive the paste calls terminal.paste() itself instead.
    void paste(std::string_view utf8) {
        terminal.paste(utf8);
        test::pump(*app, terminal);
    }
    void keys(std::initializer_list<uint16_t> codes) {
        for (uint16_t code : codes) terminal.key(code);
        test::pump(*app, terminal);
    }
};

// Four lines, two of them indented by four spaces, and a line with characters CP437 lacks.
constexpr std::string_view pastedLines =
    "first\n    second\n    third\nlast \xc3\xa4\xc3\xb6\xc3\xbc \xe2\x82\xac";

TEST_F(TerminalInput, APasteIsSavedExactlyAsCopiedInAnLfAndACrLfText) {
    // The texts differ in line ends and encoding, and the paste has to take on both. The euro sign
    // stays as it is in UTF-8 and becomes EUR in CP437.
    const struct {
        const char* name;
        std::string before, saved;
    } cases[] = {
        {"lf.txt", "\xc3\xa4 \n",
         "\xc3\xa4 first\n    second\n    third\nlast \xc3\xa4\xc3\xb6\xc3\xbc \xe2\x82\xac\n"},
        {"crlf.txt", "\xc3\xa4 \r\n",
         "\xc3\xa4 first\r\n    second\r\n    third\r\nlast \xc3\xa4\xc3\xb6\xc3\xbc "
         "\xe2\x82\xac\r\n"},
        {"cp437.txt", "\x84 \r\n",
         "\x84 first\r\n    second\r\n    third\r\nlast \x84\x94\x81 EUR\r\n"},
    };
    for (const auto& c : cases) {
        MailEditor& editor = open(c.name, c.before);
        // With auto-indent off the test would prove little: it is there to show that the pasted
        // four spaces are not added to the indent of the line above.
        ASSERT_TRUE(editor.autoIndent);
        editor.moveCursor(editor.endOfLine(0), 0);
        paste(pastedLines);
        ASSERT_TRUE(editor.saveFile());
        EXPECT_EQ(readFile(file(c.name)), c.saved) << c.name;
    }
}

TEST_F(TerminalInput, APasteReplacesTheSelectionAndCarriesNoCommands) {
    MailEditor& editor = open("sel.txt", "one two three\n");
    // Positions 4 to 7 are "two".
    editor.setMarks(4, 7, false);
    // Ctrl+Y (delete line) and an Enter as CR: text, not keys.
    paste("2\x19\r2");
    // The control character is dropped without a bell, and the CR becomes a full line end.
    EXPECT_EQ(textOf(editor), "one 2\r\n2 three\r\n");
    EXPECT_FALSE(editor.hasMarked());
    EXPECT_TRUE(editor.modified);
    EXPECT_EQ(terminal.beepCount(), 0);
    keys({0x1615});  // Ctrl+U: one undo takes the whole paste back
    EXPECT_EQ(textOf(editor), "one two three\r\n");

    // In a CP437 text a character without a stand-in is refused with the bell, as when typed.
    MailEditor& cp437 = open("cp437.txt", "\x84x\r\n");
    paste("\xf0\x9f\x98\x80y");
    // Only the refused character is missing; the y behind it still goes in, at the cursor at the
    // start.
    EXPECT_EQ(textOf(cp437), "y\x84x\r\n");
    EXPECT_EQ(terminal.beepCount(), 1);
}

TEST_F(TerminalInput, AnInputLineTakesThePastesFirstLine) {
    MailEditor& editor = open("find.txt", "text\n");
    (void)editor;
    // Queued before the command, so the find dialog's input line gets it. The literal is split
    // because the hex escape would otherwise take the e as another digit.
    terminal.paste(
        "Gr\xc3\xbc\xc3\x9f"
        "e\nzweite Zeile");
    terminal.probe([&] {
        auto* dialog = dynamic_cast<Group*>(app->desktop->current);
        ASSERT_NE(dialog, nullptr);
        auto* line = dynamic_cast<InputLine*>(dialog->current);
        ASSERT_NE(line, nullptr);
        // The line's text is CP437, where 0x81 is ü and 0xE1 is ß. The second pasted line is
        // dropped.
        EXPECT_EQ(line->text(),
                  "Gr\x81\xE1"
                  "e");
    });
    terminal.key(kb::esc);
    command(cmdFind);
    EXPECT_TRUE(terminal.probesDone());
}

TEST_F(TerminalInput, TheWheelScrollsTheTextUnderThePointerThreeLinesANotch) {
    std::string hundred;
    for (int i = 1; i <= 100; ++i) hundred += "line " + std::to_string(i) + "\n";
    MailEditor& editor = open("long.txt", hundred);
    const std::string before = textOf(editor);
    const TextPos cursor = editor.cursor;
    terminal.wheel(10, 5, 1);
    terminal.wheel(10, 5, 1);
    test::pump(*app, terminal);
    EXPECT_EQ(editor.scrollLine, 6);
    EXPECT_EQ(editor.cursor, cursor);
    terminal.flush();
    EXPECT_EQ(terminal.text(1, 2, 7), "line 7 ");
    // Three notches up would be nine lines, but only six are there to go back, so the scrolling
    // stops at 0.
    for (int i = 0; i < 3; ++i) terminal.wheel(10, 5, -1);
    test::pump(*app, terminal);
    EXPECT_EQ(editor.scrollLine, 0);
    EXPECT_EQ(textOf(editor), before);
    EXPECT_FALSE(editor.modified);
}

TEST_F(TerminalInput, CtrlHomeAndCtrlEndGoToTheStartAndEndOfTheText) {
    MailEditor& editor = open("ends.txt", "a\nb\nc\n");
    keys({kb::ctrlEnd});
    EXPECT_EQ(editor.cursor, editor.textLength);
    keys({kb::ctrlHome});
    EXPECT_EQ(editor.cursor, 0);
    // With Shift they select.
    terminal.key(kb::ctrlEnd, kb::shift | kb::ctrlShift);
    test::pump(*app, terminal);
    // The selection starts where Ctrl+Home left the cursor, so the order of the keys matters.
    EXPECT_EQ(editor.markStart, 0);
    EXPECT_EQ(editor.markEnd, editor.textLength);
}

TEST_F(TerminalInput, AfterAShrinkTheCursorIsInSightAndShows) {
    std::string hundred;
    for (int i = 1; i <= 100; ++i) hundred += "line " + std::to_string(i) + "\n";
    MailEditor& editor = open("shrink.txt", hundred);
    editor.moveCursor(editor.moveLines(0, 20), 0);
    editor.followCursor(false);
    terminal.resize(80, 10);
    test::pump(*app, terminal);
    EXPECT_TRUE(editor.cursorInView());
    Event idle;
    app->getEvent(idle);  // places the cursor and shows the screen, as before each key
    EXPECT_NE(terminal.cursorShape(), CursorShape::hidden);
    // Column 0 is the window's frame, so the text is read from column 1.
    EXPECT_EQ(terminal.rowText(terminal.cursorPosition().y).substr(1, 7), "line 21");
}

TEST_F(TerminalInput, OverwriteShowsInTheFrameWhereTheCursorCannotShowIt) {
    terminal.setShowsCursorShape(false);
    MailEditor& editor = open("ovr.txt", "abc\n");
    // The window's bottom frame; the status line is in row 24 below it.
    const int frameRow = 23;
    keys({kb::ins});
    ASSERT_TRUE(editor.overwrite);
    terminal.flush();
    const std::string fill5 = "\xCD\xCD\xCD\xCD\xCD";
    // 0x9A is Ü in CP437, so the frame says "ÜB" behind the cursor position. The 14 columns are 5
    // of frame, 5 for " 1:1 ", 3 for "ÜB " and 1 of frame.
    EXPECT_EQ(terminal.text(2, frameRow, 14), fill5 +
                                                  " 1:1 \x9A"
                                                  "B \xCD");
    keys({kb::ins});
    terminal.flush();
    EXPECT_EQ(terminal.text(2, frameRow, 14), fill5 + " 1:1 \xCD\xCD\xCD\xCD");

    terminal.setShowsCursorShape(true);
    keys({kb::ins});
    ASSERT_TRUE(editor.overwrite);
    terminal.flush();
    // Overwrite is on again, yet the frame is plain because the cursor's shape now shows it.
    EXPECT_EQ(terminal.text(2, frameRow, 14), fill5 + " 1:1 \xCD\xCD\xCD\xCD");
}

}  // namespace
}  // namespace pelto
