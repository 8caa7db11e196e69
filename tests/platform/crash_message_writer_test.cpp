/*
 * Compares the bytes that writeMessageAfterCrash puts into a descriptor with those
 * writeMessageFile saves, for one text full of edge cases. The crash writer takes the text as two
 * pieces, as a gap buffer holds it, and asks a ForeignLookup for the characters CP437 lacks. A
 * further test spells out the expected bytes, and the last one makes the write fail.
 */
#include "platform/crash_message_writer.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "support/file_contents.hpp"
#include "support/temp_directory.hpp"

namespace pelto {
namespace {

using test::readFile;

// Answers from a plain list by linear search; 0 means that the position holds no foreign
// character.
class ListedForeign final : public ForeignLookup {
  public:
    explicit ListedForeign(std::span<const ForeignChar> chars) : chars_(chars) {}
    char32_t foreignAt(int64_t pos) const noexcept override {
        auto it = std::find_if(chars_.begin(), chars_.end(),
                               [pos](const ForeignChar& c) { return c.pos == pos; });
        return it != chars_.end() ? it->code : 0;
    }

  private:
    // A view, not a copy, so the listed characters must outlive the lookup.
    std::span<const ForeignChar> chars_;
};

// CP437 text with umlauts, a box line, a control byte, CR LF pairs, a lone CR, a CR before a
// CR LF, two characters CP437 lacks (at 9 and 21) and a real "■" (at 25).
const std::string text =
    "Gr\x81\xE1"
    "e\r\n5 \xFE\r\nA\rB\r\r\n\x01\xC4\t\xFE x \xFE";
// At both positions the text holds the byte 0xFE. The same byte at 25 is not listed and therefore
// stays a real ■.
const std::vector<ForeignChar> foreign = {{9, U'€'}, {21, U'😀'}};

// Cuts the text at split, writes both pieces to an emptied file and returns what the file then
// holds. ASSERT macros need a void function, so failures in here are recorded and the run goes on.
std::string crashWritten(const std::string& path, const MessageForm& form, size_t split) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    EXPECT_GE(fd, 0);
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    EXPECT_TRUE(writeMessageAfterCrash(fd, {bytes, split}, {bytes + split, text.size() - split},
                                       form, ListedForeign(foreign)));
    close(fd);
    return readFile(path);
}

// Wherever the gap splits the text, even inside a CR LF pair, the crash writer writes the bytes
// that saving writes.
TEST(CrashMessageWriter, WritesTheBytesOfTheSaveInEveryForm) {
    test::TempDirectory dir;
    const struct {
        const char* what;
        MessageForm form;
    } forms[] = {
        {"CP437 byte for byte", {.lfLineEnds = false, .utf8 = false}},
        {"CP437 with LF", {.lfLineEnds = true, .utf8 = false}},
        {"UTF-8 with LF", {.lfLineEnds = true, .utf8 = true}},
        {"UTF-8 with CR LF", {.lfLineEnds = false, .utf8 = true}},
        {"UTF-8 with LF and byte-order mark",
         {.lfLineEnds = true, .utf8 = true, .byteOrderMark = true}},
        {"ISO-8859-15 with LF", {.lfLineEnds = true, .eightBit = EightBitSet::latin9}},
        {"Windows-1252 with CR LF", {.lfLineEnds = false, .eightBit = EightBitSet::windows1252}},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.what);
        ASSERT_EQ(writeMessageFile(dir.dir() + "saved", text, foreign, f.form),
                  MessageWriteStatus::ok);
        const std::string saved = readFile(dir.dir() + "saved");
        // Both ends are included, so each piece is empty once.
        for (size_t split = 0; split <= text.size(); ++split)
            EXPECT_EQ(crashWritten(dir.dir() + "crash", f.form, split), saved) << split;
    }
}

// Only a CR directly before an LF is dropped: the lone CR after A stays, and B CR CR LF becomes B
// CR LF.
TEST(CrashMessageWriter, WritesUtf8WithTheForeignCharactersAndTheMark) {
    test::TempDirectory dir;
    EXPECT_EQ(crashWritten(dir.dir() + "crash",
                           {.lfLineEnds = true, .utf8 = true, .byteOrderMark = true}, 7),
              "\xEF\xBB\xBF"
              "Grüße\n5 €\nA\rB\r\n\x01─\t😀 x ■");
}

TEST(CrashMessageWriter, ReportsAFailedWrite) {
    const int fd = open("/dev/null", O_RDONLY);
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    // The descriptor is open for reading only, so write fails whoever runs the test.
    EXPECT_FALSE(writeMessageAfterCrash(fd, {bytes, text.size()}, {}, {}, ListedForeign({})));
    close(fd);
}

}  // namespace
}  // namespace pelto
