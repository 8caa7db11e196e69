/*
 * Drives the character table dialog by keys and mouse and checks where it opens, what it draws and
 * what it inserts at the cursor. Input is queued before cmdInsertChar, since the dialog reads it
 * while it is open. It stays open after an insertion, so a test has to queue its closing too.
 */
#include <gtest/gtest.h>

#include "app/commands.hpp"
#include "app/message_helpers_fixture.hpp"
#include "editor/editor_commands.hpp"
#include "framework/dialog.hpp"
#include "platform/keys.hpp"

namespace pelto {
namespace {

struct CharTableDialog : test::MessageHelpers {
    void expectBounds(const Rect& bounds) {
        // The check runs later, when the dialog asks for input, so bounds is captured by value.
        terminal.probe([this, bounds] {
            auto* dialog = dynamic_cast<Dialog*>(app->desktop->current);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->title, cp437::fromUtf8("Zeichen einfügen"));
            EXPECT_EQ(dialog->getBounds(), bounds);
        });
    }
};

TEST_F(CharTableDialog, ShowsTheTableBesideTheCursorAndInsertsByKeyAndDoubleClick) {
    startWith("abc\r\n");
    // Cursor in the left half: columns 42 to 78 of the desktop, centred in its 23 rows.
    expectBounds(Rect(42, 5, 78, 18));
    terminal.probe([this] {
        std::string firstRow;
        for (int code = 32; code < 64; ++code) firstRow += static_cast<char>(code);
        // The table starts at column 44, row 8 of the screen. At 32 codes a row, codes 32 to 255
        // fill seven rows, the last one at row 14.
        EXPECT_EQ(terminal.rowText(8).substr(44, 32), firstRow);
        std::string lastRow;
        for (int code = 224; code < 256; ++code) lastRow += static_cast<char>(code);
        EXPECT_EQ(terminal.rowText(14).substr(44, 32), lastRow);
    });
    terminal.key('A');
    terminal.key(kb::enter);
    terminal.key(0x00FF);
    terminal.key(kb::enter);
    // "B": row 1, column 2 of the table.
    for (int i = 0; i < 2; ++i) {
        // "B" is code 66 = 32 + 1 * 32 + 2, which gives column 44 + 2 and row 8 + 1.
        terminal.mouse(TerminalEvent::Kind::mouseDown, 46, 9);
        terminal.mouse(TerminalEvent::Kind::mouseUp, 46, 9);
    }
    terminal.mouse(TerminalEvent::Kind::mouseDown, 58, 16);  // "Schließen"
    terminal.mouse(TerminalEvent::Kind::mouseUp, 58, 16);
    command(cmdInsertChar);
    EXPECT_TRUE(terminal.probesDone());
    EXPECT_EQ(test::textOf(*editor),
              "A\xFF"
              "Babc\r\n");
}

TEST_F(CharTableDialog, CursorInTheRightHalfPutsTheTableLeft) {
    startWith(std::string(50, 'x'));
    editor->moveCursor(50, 0);
    expectBounds(Rect(2, 5, 38, 18));
    terminal.key(kb::esc);
    command(cmdInsertChar);
    EXPECT_TRUE(terminal.probesDone());
    EXPECT_EQ(test::textOf(*editor), std::string(50, 'x'));
}

TEST_F(CharTableDialog, InAUtf8TextTheCharacterIsSavedAsUtf8) {
    // The literal is split because \x9F followed by "e" would be read as one longer hex escape.
    startWith(
        "Gr\xC3\xBC\xC3\x9F"
        "e\n");
    editor->moveCursor(0, 0);
    terminal.key(0x84);  // ä
    terminal.key(kb::enter);
    terminal.key(kb::esc);
    command(cmdInsertChar);
    command(cmdSave);
    EXPECT_EQ(test::readBytes(file("msg.txt")),
              "\xC3\xA4"
              "Gr\xC3\xBC\xC3\x9F"
              "e\n");
}

}  // namespace
}  // namespace pelto
