/*
 * Checks how a FileEditor deals with a rescue copy, the file's name with .save added: when it is
 * offered on opening, what saving does afterwards, and how such a copy is written. The fixture
 * installs its own query handler, which logs each message and returns a preset answer, so a test
 * must set that answer before it opens the file. Files are written with a chosen age, because the
 * offer depends on which of the two is newer. The last two tests call the helpers for naming and
 * creating the copy without an editor.
 */
#include "editor/rescue_file.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "editor/editor_query.hpp"
#include "editor/file_editor.hpp"
#include "platform/file_io.hpp"
#include "support/file_contents.hpp"
#include "support/temp_directory.hpp"

namespace pelto {
namespace {

namespace fs = std::filesystem;

using test::readFile;

// The temporary stream is closed at the end of its statement, before the time is set. A stream
// still open could write later and make the file look new again.
void writeFile(const std::string& path, const std::string& bytes, int ageSeconds) {
    std::ofstream(path, std::ios::binary) << bytes;
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(ageSeconds));
}

// Reports no foreign character at any position, for texts made of plain bytes alone.
struct NoForeign final : ForeignLookup {
    char32_t foreignAt(int64_t) const noexcept override { return 0; }
};

// The messages the editor showed, and the answer every message gets.
std::vector<std::string> shown;
uint16_t answer = cmdNo;

// Queries other than messages are cancelled and not logged. The text is stored as it arrives,
// before any arguments are filled in, so tests see the bare %s.
uint16_t answeringQuery(uint16_t code, void* info) {
    if (code != qryMessage) return cmdCancel;
    shown.emplace_back(static_cast<MessageQuery*>(info)->text);
    return answer;
}

struct RescueFileTest : ::testing::Test {
    test::TempDirectory dir;
    // Initialised before the constructor body installs the new handler, so it holds the earlier
    // one. The destructor puts that back even when an ASSERT ends a test early.
    EditorQuery previousQuery = editorQuery;

    RescueFileTest() {
        shown.clear();
        editorQuery = answeringQuery;
    }
    ~RescueFileTest() override { editorQuery = previousQuery; }

    // Any question about a rescue copy is asked and answered in here, so shown is complete when
    // the editor is returned.
    std::unique_ptr<FileEditor> open(const std::string& name) {
        auto editor =
            std::make_unique<FileEditor>(Rect(0, 0, 60, 10), nullptr, nullptr, nullptr, name);
        editor->initFile();
        return editor;
    }
    // copyOut takes the last position inclusively, hence textLength - 1.
    static std::string text(const FileEditor& editor) {
        std::string out(static_cast<size_t>(editor.textLength), '\0');
        editor.copyOut(out.data(), 0, editor.textLength - 1);
        return out;
    }
};

// A rescue file newer than its file is offered; the user's answer decides which text opens,
// and neither file is touched or removed either way.
TEST_F(RescueFileTest, ANewerRescueFileIsOfferedAndTheUserDecides) {
    struct Case {
        int fileAge, rescueAge;
        uint16_t answer;
        bool asked;
        std::string text;
        bool modified;
    };
    // Ages are seconds before now, so the larger number is the older file. The third row would
    // answer yes, but with the rescue copy 50 seconds older than the file the question must not
    // come up at all.
    const Case cases[] = {
        {60, 10, cmdYes, true, "gerettet\r\n", true},
        {60, 10, cmdNo, true, "alt\r\n", false},
        {10, 60, cmdYes, false, "alt\r\n", false},  // older than the file: saved since
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileAge);
        SCOPED_TRACE(c.answer);
        shown.clear();
        answer = c.answer;
        writeFile(dir.dir() + "brief.txt", "alt\r\n", c.fileAge);
        writeFile(dir.dir() + "brief.txt.save", "gerettet\r\n", c.rescueAge);
        auto editor = open("brief.txt");
        ASSERT_EQ(shown.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            // The literal is split after \x03 because E is a hex digit and would otherwise become
            // part of the escape.
            EXPECT_TRUE(
                shown[0].starts_with("\x03"
                                     "Es gibt eine Sicherungskopie %s vom %s."));
        }
        EXPECT_EQ(text(*editor), c.text);
        // A rescued text counts as modified, since the file on disk still holds the old one.
        EXPECT_EQ(editor->modified, c.modified);
        EXPECT_EQ(editor->fileName, dir.dir() + "brief.txt");
        EXPECT_EQ(readFile(dir.dir() + "brief.txt"), "alt\r\n");
        EXPECT_EQ(readFile(dir.dir() + "brief.txt.save"), "gerettet\r\n");
    }
}

TEST_F(RescueFileTest, ARescuedTextSavedGoesToItsOwnFile) {
    // With no brief.txt there is no time to compare, and the copy is offered all the same. Saving
    // must then create brief.txt and not write back to the .save file the text came from.
    writeFile(dir.dir() + "brief.txt.save", "gerettet\r\n", 0);
    answer = cmdYes;
    auto editor = open("brief.txt");  // the file itself is gone
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(editor->saveFile());
    EXPECT_EQ(readFile(dir.dir() + "brief.txt"), "gerettet\r\n");
    EXPECT_TRUE(fs::exists(dir.dir() + "brief.txt.save"));
}

TEST_F(RescueFileTest, WritingARescueFileLeavesTheFileAndTheTextAsTheyWere) {
    writeFile(dir.dir() + "brief.txt", "alt\r\n", 0);
    auto editor = open("brief.txt");
    // An empty block at position 0 makes the insertion land before the existing text.
    editor->setMarks(0, 0, false);
    editor->insertText("neu ", 4, false);
    ASSERT_TRUE(editor->writeRescueFile(dir.dir() + "brief.txt.save"));
    EXPECT_EQ(readFile(dir.dir() + "brief.txt.save"), "neu alt\r\n");
    EXPECT_EQ(readFile(dir.dir() + "brief.txt"), "alt\r\n");
    // Writing the copy is no save: clearing the flag here would let the change be lost as if
    // brief.txt already had it.
    EXPECT_TRUE(editor->modified);
}

// The plain name is used while it is free; after that a number is appended, counting up from .1 to
// the first name not taken.
TEST_F(RescueFileTest, AnEarlierRescueFileIsNeverReplaced) {
    const std::string base = dir.dir() + "brief.txt.save";
    EXPECT_EQ(freeFileName(base), base);
    writeFile(base, "erste", 0);
    EXPECT_EQ(freeFileName(base), base + ".1");
    writeFile(base + ".1", "zweite", 0);
    EXPECT_EQ(freeFileName(base), base + ".2");
}

TEST_F(RescueFileTest, AfterACrashAnExistingFileIsNotOverwritten) {
    const std::string path = dir.dir() + "brief.txt.save";
    const uint8_t ab[] = {'a', 'b'}, cd[] = {'c', 'd'}, x[] = {'x'};
    const NoForeign none;
    // The pieces are written one after the other, and an empty one adds nothing: ab, cd and {}
    // give "abcd". Mode 0600 lets only the owner read and write the file.
    ASSERT_TRUE(writeNewFileAfterCrash(path.c_str(), 0600, ab, cd, {}, none));
    EXPECT_EQ(readFile(path), "abcd");
    // The call has to fail before it touches the file; truncating it first would already destroy
    // the earlier copy.
    EXPECT_FALSE(writeNewFileAfterCrash(path.c_str(), 0600, x, {}, {}, none));
    EXPECT_EQ(readFile(path), "abcd");
}

}  // namespace
}  // namespace pelto
