/*
 * Holds the UTF-8 decoder, the whole-string check and the block validator to one table of byte
 * sequences, so that the three cannot drift apart. A second test sends code points through the
 * encoder and back.
 */
#include "platform/utf8.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/utf8_validation.hpp"

namespace pelto {
namespace {

// One rule for every decoder: the standard's well-formed sequences, nothing else.
TEST(Utf8, DecodesWellFormedSequencesAndNothingElse) {
    using utf8::Status;
    // A bad sequence gives U+FFFD and length 1, so a caller steps on by one byte. E2 82 is
    // incomplete, not invalid, because its two bytes are a good start and the text ends there.
    const struct {
        std::string bytes;
        char32_t code;
        int length;
        Status status;
    } cases[] = {
        {"A", U'A', 1, Status::valid},
        {"\xC3\xBC", U'ü', 2, Status::valid},
        {"\xE2\x82\xAC", U'€', 3, Status::valid},
        {"\xF0\x9F\x98\x80", 0x1F600, 4, Status::valid},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4, Status::valid},
        {"\xC0\xAF", 0xFFFD, 1, Status::invalid},          // overlong
        {"\xE0\x80\xAF", 0xFFFD, 1, Status::invalid},      // overlong
        {"\xED\xA0\x80", 0xFFFD, 1, Status::invalid},      // surrogate U+D800
        {"\xF4\x90\x80\x80", 0xFFFD, 1, Status::invalid},  // beyond U+10FFFF
        {"\xFF", 0xFFFD, 1, Status::invalid},
        {"\x80", 0xFFFD, 1, Status::invalid},         // a stray continuation
        {"\xC3x", 0xFFFD, 1, Status::invalid},        // cut by another character
        {"\xE2\x82", 0xFFFD, 1, Status::incomplete},  // cut by the end
    };
    for (const auto& c : cases) {
        const utf8::Decoded d = utf8::decode(c.bytes, 0);
        EXPECT_EQ(d.code, c.code) << c.bytes;
        EXPECT_EQ(d.length, c.length) << c.bytes;
        EXPECT_EQ(d.status, c.status) << c.bytes;
        EXPECT_EQ(utf8::valid(c.bytes), c.status == Status::valid) << c.bytes;
        // The block check judges the same way.
        if (!Utf8BlockValidator::available()) continue;
        // The zeros after the sequence are valid characters themselves, so they cannot spoil a
        // good row, and they cut E2 82 short so that it fails here too.
        uint8_t block[32]{};
        std::copy(c.bytes.begin(), c.bytes.end(), block);
        Utf8BlockValidator blocks;
        EXPECT_EQ(blocks.check(block, sizeof block), c.status == Status::valid) << c.bytes;
    }
}

TEST(Utf8, EncodesWhatItDecodes) {
    for (char32_t code : {U'A', U'ü', U'€', char32_t{0x1F600}, char32_t{0x10FFFF}}) {
        std::string bytes;
        utf8::append(bytes, code);
        size_t pos = 0;
        EXPECT_EQ(utf8::next(bytes, pos), code);
        EXPECT_EQ(pos, bytes.size());
    }
    // A surrogate has no UTF-8 form; append writes U+FFFD, the bytes EF BF BD, in its place.
    std::string surrogate;
    utf8::append(surrogate, 0xD800);
    EXPECT_EQ(surrogate, "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace pelto
