#include "platform/foreign_glyph.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace pelto {
namespace {

TEST(ForeignGlyph, PrintableCharactersShowAsThemselvesInTheirCellsOthersAsAMarkedStandIn) {
    // The terminal runs under a UTF-8 character type, as the program sets it up.
    const std::string saved = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    const struct {
        char32_t code;
        wchar_t glyph;
        bool marked;
        int cells;
    } cases[] = {
        {U'€', L'€', false, 1},     {U'„', L'„', false, 1},
        {U'–', L'–', false, 1},     {U'中', L'中', false, 2},    // East Asian wide
        {U'😀', L'😀', false, 2},     {0x0301, 0x0301, false, 0},  // joins the one before
        {0x200B, 0x200B, false, 0}, {0xFFFF, L'?', true, 1},     // no character
        {0x110000, L'?', true, 1},                               // beyond Unicode
    };
    for (const auto& c : cases) {
        const ForeignGlyph shown = foreignGlyph(c.code);
        EXPECT_EQ(shown.glyph, c.glyph) << static_cast<uint32_t>(c.code);
        EXPECT_EQ(shown.marked, c.marked) << static_cast<uint32_t>(c.code);
        EXPECT_EQ(cellWidth(c.code), c.cells) << static_cast<uint32_t>(c.code);
    }
    // Without UTF-8 every one is the stand-in in one cell.
    ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
    EXPECT_TRUE(foreignGlyph(U'中').marked);
    EXPECT_EQ(cellWidth(U'中'), 1);
    EXPECT_EQ(cellWidth(0x0301), 1);
    std::setlocale(LC_CTYPE, saved.c_str());
}

}  // namespace
}  // namespace pelto
