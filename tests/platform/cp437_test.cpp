/*
 * Checks the CP437 conversions in both directions, for single characters, running text and file
 * names, some of them at compile time.
 */
#include "platform/cp437.hpp"

#include <gtest/gtest.h>

namespace pelto {

TEST(Cp437, LiteralConvertsGermanTextAtCompileTime) {
    constexpr std::string_view text = "Öffnen ä ß"_cp;
    EXPECT_EQ(text, std::string_view("\x99"
                                     "ffnen \x84 \xE1"));
}

TEST(Cp437, GlyphsRoundTripForEveryByte) {
    EXPECT_EQ(cp437::glyphOf(0x01), U'\u263A');
    EXPECT_EQ(cp437::glyphOf(0xC4), U'\u2500');
    EXPECT_EQ(cp437::fromUnicode(U'ä'), 0x84);
    EXPECT_EQ(cp437::fromUnicode(U'€'), -1);
    // Look-alikes of glyphs are not their bytes, at compile time too.
    static_assert(cp437::fromUnicode(U'ß') == 0xE1 && cp437::fromUnicode(U'β') == -1);
    EXPECT_EQ(cp437::fromUnicode(U'µ'), 0xE6);
    EXPECT_EQ(cp437::fromUnicode(U'μ'), -1);
    // Two bytes of the upper half sharing one glyph would fail here, since the glyph could lead
    // back to only one of them.
    for (int b = 0x80; b < 256; ++b) EXPECT_EQ(cp437::fromUnicode(cp437::glyphOf(b)), b) << b;
}

TEST(Cp437, Utf8ConversionsDropOrReplaceWhatIsMissing) {
    // Running text loses the euro sign but keeps the space before it, while a file name gets a ?
    // in its place.
    EXPECT_EQ(cp437::fromUtf8("Grüße €"),
              "Gr\x81\xE1"
              "e ");
    EXPECT_EQ(cp437::fileNameFromUtf8("a€.txt"), "a?.txt");
    EXPECT_EQ(cp437::fileNameToUtf8("Gr\x81n.txt"), "Grün.txt");
}

}  // namespace pelto
