#include <gtest/gtest.h>

#include "colours/palette_presets.hpp"

namespace pelto {

TEST(PalettePresets, RowsHoldTheDocumentedEntries) {
    auto at = [](ColourPreset p, ScreenKind k, int entry) {
        return static_cast<uint8_t>(presetPalette(p, k)[static_cast<size_t>(entry - 1)]);
    };
    for (auto kind : {ScreenKind::colour, ScreenKind::blackWhite, ScreenKind::monochrome})
        for (auto preset : {ColourPreset::terMail, ColourPreset::xPoint})
            EXPECT_EQ(presetPalette(preset, kind).size(), 137u);
    EXPECT_EQ(at(ColourPreset::terMail, ScreenKind::colour, 1), 0x03);
    EXPECT_EQ(at(ColourPreset::terMail, ScreenKind::colour, 128), 0x07);
    EXPECT_EQ(at(ColourPreset::terMail, ScreenKind::colour, 129), 0x08);
    EXPECT_EQ(at(ColourPreset::terMail, ScreenKind::colour, 137), 0x1E);
    EXPECT_EQ(at(ColourPreset::xPoint, ScreenKind::colour, 2), 0x70);
    EXPECT_EQ(at(ColourPreset::xPoint, ScreenKind::colour, 128), 0x03);
    EXPECT_EQ(at(ColourPreset::xPoint, ScreenKind::colour, 14), 0x70);  // unchanged from TerMail
    EXPECT_EQ(at(ColourPreset::xPoint, ScreenKind::monochrome, 129), 0x0A);
    EXPECT_EQ(at(ColourPreset::terMail, ScreenKind::blackWhite, 76), 0x08);
}

}  // namespace pelto
