#include <gtest/gtest.h>

#include <string>

#include "app/message_helpers_fixture.hpp"
#include "editor/editor_commands.hpp"

namespace pelto {
namespace {

struct LargeMessage : test::MessageHelpers {};

// A file large enough to show its beginning before it is read whole is, once the program waits
// for keys, read whole, in its form, with the questions and conversions of loading, and is saved
// back unchanged.
TEST_F(LargeMessage, IsReadWholeBeforeTheFirstKeyAndSavedBackUnchanged) {
    const struct {
        std::string line, last;
        std::string lastText;  // the text of the last line, as the editor holds it
        bool savedUnchanged;
    } cases[] = {
        {"日本語の文章と絵文字😀を含む行です。\n", "Ende 終わり\n", "Ende \xFE\xFE\xFE\r\n", true},
        // CP437 with CR LF; the Windows "ä" at the end is converted on loading.
        {"Gr\x81\xE1"
         "e aus K\x94ln, 01234567890123456789\r\n",
         "Ende \xE4\r\n", "Ende \x84\r\n", false},
    };
    for (const auto& c : cases) {
        std::string bytes;
        while (bytes.size() < 5 * 1024 * 1024) bytes += c.line;
        bytes += c.last;
        startWith(bytes);
        ASSERT_FALSE(editor->loadPending());
        const std::string text = test::textOf(*editor);
        ASSERT_GE(text.size(), c.lastText.size());
        EXPECT_EQ(text.substr(text.size() - c.lastText.size()), c.lastText);
        if (c.savedUnchanged) {
            EXPECT_EQ(editor->foreignAt(editor->textLength - 5), U'終');
            editor->modified = true;
            command(cmdSave);
            EXPECT_EQ(test::readBytes(file("msg.txt")), bytes);
        }
        app.reset();
    }
}

}  // namespace
}  // namespace pelto
