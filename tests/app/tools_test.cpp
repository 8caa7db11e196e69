/*
 * Drives the program on a scripted terminal to check its six external tools: setting them up in
 * the dialog, running them with the Shift keys, and keeping their table in tool.dat. The shell
 * command is the entry's path followed by its parameters, with the $EDITOR placeholder standing
 * for the front text's file. Keys and probes are queued first and play out when a command, a pump
 * or the shutdown lets the application read them, so the answers to a dialog must be lined up
 * before it opens. The terminal's counters tell whether the screen was handed to a tool.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/app_fixture.hpp"
#include "app/commands.hpp"
#include "app/edit_window.hpp"
#include "app/tools_dialog.hpp"
#include "framework/desktop.hpp"
#include "message/mail_editor.hpp"
#include "platform/cp437.hpp"
#include "platform/keys.hpp"

namespace pelto {
namespace {

namespace fs = std::filesystem;

// The program in its home directory, which the tools' shell also starts in.
struct Tools : test::AppFixture {
    // Member initialisers run before the constructor body, so this still sees the directory from
    // before the change.
    fs::path previousDir = fs::current_path();

    Tools() { fs::current_path(home); }
    // The working directory belongs to the whole process; without this, later tests would start in
    // this test's home.
    ~Tools() override { fs::current_path(previousDir); }

    // Pumps before returning, so the next line can check the result. Where the key opens a dialog,
    // the tests queue it with terminal.key instead and pump once the answers are queued too.
    void press(uint16_t key) {
        terminal.key(key);
        test::pump(*app, terminal);
    }
    // Binary mode keeps CR LF as given, and the temporary stream closes at the end of the
    // statement, so the file is complete on return.
    void write(const char* name, const std::string& bytes) {
        std::ofstream(file(name), std::ios::binary) << bytes;
    }
};

TEST_F(Tools, DialogListsEveryToolWithItsKeyAndChangesTheFocusedOne) {
    start();
    app->toolTable[0].title = "Sortieren";
    app->toolTable[1].title = "";
    // The dialog is centred on the desktop (rows 1 to 23); its list starts at (3, 2), and a line
    // leaves one column blank before its text.
    terminal.probe([&] {
        // The title is on the dialog's top row, 6, so list row 2 is screen row 8 and tool 6
        // follows five rows lower, on 13.
        EXPECT_NE(terminal.rowText(6).find(" Tools "), std::string::npos);
        EXPECT_EQ(terminal.text(21, 8, 36), "Tool 1:  Sortieren    (Umschalt+F5 )");
        EXPECT_EQ(terminal.text(21, 9, 36), "Tool 2:  [Frei]       (Umschalt+F6 )");
        EXPECT_EQ(terminal.text(21, 13, 36), "Tool 6:  [frei]       (Umschalt+F10)");
    });
    terminal.key(kb::enter);  // "Ändern" is the default button
    terminal.probe([&] { EXPECT_TRUE(shows("Tool ändern")); });
    typeKeys("weg");
    terminal.key(kb::esc);  // the tool stays as it was
    terminal.key(kb::down);
    terminal.key(kb::enter);
    typeKeys("Zeilen");
    // Tab goes from title to path to parameters, the order of the fields in ToolEntry.
    terminal.key(kb::tab);
    typeKeys("wc");
    terminal.key(kb::tab);
    typeKeys("-l $EDITOR");
    terminal.key(kb::enter);
    terminal.probe(
        [&] { EXPECT_EQ(terminal.text(21, 9, 36), "Tool 2:  Zeilen       (Umschalt+F6 )"); });
    terminal.key(kb::esc);
    command(cmdTools);
    // A probe that was never reached would check nothing and still pass, so the test asks whether
    // they have run.
    EXPECT_TRUE(terminal.probesDone());
    EXPECT_EQ(app->toolTable[0], (ToolEntry{"Sortieren", "", ""}));
    EXPECT_EQ(app->toolTable[1], (ToolEntry{"Zeilen", "wc", "-l $EDITOR"}));
}

TEST_F(Tools, ShiftKeysRunTheirToolOnTheSavedTextAndShowItReloaded) {
    write("brief.txt", "Hallo\r\n");
    write("andere.txt", "");
    start();
    // A second window makes a wrong Shift+F6 visible: switching windows would bring this one to
    // the front.
    openEditWindow(*app, file("andere.txt"));
    EditWindow* front = openEditWindow(*app, file("brief.txt"));
    typeKeys("Ja, ");
    test::pump(*app, terminal);
    // Tool 1 becomes: printf 'Tool 1\r\n' >> file. The doubled backslashes leave the escapes for
    // printf to expand, and the lower-case placeholder has to work like $EDITOR.
    for (int k = 0; k < toolCount; ++k)
        app->toolTable[static_cast<size_t>(k)] = {
            "", "printf 'Tool " + std::to_string(k + 1) + "\\r\\n' >>", "$editor"};
    // Shift+F6 is tool 2, not the previous window.
    for (uint16_t key :
         {kb::shiftF5, kb::shiftF6, kb::shiftF7, kb::shiftF8, kb::shiftF9, kb::shiftF10})
        press(key);
    // "Ja, " was typed but not saved by the test, so finding it in the file shows that the text
    // was written before the tools appended their lines.
    const std::string expected =
        "Ja, Hallo\r\nTool 1\r\nTool 2\r\nTool 3\r\nTool 4\r\nTool 5\r\n"
        "Tool 6\r\n";
    EXPECT_EQ(readFile(file("brief.txt")), expected);
    EXPECT_EQ(textOf(*front->editor), expected);
    EXPECT_FALSE(front->editor->modified);
    EXPECT_EQ(app->desktop->current, front);
    EXPECT_TRUE(shows("Tool 6"));
    EXPECT_EQ(terminal.suspendCount(), 6);
    EXPECT_EQ(terminal.resumeCount(), 6);
    EXPECT_EQ(terminal.keyWaitCount(), 0);
}

TEST_F(Tools, WithoutAFileWindowThePlaceholderIsAnEmptyArgument) {
    start();
    // The relative name out lands in the home directory because the fixture made that the current
    // one. An empty argument prints as [], and >> collects both runs.
    app->toolTable[0] = {"", "printf '[%s]' >>out", "$EDITOR"};
    press(kb::shiftF5);
    command(cmdShowClipboard);  // the clipboard's text is never handed out
    press(kb::shiftF5);
    EXPECT_EQ(readFile(file("out")), "[][]");
}

TEST_F(Tools, AnUnsavedTextIsNeverHandedToATool) {
    start();
    command(cmdNew);
    typeKeys("Neu");
    app->toolTable[0] = {"", "printf '[%s]' >out", "$EDITOR"};
    // An untitled text asks for a name; without one the tool does not start.
    terminal.key(kb::shiftF5);
    terminal.probe([&] { EXPECT_TRUE(shows("Speichern unter")); });
    terminal.key(kb::esc);
    terminal.probe([&] { EXPECT_TRUE(shows("Der Text muss vor dem Start des Tools")); });
    terminal.key(kb::enter);
    // Plays the queue above: Shift+F5, Esc in the name dialog, Enter on the message.
    test::pump(*app, terminal);
    EXPECT_FALSE(fs::exists(file("out")));
    auto* window = static_cast<EditWindow*>(app->desktop->current);
    EXPECT_TRUE(window->editor->modified);
    EXPECT_EQ(textOf(*window->editor), "Neu");
    EXPECT_EQ(terminal.suspendCount(), 0);

    // With a name the tool gets the file just written.
    terminal.key(kb::shiftF5);
    typeKeys("neu.txt");
    terminal.key(kb::enter);
    test::pump(*app, terminal);
    // The name was typed without a directory, yet the placeholder gives the full path.
    EXPECT_EQ(readFile(file("out")), "[" + file("neu.txt") + "]");
    EXPECT_EQ(readFile(file("neu.txt")), "Neu");
    EXPECT_TRUE(terminal.probesDone());
}

// After a tool: an unchanged file leaves text and history alone; a changed one becomes the text
// in one step that Ctrl+U takes back; a file the tool removed leaves the text, with a message.
TEST_F(Tools, TheTextFollowsItsFileAfterAToolAndLosesNothing) {
    // The file name follows the tool text, so "exit 3;" needs its semicolon to keep the name out
    // of the exit command, and ": >" empties the file. Where the file is unchanged, Ctrl+U takes
    // back the typed "Ja, "; where it changed, it takes back the reload.
    const struct {
        const char* tool;
        const char* message;  // shown after the tool, or null
        std::string text;     // after the tool
        bool modified;
        std::string undone;  // after Ctrl+U
    } cases[] = {
        {"exit 3;", nullptr, "Ja, Hallo\r\n", false, "Hallo\r\n"},
        {"true", nullptr, "Ja, Hallo\r\n", false, "Hallo\r\n"},
        {"printf 'Neu\\r\\n' >", nullptr, "Neu\r\n", false, "Ja, Hallo\r\n"},
        {": >", nullptr, "", false, "Ja, Hallo\r\n"},
        {"rm", "Fehler beim Lesen der Datei", "Ja, Hallo\r\n", true, "Hallo\r\n"},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        // Written anew for each case, as the one before may have changed or removed it.
        write("brief.txt", "Hallo\r\n");
        EditWindow* window = openEditWindow(*app, file("brief.txt"));
        typeKeys("Ja, ");
        test::pump(*app, terminal);
        app->toolTable[0] = {"", c.tool, "$EDITOR 2>/dev/null"};
        terminal.key(kb::shiftF5);
        // Enter is queued just for the case with a message; without a dialog to close it would go
        // into the text.
        if (c.message != nullptr) {
            terminal.probe([&] { EXPECT_TRUE(shows(c.message)); });
            terminal.key(kb::enter);
        }
        test::pump(*app, terminal);
        EXPECT_TRUE(terminal.probesDone());
        EXPECT_EQ(textOf(*window->editor), c.text);
        EXPECT_EQ(window->editor->modified, c.modified);
        press(0x1615);  // Ctrl+U
        EXPECT_EQ(textOf(*window->editor), c.undone);
        EXPECT_TRUE(window->editor->modified);
        // The undo left the text modified; with the flag cleared, closing has nothing to ask
        // about.
        window->editor->modified = false;
        window->close();
    }
}

TEST_F(Tools, TheScreenWaitsForAKeyOnlyAfterAFailedTool) {
    start();
    struct Case {
        const char* path;
        int suspends;
        int keyWaits;
    };
    const Case cases[] = {
        {"", 0, 0},  // not configured: nothing happens
        {"true", 1, 0},
        {"exit 3;", 1, 1},
        {"/no/such/tool", 1, 1},
    };
    for (const Case& c : cases) {
        app->toolTable[0] = {"", c.path, "2>/dev/null"};
        // The counters run on through the whole test, so each case compares the difference.
        const int suspends = terminal.suspendCount();
        const int waits = terminal.keyWaitCount();
        press(kb::shiftF5);
        EXPECT_EQ(terminal.suspendCount() - suspends, c.suspends) << c.path;
        EXPECT_EQ(terminal.keyWaitCount() - waits, c.keyWaits) << c.path;
        EXPECT_EQ(terminal.resumeCount(), terminal.suspendCount());
    }
}

TEST_F(Tools, TableComesFromToolDatAndGoesBackAtShutdown) {
    ToolTable stored;
    stored[0] = {"Eins", "/bin/eins", "$EDITOR"};
    // The table has to be on disk before start(), which reads it.
    ASSERT_TRUE(writeToolTable(file("tool.dat"), stored));
    start();
    EXPECT_EQ(app->toolTable[0], stored[0]);
    EXPECT_EQ(app->toolTable[1], ToolEntry{});
    // The byte 81 is the ü of code page 437; it must come back from the file unconverted.
    app->toolTable[4] = {"F\x81nf", "fuenf", ""};
    app.reset();
    ToolTable back;
    readToolTable(file("tool.dat"), back);
    EXPECT_EQ(back[0], stored[0]);
    EXPECT_EQ(back[4], (ToolEntry{"F\x81nf", "fuenf", ""}));
}

TEST_F(Tools, AToolTableThatCannotBeWrittenIsReported) {
    // A directory of that name makes writing the file fail.
    fs::create_directory(file("tool.dat"));
    start();
    terminal.probe([&] { EXPECT_TRUE(shows("Fehler beim Speichern von tool.dat")); });
    terminal.key(kb::enter);
    // The table is written while the application is destroyed, so the Enter that closes the
    // message had to be queued before this.
    app.reset();
    EXPECT_TRUE(terminal.probesDone());
}

}  // namespace
}  // namespace pelto
