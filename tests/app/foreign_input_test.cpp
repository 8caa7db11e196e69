// Dialog input lines hold any character: file names reach the file system as typed, the quote
// string goes into a UTF-8 text as typed, and CP437 records get the stand-ins.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/message_helpers_fixture.hpp"
#include "editor/editor_commands.hpp"
#include "framework/history_block.hpp"
#include "message/message_commands.hpp"
#include "platform/keys.hpp"

namespace pelto {
namespace {

namespace fs = std::filesystem;

struct ForeignInput : test::MessageHelpers {
    ~ForeignInput() override { historyBlock().clear(); }
};

// "日本" and "中国" look alike where CP437 shows them ("??"), yet each name opens its own file.
TEST_F(ForeignInput, InsertFileTakesNamesOfAnyCharacters) {
    const struct {
        const char* name;
        const char* content;
    } files[] = {{"Grüße – 日本.txt", "eins\n"}, {"日本.txt", "zwei\n"}, {"中国.txt", "drei\n"}};
    for (const auto& f : files) test::writeBytes(file(f.name), f.content);
    startWith("Hallo\n");
    editor->moveCursor(editor->textLength, 0);
    for (const auto& f : files) {
        terminal.key(kb::altA);
        terminal.utf8(f.name);
        terminal.key(kb::enter);
    }
    test::pump(*app, terminal);
    EXPECT_TRUE(terminal.probesDone());
    EXPECT_EQ(test::textOf(*editor), "Hallo\r\neins\r\nzwei\r\ndrei\r\n");
}

TEST_F(ForeignInput, SaveAsWritesTheFileUnderTheNameAsTyped) {
    startWith(
        "Gr\xC3\xBC\xC3\x9F"
        "e\n");
    const std::string names[] = {"Grüße – 日本.txt", "中国.txt"};
    for (const std::string& name : names) {
        terminal.utf8(name);
        terminal.key(kb::enter);
        command(cmdSaveAs);
        EXPECT_EQ(test::readBytes(file(name.c_str())),
                  "Gr\xC3\xBC\xC3\x9F"
                  "e\n")
            << name;
    }
    // Nothing is written under the stand-ins the names are shown with.
    for (const auto& entry : fs::directory_iterator(home))
        EXPECT_EQ(entry.path().filename().string().find('?'), std::string::npos) << entry.path();
}

TEST_F(ForeignInput, QuoteKeepsItsCharactersInUtf8AndStandInsInCp437) {
    const struct {
        const char* file;
        const char* saved;
    } cases[] = {
        {"eins\nzwei \xE2\x82\xAC\n", "\xE2\x80\x93 eins\n\xE2\x80\x93 zwei \xE2\x82\xAC\n"},
        {"eins\r\nzwei\r\n", "- eins\r\n- zwei\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        startWith(c.file);
        editor->setMarks(0, editor->textLength, false);
        terminal.utf8("– ");
        terminal.key(kb::enter);
        command(cmdQuote);
        ASSERT_TRUE(editor->saveFile());
        EXPECT_EQ(test::readBytes(file("msg.txt")), c.saved);
        app.reset();
    }
}

}  // namespace
}  // namespace pelto
