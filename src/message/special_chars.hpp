#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "editor/text_buffer.hpp"

namespace pelto {

class Editor;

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

// A line first .. last (its last character before the line break) is a quote line when ">"
// occurs anywhere in it; a line of fewer than two characters never is.
bool isQuoteLine(const TextBuffer& text, TextPos first, TextPos last);

// Whether the text holds one of the special characters; quote lines are left out when the
// special-character options say so. False for an empty text.
bool containsGermanSpecialChars(const TextBuffer& text);

// Replaces every special character (quote lines left out likewise) by its spelling, each as an
// ordinary edit.
void replaceGermanSpecialChars(Editor& editor);

// Whether two neighbouring bytes are equal and are Windows umlaut codes, which read as CP437
// are box lines and blocks: German text never doubles an umlaut, drawings nearly always repeat
// a line character.
bool seemsToHoldGraphics(std::string_view bytes);

// The place of the first Windows umlaut code, or the size when there is none.
size_t firstWindowsUmlaut(std::string_view bytes);

// The CP437 code of a Windows (ANSI) umlaut; every other byte unchanged.
uint8_t convertWindowsUmlaut(uint8_t ch);
// The same for a run of bytes, in place.
void convertWindowsUmlauts(uint8_t* bytes, size_t n);

}  // namespace pelto
