/*
 * Opens the insert-file dialog from an editor with a message and checks the text afterwards, for a
 * readable file, a cancelled dialog and a missing file. All keys are queued before pump() runs the
 * program over them.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/commands.hpp"
#include "app/message_helpers_fixture.hpp"
#include "framework/history_block.hpp"
#include "platform/keys.hpp"

namespace pelto {
namespace {

struct InsertFileDialog : test::MessageHelpers {
    // The history block is global, so entries left by one test would reach the next.
    ~InsertFileDialog() override { historyBlock().clear(); }
};

TEST_F(InsertFileDialog, AltAAsksForTheFileAndInsertsItAtTheCursor) {
    test::writeBytes(file("gruss.txt"), "Gruss\nPelto\n");
    startWith("Hallo\r\n");
    // Position 7 is the end of the text, behind "Hallo" and its CR LF.
    editor->moveCursor(7, 0);
    terminal.key(kb::altA);  // from the menu bar
    terminal.probe([this] { EXPECT_TRUE(shows("Datei einfügen")) << screen(); });
    typeKeys("gruss.txt");
    terminal.key(kb::enter);
    terminal.key(kb::altA);
    terminal.key(kb::esc);  // cancelled: nothing more
    test::pump(*app, terminal);
    EXPECT_TRUE(terminal.probesDone());
    // The file's bare LF line ends have become CR LF in the editor.
    EXPECT_EQ(test::textOf(*editor), "Hallo\r\nGruss\r\nPelto\r\n");
}

// Also for a file in the current directory: the one typed may come from any.
TEST_F(InsertFileDialog, AFileThatCannotBeReadIsNamedInFull) {
    startWith("Hallo\r\n");
    terminal.key(kb::altA);
    typeKeys("fehlt.txt");
    terminal.key(kb::enter);
    // Only the bare name is typed; the message has the path in the home directory, which is the
    // current one.
    const std::string message = "Fehler beim Lesen der Datei " + file("fehlt.txt") + ".";
    answer(message, kb::enter);
    test::pump(*app, terminal);
    EXPECT_TRUE(terminal.probesDone());
    EXPECT_EQ(test::textOf(*editor), "Hallo\r\n");
}

}  // namespace
}  // namespace pelto
