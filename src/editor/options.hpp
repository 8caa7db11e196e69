#pragma once

#include <cstdint>
#include <string>

namespace pelto {

// Bits of optSpecialCharFlags.
constexpr uint16_t specialSkipQuotes = 0x0001;
constexpr uint16_t specialWarnBeforeClose = 0x0002;
// Bits of optSpellFlags.
constexpr uint16_t spellSkipQuotes = 0x0001;
// Bits of optEditorFlags.
constexpr uint16_t editorAutoIndent = 0x0001;
constexpr uint16_t editorInsertMode = 0x0002;
constexpr uint16_t editorWindowsConversion = 0x0004;
constexpr uint16_t editorTimeSlices = 0x0008;

// The program's settings, stored in "pelto.opt".
struct Options {
    uint16_t optSpecialCharFlags = 0;
    uint16_t optSpellFlags = 0;
    uint16_t optEditorFlags = 0;
    uint16_t optLineLength = 0;
    std::string optPalette;     // one attribute per palette entry, at most 255
    std::string optDictionary;  // at most 255
};

// The one options record of the program.
Options& options();

}  // namespace pelto
