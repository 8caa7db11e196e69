/*
 * Checks the conversion of text in 32-byte chunks between file bytes and CP437, in both
 * directions. Reading works from the end of the input towards its start and fills the output from
 * its end, while writing runs forwards. A chunk the fast path cannot convert is left whole to the
 * caller, and the counts of bytes read and written tell how far it got. The tests skip themselves
 * where the processor lacks the needed instructions.
 */
#include "platform/latin_chunks.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelto {
namespace {

// 32 bytes: the piece after as many x as make them up.
std::string chunkOf(const std::string& piece) {
    // The piece may hold at most 32 bytes; a longer one would make the unsigned subtraction wrap.
    return std::string(latinChunks::chunkSize - piece.size(), 'x') + piece;
}

// The expected text for chunkOf: the same run of x, then the converted piece. The length passed is
// that before conversion, because the two differ: the four bytes of "£ÿ" follow 28 x, but become
// only two bytes of text.
std::string padded(const std::string& converted, size_t piece) {
    return std::string(latinChunks::chunkSize - piece, 'x') + converted;
}

struct ChunkCase {
    const char* what;
    std::string file;  // the end of a 32-byte chunk
    std::string text;  // CP437; empty: left to the caller
    // Whether line ends are converted: LF to CR LF when reading, and back when writing.
    bool lines = true;
    // False means the file holds CP437 bytes, which pass through unchanged apart from line ends.
    bool utf8 = true;
};

TEST(LatinChunksTest, FileBytesBecomeText) {
    if (!latinChunks::available()) GTEST_SKIP() << "no AVX-512 byte compression here";
    const std::vector<ChunkCase> cases = {
        {"ASCII", "Hallo", "Hallo"},
        {"umlauts and line ends",
         "Gr\xC3\xBC\xC3\x9F"
         "e\naus K\xC3\xB6ln\n",
         "Gr\x81\xE1"
         "e\r\naus K\x94ln\r\n"},
        {"the first and last letters", "\xC2\xA3\xC3\xBF", "\x9C\x98"},
        {"a lead at the chunk's start", "\xC3\x84" + std::string(30, 'a'),
         "\x8E" + std::string(30, 'a')},
        {"a letter CP437 lacks", "\xC2\xA9", ""},
        {"a three-byte sequence", "5 \xE2\x82\xAC", ""},
        {"a two-byte sequence beyond Latin-1", "\xCE\xB2", ""},
        {"a continuation cut off at the chunk's start", std::string(1, '\xBC') + "abc", ""},
        {"a lead cut off at the chunk's end", "abc\xC3", ""},
        {"an overlong sequence", "\xC1\x81", ""},
        {"line ends kept", "a\nb", "a\nb", false, true},
        {"CP437 with LF", "\x81\n\xC4", "\x81\r\n\xC4", true, false},
    };
    for (const ChunkCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = chunkOf(c.file);
        // Twice the chunk is the most one chunk can become, when each byte is an LF. The dashes
        // show up any byte written outside the reported result.
        std::string text(2 * latinChunks::chunkSize, '-');
        const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
        // The output is given by its end, so the converted text lies against the end of the buffer
        // and its start is found from the written count.
        const latinChunks::Converted done = latinChunks::fileToText(
            bytes, bytes + file.size(), reinterpret_cast<uint8_t*>(text.data()) + text.size(),
            c.lines, c.utf8);
        const size_t n = done.written;
        EXPECT_EQ(done.read, c.text.empty() ? 0 : latinChunks::chunkSize);
        if (c.text.empty()) {
            EXPECT_EQ(n, 0u);
            EXPECT_EQ(text, std::string(2 * latinChunks::chunkSize, '-'));  // nothing written
        } else {
            EXPECT_EQ(text.substr(text.size() - n), padded(c.text, c.file.size()));
            EXPECT_EQ(text.substr(0, text.size() - n), std::string(text.size() - n, '-'));
        }
    }
}

// 32 line ends make the most text, which the chunk, read whole first, may overlap.
TEST(LatinChunksTest, ThirtyTwoLineEndsInPlace) {
    if (!latinChunks::available()) GTEST_SKIP() << "no AVX-512 byte compression here";
    // The 32 free bytes in front are exactly the growth: 32 LF become 64 bytes, which fill the
    // store from its end and overwrite the source.
    std::string store(32, '-');
    store += std::string(32, '\n');
    auto* end = reinterpret_cast<uint8_t*>(store.data()) + store.size();
    EXPECT_EQ(latinChunks::fileToText(end - 32, end, end, true, true).written, 64u);
    std::string pairs;
    for (int i = 0; i < 32; ++i) pairs += "\r\n";
    EXPECT_EQ(store, pairs);
}

std::string repeated(const std::string& piece, size_t times) {
    std::string s;
    for (size_t i = 0; i < times; ++i) s += piece;
    return s;
}

struct WriteCase {
    const char* what;
    // The extra byte is needed because a CR at the chunk's end is dropped only if an LF follows.
    // With "ab\r\n" the CR is byte 32 and the LF byte 33, so this chunk yields "ab" and the LF is
    // left for what comes next; with "!" after it the CR stays.
    std::string text;  // CP437: the end of a 32-byte chunk, then the byte after it
    std::string file;  // the chunk's bytes converted; empty: left to the caller
    bool lines = true;
    bool utf8 = true;
};

TEST(LatinChunksTest, TextBecomesFileBytes) {
    if (!latinChunks::available()) GTEST_SKIP() << "no AVX-512 byte compression here";
    const std::vector<WriteCase> cases = {
        {"ASCII", "Hallo\r\nx", "Hallo\n"},
        {"the first and last letters", "\x9C\x98!", "\xC2\xA3\xC3\xBF"},
        {"umlauts",
         "Gr\x81\xE1"
         "e aus K\x94ln\r\n!",
         "Gr\xC3\xBC\xC3\x9F"
         "e aus K\xC3\xB6ln\n"},
        {"a CR LF across the chunk's end", "ab\r\n", "ab"},
        {"a lone CR", "a\rb\r!", "a\rb\r"},
        {"32 umlauts", std::string(33, '\x84'), repeated("\xC3\xA4", 32)},
        {"a box-drawing byte", "\xC4\xC4!", ""},
        {"the placeholder", "5 \xFE!", ""},
        {"CR LF kept", "\x84\r\n!", "\xC3\xA4\r\n", false, true},
        {"CP437 with LF", "\x84\xC4\r\n!", "\x84\xC4\n", true, false},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Makes 33 bytes in all: one full chunk and the byte after it. That last byte is looked at
        // but not converted, so 32 are read.
        const std::string lead(latinChunks::chunkSize + 1 - c.text.size(), 'x');
        const std::string text = lead + c.text;
        std::string out(2 * latinChunks::chunkSize, '-');
        const latinChunks::Converted done = latinChunks::textToFile(
            reinterpret_cast<const uint8_t*>(text.data()), text.size(), c.lines, c.utf8,
            reinterpret_cast<uint8_t*>(out.data()), out.size());
        const size_t n = done.written;
        EXPECT_EQ(done.read, c.file.empty() ? 0 : latinChunks::chunkSize);
        EXPECT_EQ(out.substr(0, n), c.file.empty() ? "" : lead + c.file);
    }
}

// Chunks go on while there are bytes and room, and stop before one that is left to the caller.
TEST(LatinChunksTest, ChunksStopBeforeTheFirstOneLeft) {
    if (!latinChunks::available()) GTEST_SKIP() << "no AVX-512 byte compression here";
    // 94 bytes, so the chunks from the end cover 62 to 93 and 30 to 61; the "€" at 40 to 42 lies
    // in the second.
    const std::string file = std::string(40, 'a') + "\xE2\x82\xAC" + std::string(50, 'b') + "\n";
    std::string text(200, '-');
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
    const latinChunks::Converted read =
        latinChunks::fileToText(bytes, bytes + file.size(),
                                reinterpret_cast<uint8_t*>(text.data()) + text.size(), true, true);
    EXPECT_EQ(read.read, 32u);  // the chunk before holds the "€"
    EXPECT_EQ(text.substr(text.size() - read.written), std::string(31, 'b') + "\r\n");

    const std::string cp437 = std::string(70, '\x84') + "\xC4" + std::string(30, 'c');
    std::string out(1000, '-');
    const auto* textBytes = reinterpret_cast<const uint8_t*>(cp437.data());
    const latinChunks::Converted written = latinChunks::textToFile(
        textBytes, cp437.size(), true, true, reinterpret_cast<uint8_t*>(out.data()), out.size());
    EXPECT_EQ(written.read, 64u);  // the third chunk holds a box-drawing byte
    // Each "ä" takes two bytes in UTF-8, so two chunks need 128. With 127 the second no longer
    // fits, and it is not begun.
    EXPECT_EQ(written.written, 128u);
    // Room for one chunk only.
    EXPECT_EQ(latinChunks::textToFile(textBytes, cp437.size(), true, true,
                                      reinterpret_cast<uint8_t*>(out.data()), 127)
                  .read,
              32u);
}

}  // namespace
}  // namespace pelto
