#pragma once

#include <array>
#include <cstdint>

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

}  // namespace pelto
