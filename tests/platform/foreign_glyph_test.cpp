#include "platform/foreign_glyph.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace pelto {
namespace {

TEST(ForeignGlyph, OneCellCharactersShowAsThemselvesOthersAsAMarkedStandIn) {
    // The terminal runs under a UTF-8 character type, as the program sets it up.
    const std::string saved = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    const struct {
        char32_t code;
        wchar_t glyph;
        bool marked;
    } cases[] = {
        {U'€', L'€', false},  {U'„', L'„', false},
        {U'–', L'–', false},  {U'中', L'?', true},  // two cells wide
        {U'😀', L'?', true},                         // two cells wide
        {0x0301, L'?', true},                       // combining: no cell of its own
        {0x200B, L'?', true},                       // zero width
    };
    for (const auto& c : cases) {
        const ForeignGlyph shown = foreignGlyph(c.code);
        EXPECT_EQ(shown.glyph, c.glyph) << static_cast<uint32_t>(c.code);
        EXPECT_EQ(shown.marked, c.marked) << static_cast<uint32_t>(c.code);
    }
    std::setlocale(LC_CTYPE, saved.c_str());
}

}  // namespace
}  // namespace pelto
