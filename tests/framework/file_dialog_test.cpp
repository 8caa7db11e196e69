/*
 * Drives a file dialog with scripted keys over a temporary directory and checks what it lists,
 * which path it returns and which messages and history entries it leaves. A test queues its keys
 * first; run() then plays them and returns the command that closed the dialog, so a script has to
 * end with a key that closes it. What was on the screen in between is searched afterwards in the
 * screens the terminal stored. A dialog put up with show() does not run modally and is read from
 * the current screen.
 */
#include "framework/file_dialog.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "framework/dialog_fixture.hpp"
#include "framework/file_list.hpp"
#include "framework/foreign_history.hpp"
#include "framework/history_block.hpp"
#include "framework/input_line.hpp"
#include "platform/cp437.hpp"
#include "platform/keys.hpp"
#include "platform/paths.hpp"
#include "support/temp_directory.hpp"

namespace pelto {

namespace {

// Keeps every screen the program showed while it waited for input, so a message box that
// came and went can still be found.
class RecordingTerminal : public test::ScriptedTerminal {
  public:
    using ScriptedTerminal::ScriptedTerminal;
    // The screen is stored before the event is fetched, so it shows the effect of all input
    // delivered so far. Only a change from the last stored screen adds an entry, which keeps
    // repeated polling from filling the list.
    bool readEvent(TerminalEvent& event, int timeoutMs) override {
        std::string screen;
        for (int y = 0; y < size().y; ++y) screen += rowText(y) + "\n";
        if (screens.empty() || screens.back() != screen) screens.push_back(screen);
        return ScriptedTerminal::readEvent(event, timeoutMs);
    }
    // Rows are joined with line breaks, so a text that wraps onto a second row is not found;
    // search for a part that stays on one row, in CP437 bytes.
    bool showed(std::string_view text) const {
        for (const auto& s : screens)
            if (s.find(text) != std::string::npos) return true;
        return false;
    }
    // Oldest first, and kept across several runs in one test until the test clears it.
    std::vector<std::string> screens;
};

struct FileDialogFixture : test::BasicDialogFixture<RecordingTerminal> {
    test::TempDirectory tmp;

    // The mixed case and the name without an extension make the sort order and the wildcard
    // matching visible in the lists.
    FileDialogFixture() {
        tmp.subdir("sub");
        tmp.subdir("Post");
        tmp.file("brief.txt");
        tmp.file("Notiz.TXT");
        tmp.file("readme");
        tmp.file("sub/inner.txt");
    }
    // With both buttons present, Enter on a valid name ends the dialog with cmdFileOpen; with
    // fdOKButton alone it ends with cmdOK. History list 1 goes with it.
    std::unique_ptr<FileDialog> open(std::string_view wildcard = "*.*") {
        return std::make_unique<FileDialog>(wildcard, "Datei öffnen"_cp, "~N~ame",
                                            fdOpenButton | fdOKButton, 1, 3);
    }
    static std::vector<std::string> listed(const FileDialog& d) {
        std::vector<std::string> out;
        for (int i = 0; i < d.fileList->range; ++i) out.push_back(d.fileList->getText(i, 255));
        return out;
    }
    // Byte 0 is the length. The cast keeps a length above 127 from turning negative where char is
    // signed.
    static std::string record(const char (&data)[FileDialog::fileNameMax + 1]) {
        return std::string(data + 1, static_cast<unsigned char>(data[0]));
    }
};

}  // namespace

// Directories come first, then "..", then files. Within a group capitals precede small letters, so
// "Notiz.TXT" stands before "brief.txt".
TEST_F(FileDialogFixture, ListsTheCurrentDirectoryAndShowsIt) {
    auto d = show(open());
    EXPECT_EQ(d->directory(), tmp.dir());
    EXPECT_EQ(listed(*d), (std::vector<std::string>{"Post/", "sub/", "..", "Notiz.TXT", "brief.txt",
                                                    "readme"}));
    // Centred 49×19 on the desktop (rows 1-23): the title on the top row, the list below
    // its label, the buttons on the right.
    EXPECT_NE(terminal.rowText(3).find(" Datei \x94"
                                       "ffnen "),
              std::string::npos);
    // The dialog's corner is (15, 3): (80 - 49) / 2 is 15 and 1 + (23 - 19) / 2 is 3. The second
    // summand is the position inside the dialog.
    EXPECT_EQ(screen(15 + 3, 3 + 6, 5), " Post");
    EXPECT_NE(terminal.rowText(3 + 5).find("Dateien"), std::string::npos);
    // The literal is split because a hex escape takes in every hex digit after it, including the
    // f's.
    EXPECT_NE(terminal.rowText(3 + 3).find("\x99"
                                           "ffnen"),
              std::string::npos);
    EXPECT_NE(terminal.rowText(3 + 6).find("OK"), std::string::npos);
    EXPECT_NE(terminal.rowText(3 + 9).find("Abbruch"), std::string::npos);
    EXPECT_NE(terminal.rowText(3 + 17).find(tmp.dir() + "*.*"), std::string::npos);
}

// A wildcard filters only files, without regard to case; directories and ".." stay. A directory
// typed alone keeps the wildcard in force.
TEST_F(FileDialogFixture, TypedWildcardOrDirectoryChangesTheListAndKeepsTheDialogOpen) {
    struct Case {
        std::string typed;
        std::string directory;
        std::string wildcard;
        std::vector<std::string> listed;
    } cases[] = {
        {"*.txt", tmp.dir(), "*.txt", {"Post/", "sub/", "..", "Notiz.TXT", "brief.txt"}},
        {"sub", tmp.dir() + "sub/", "*.*", {"..", "inner.txt"}},
        {"Post/", tmp.dir() + "Post/", "*.*", {".."}},
        {"sub/../sub/*.t?t", tmp.dir() + "sub/", "*.t?t", {"..", "inner.txt"}},
        {tmp.dir() + "sub", tmp.dir() + "sub/", "*.*", {"..", "inner.txt"}},
    };
    for (const auto& c : cases) {
        auto d = open();
        type(c.typed);
        keys({kb::enter, kb::esc});
        // Had Enter closed the dialog, the result would be cmdFileOpen; cmdCancel proves that Esc
        // still found it open.
        EXPECT_EQ(run(*d), cmdCancel);
        EXPECT_EQ(d->directory(), c.directory) << c.typed;
        EXPECT_EQ(d->wildcard(), c.wildcard) << c.typed;
        EXPECT_EQ(listed(*d), c.listed) << c.typed;
        EXPECT_EQ(d->fileName->text(), c.wildcard) << c.typed;
    }
}

TEST_F(FileDialogFixture, FocusedEntryIsCopiedIntoTheNameLine) {
    auto d = open();
    keys({kb::tab});
    keys({kb::down, kb::down, kb::esc});
    run(*d);
    // A directory is copied with the wildcard appended, a file as its bare name. Two Downs lead
    // from "Post/" past "sub/" to "..".
    EXPECT_EQ(d->fileName->text(), "../*.*");
    EXPECT_TRUE(terminal.showed("Post/*.*"));

    d = open("*.txt");
    keys({kb::tab, kb::down, kb::down, kb::down, kb::esc});
    run(*d);
    EXPECT_EQ(d->fileName->text(), "Notiz.TXT");
}

TEST_F(FileDialogFixture, EnterOnADirectoryEntersItAndOnAFileConfirmsWithItsFullPath) {
    auto d = open();
    keys({kb::tab, kb::down, kb::enter});  // "sub/"
    keys({kb::down, kb::enter});           // "inner.txt"
    // The same record carries "*.*" in, behind its length 3, and the chosen path out.
    char data[FileDialog::fileNameMax + 1] = {3, '*', '.', '*'};
    EXPECT_EQ(run(*d, data), cmdFileOpen);
    EXPECT_EQ(record(data), tmp.dir() + "sub/inner.txt");
}

// "Neu.TXT" does not exist: a new name is accepted if its directory does, and "sub/.." is resolved
// away.
TEST_F(FileDialogFixture, TypedNameComesBackAsFullPathWithItsCaseKept) {
    auto d = open();
    type("sub/../Neu.TXT");
    keys({kb::enter});
    char data[FileDialog::fileNameMax + 1] = {3, '*', '.', '*'};
    EXPECT_EQ(run(*d, data), cmdFileOpen);
    EXPECT_EQ(record(data), tmp.dir() + "Neu.TXT");
}

// The wildcard's extension is appended without its "?", so "*.t?t" turns "brief" into "brief.tt".
// A name with its own extension keeps it.
TEST_F(FileDialogFixture, NameWithoutExtensionTakesTheWildcards) {
    struct Case {
        const char* wildcard;
        std::string typed;
        std::string path;
    } cases[] = {
        {"*.txt", "brief", tmp.dir() + "brief.txt"},
        {"*.t?t", "brief", tmp.dir() + "brief.tt"},
        {"*.txt", "brief.md", tmp.dir() + "brief.md"},
        {"*.wob", "sub/./Wort", tmp.dir() + "sub/Wort.wob"},
        // A lone dot would name another file on Linux, so "*.*" adds nothing.
        {"*.*", "readme", tmp.dir() + "readme"},
        {"*.txt", "/var/../etc/Datei", "/etc/Datei.txt"},
    };
    for (const auto& c : cases) {
        auto d = open(c.wildcard);
        d->fileName->setText(c.typed);
        EXPECT_EQ(d->getFileName(), c.path) << c.wildcard << " " << c.typed;
    }
}

TEST_F(FileDialogFixture, InvalidNamesAreRefusedWithTheirMessage) {
    const auto badName = std::string("Ung\x81ltiger Dateiname.");
    // The box wraps this one after "oder".
    const auto badDir = std::string("Ung\x81ltiges Laufwerk oder");
    struct Case {
        std::string typed;  // empty: the line is cleared
        std::string message;
    } cases[] = {
        {"", badName},        {"fehlt/brief.txt", badDir},     {"fehlt/*.txt", badDir},
        {"readme/x", badDir}, {std::string(70, 'a'), badName},  // the full path passes 79
                                                                // characters
    };
    for (const auto& c : cases) {
        // Otherwise the message of an earlier case would satisfy the search.
        terminal.screens.clear();
        auto d = open();
        // Typing nothing would leave "*.*" in the line, which is a valid wildcard.
        if (c.typed.empty())
            keys({kb::ctrlY});
        else
            type(c.typed);
        keys({kb::enter, kb::enter, kb::esc});  // confirm, close the message, cancel
        EXPECT_EQ(run(*d), cmdCancel) << c.typed;
        EXPECT_TRUE(terminal.showed(c.message)) << c.typed;
    }
}

TEST_F(FileDialogFixture, RecordsItsHistoryDefaultAndTheConfirmedName) {
    historyBlock().clear();
    historyBlock().add(101, "alt.txt");
    auto d = std::make_unique<FileDialog>("*.*", "Speichern unter", "~N~ame", fdOKButton, 101, 5);
    // Building the dialog already puts this default ahead of the older entry, before anything is
    // confirmed.
    EXPECT_EQ(historyBlock().entry(101, 0), "*.txt");
    EXPECT_EQ(historyBlock().entry(101, 1), "alt.txt");
    EXPECT_EQ(d->helpCtx, 5);
    type("neu.txt");
    keys({kb::enter});
    EXPECT_EQ(run(*d), cmdOK);
    EXPECT_EQ(historyBlock().entry(101, 0), "neu.txt");
    EXPECT_FALSE(
        terminal.showed("\x99"
                        "ffnen"));
}

TEST_F(FileDialogFixture, ANameCp437CannotShowIsTakenFromTheListWithItsCharacters) {
    tmp.file("\u65E5\u672C.txt");
    historyBlock().clear();
    auto d = open("*.txt");
    // "?" sorts before "N", which puts the name at index 3, right after "..". The three Downs
    // below rely on that.
    ASSERT_EQ(listed(*d)[3], "??.txt");
    keys({kb::tab, kb::down, kb::down, kb::down, kb::enter});
    EXPECT_EQ(run(*d), cmdFileOpen);
    EXPECT_EQ(d->fileName->text(), "\xFE\xFE.txt");
    // Each placeholder byte \xFE in the text has its real character here, keyed by its position;
    // getFileName() needs both to name the file on disk.
    EXPECT_EQ(d->fileName->foreign(), (std::vector<ForeignChar>{{0, U'\u65E5'}, {1, U'\u672C'}}));
    EXPECT_EQ(systemPath(d->getFileName()), tmp.dir() + "\u65E5\u672C.txt");
    // The history keeps the characters, not a wildcard.
    const ForeignEntry* entry = foreignEntry(1, historyBlock().entry(1, 0));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->foreign, d->fileName->foreign());
}

}  // namespace pelto
