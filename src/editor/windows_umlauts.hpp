#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pelto {

struct WindowsUmlaut {
    uint8_t ansi;
    uint8_t cp437;
};

// The umlauts of a Windows (ANSI) text and their CP437 codes. Read as CP437 the Windows codes
// are box lines and blocks.
inline constexpr std::array<WindowsUmlaut, 7> windowsUmlauts{{
    {0xE4, 0x84},  // ä
    {0xF6, 0x94},  // ö
    {0xFC, 0x81},  // ü
    {0xDF, 0xE1},  // ß
    {0xC4, 0x8E},  // Ä
    {0xD6, 0x99},  // Ö
    {0xDC, 0x9A},  // Ü
}};

// The first Windows umlaut code in p .. end, or end. Passes over a whole text at the speed of
// memory: the checks on loading a message run it over every byte.
const uint8_t* findWindowsUmlaut(const uint8_t* p, const uint8_t* end);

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
