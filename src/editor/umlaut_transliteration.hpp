#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace pelto {

struct Transliteration {
    uint8_t ch;                 // CP437
    std::string_view spelling;  // two letters
};

// The German special characters of CP437 and their two-letter spellings; capitals become a
// capital and a small letter.
inline constexpr std::array<Transliteration, 7> UmlautTransliteration{{
    {0x84, "ae"},
    {0x8E, "Ae"},
    {0x94, "oe"},
    {0x99, "Oe"},
    {0x81, "ue"},
    {0x9A, "Ue"},
    {0xE1, "ss"},
}};

}  // namespace pelto
