#include <gtest/gtest.h>

#include <string>

#include "app/message_helpers_fixture.hpp"
#include "editor/editor_commands.hpp"
#include "platform/store_memory.hpp"

namespace pelto {
namespace {

struct LargeMessage : test::MessageHelpers {};

// A file large enough to show its beginning before it is read whole is, once the program waits
// for keys, read whole, in its form, with the questions and conversions of loading; a UTF-8 one
// comes back with what was typed at its end.
TEST_F(LargeMessage, IsReadWholeBeforeTheFirstKeyAndSavedWithWhatWasTyped) {
    const struct {
        std::string line, last;
        std::string lastText;  // the text of the last line, as the editor holds it
        bool utf8;
    } cases[] = {
        {"日本語の文章と絵文字😀を含む行です。\n", "Ende 終わり\n", "Ende \xFE\xFE\xFE\r\n", true},
        // CP437 with CR LF; the Windows "ä" at the end is converted on loading.
        {"Gr\x81\xE1"
         "e aus K\x94ln, 01234567890123456789\r\n",
         "Ende \xE4\r\n", "Ende \x84\r\n", false},
    };
    for (const auto& c : cases) {
        std::string bytes;
        while (bytes.size() < 12 * 1024 * 1024) bytes += c.line;
        bytes += c.last;
        startWith(bytes);
        ASSERT_FALSE(editor->loadPending());
        const std::string text = test::textOf(*editor);
        ASSERT_GE(text.size(), c.lastText.size());
        EXPECT_EQ(text.substr(text.size() - c.lastText.size()), c.lastText);
        if (c.utf8) {
            EXPECT_EQ(editor->foreignAt(editor->textLength - 5), U'終');
            // A CJK text takes a third of its file: the room below it is given back, all but
            // less than two large pages.
            EXPECT_LT(editor->gapSize, static_cast<int32_t>(2 * largePageSize));
            editor->setMarks(editor->textLength, editor->textLength, false);
            ASSERT_TRUE(editor->insertText("!", 1, false));
            command(cmdSave);
            EXPECT_EQ(test::readBytes(file("msg.txt")), bytes + "!");
        }
        app.reset();
    }
}

}  // namespace
}  // namespace pelto
