/*
 * Compares the built-in palettes, byte by byte, with tables written out here for two presets on
 * three kinds of screen. The presets differ on a colour screen and share one table each for
 * black-and-white and monochrome. The tables hold entries 1 to 137, while the palettes have one
 * more byte, which is checked on its own.
 */
#include "colours/palette_presets.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace pelto {

namespace {

// The 137 attribute bytes of a palette, written as hexadecimal pairs.
std::string bytes(const char* hex) {
    // Reading with >> skips any run of blanks, so the line breaks in the tables have no meaning.
    // The result is a std::string because entry 63 is 00 in these tables, where a C string would
    // end.
    std::istringstream in(hex);
    std::string out;
    for (std::string pair; in >> pair;)
        out += static_cast<char>(std::strtoul(pair.c_str(), nullptr, 16));
    return out;
}

// Eight rows of 16 and one of 9 make 137; the second pair, 17, is entry 2.
const std::string terMailColour = bytes(
    "03 17 18 1F 30 38 3E 03 0B 0A 0B 31 03 70 1F 37 "
    "3F 3A 13 13 3E 21 3F 70 7F 7A 13 13 70 7F 7E 70 "
    "7F 7A 13 13 70 70 7F 7E 20 2B 2F 78 2E 70 30 3F "
    "3E 1F 2F 1A 20 72 31 31 30 2F 3E 31 13 38 00 17 "
    "1F 1A 71 71 1E 17 1F 1E 20 2B 2F 78 2E 10 30 3F "
    "3E 70 2F 7A 20 12 31 31 30 2F 3E 31 13 38 00 37 "
    "3F 3A 13 13 3E 30 3F 3E 20 2B 2F 78 2E 30 70 7F "
    "7E 1F 2F 1A 20 32 31 71 70 2F 7E 71 13 38 00 07 "
    "08 37 3F 3A 13 13 30 3E 1E");

// Written as the difference from the other colour table: entries 2 to 13 and 128 change, the rest
// is shared.
std::string xPointColour() {
    std::string p = terMailColour;
    const std::pair<int, uint8_t> changed[] = {
        {2, 0x70}, {3, 0x78},  {4, 0x74},  {5, 0x17},  {6, 0x13},  {7, 0x17},   {8, 0x07},
        {9, 0x0F}, {10, 0x0F}, {11, 0x0F}, {12, 0x7F}, {13, 0x07}, {128, 0x03},
    };
    // Entries count from 1 and the string from 0: entry 128, the last of the eighth row, is at
    // index 127 and goes from 07 to 03.
    for (auto [entry, attribute] : changed)
        p[static_cast<size_t>(entry - 1)] = static_cast<char>(attribute);
    return p;
}

const std::string blackWhite = bytes(
    "70 70 78 7F 07 07 0F 07 0F 07 70 70 07 70 0F 07 "
    "0F 07 70 70 07 70 0F 70 7F 7F 70 07 70 07 0F 70 "
    "7F 7F 70 07 70 70 7F 7F 07 0F 0F 78 0F 78 07 0F "
    "0F 0F 70 0F 07 70 70 70 07 70 0F 07 07 78 00 07 "
    "0F 0F 07 70 07 07 0F 0F 70 78 7F 08 7F 08 70 7F "
    "7F 7F 0F 70 70 07 70 70 70 07 7F 70 07 78 00 70 "
    "7F 7F 70 07 70 70 7F 7F 07 0F 0F 78 0F 78 07 0F "
    "0F 0F 70 0F 07 70 70 70 07 70 0F 07 07 78 00 07 "
    "0A 07 0F 07 70 70 07 0F 70");

const std::string monochrome = bytes(
    "70 07 07 0F 70 70 70 07 0F 07 70 70 07 70 00 07 "
    "0F 07 70 70 07 70 00 70 70 70 07 07 70 07 00 70 "
    "70 70 07 07 70 70 70 0F 07 07 0F 70 0F 70 07 0F "
    "0F 07 70 07 07 70 07 07 07 70 0F 07 07 70 00 70 "
    "70 70 07 07 70 70 70 0F 07 07 0F 70 0F 70 07 0F "
    "0F 07 70 07 07 70 07 07 07 70 0F 07 07 70 00 70 "
    "70 70 07 07 70 70 70 0F 07 07 0F 70 0F 70 07 0F "
    "0F 07 70 07 07 70 07 07 07 70 0F 07 07 70 00 07 "
    "0A 07 0F 07 70 70 07 0F 70");

}  // namespace

TEST(PalettePresets, EachPresetAndScreenKindIsItsDocumentedTable) {
    const struct {
        ColourPreset preset;
        ScreenKind kind;
        std::string expected;
        // "Unbekanntes Wort" after them: light red, bright white, and underlined on monochrome.
        uint8_t unknownWord;
    } cases[] = {
        {ColourPreset::terMail, ScreenKind::colour, terMailColour, 0x0C},
        {ColourPreset::xPoint, ScreenKind::colour, xPointColour(), 0x0C},
        {ColourPreset::terMail, ScreenKind::blackWhite, blackWhite, 0x0F},
        {ColourPreset::xPoint, ScreenKind::blackWhite, blackWhite, 0x0F},
        {ColourPreset::terMail, ScreenKind::monochrome, monochrome, 0x01},
        {ColourPreset::xPoint, ScreenKind::monochrome, monochrome, 0x01},
    };
    for (const auto& c : cases) {
        // Guards the tables above: with a pair left out, the loop would read past the end of the
        // expected string.
        ASSERT_EQ(c.expected.size(), 137u);
        const std::string_view actual = presetPalette(c.preset, c.kind);
        ASSERT_EQ(actual.size(), 138u);
        for (size_t i = 0; i < 137; ++i)
            EXPECT_EQ(static_cast<uint8_t>(actual[i]), static_cast<uint8_t>(c.expected[i]))
                << "preset " << static_cast<int>(c.preset) << ", screen kind "
                << static_cast<int>(c.kind) << ", entry " << i + 1;
        // Index 137 is entry 138, the number the colour dialog's editor group gives to this
        // element.
        EXPECT_EQ(static_cast<uint8_t>(actual[137]), c.unknownWord);
    }
}

}  // namespace pelto
