#pragma once

#include <cstdint>
#include <string>

namespace pelto {

// Bits of optSpecialCharFlags.
constexpr uint16_t specialSkipQuotes = 0x0001;
constexpr uint16_t specialWarnBeforeClose = 0x0002;
// Bits of optSpellFlags.
constexpr uint16_t spellSkipQuotes = 0x0001;
// Marking unknown words while typing: whether the user chose (files written before know nothing
// of it), and the choice.
constexpr uint16_t spellMarksChosen = 0x0002;
constexpr uint16_t spellMarksOn = 0x0004;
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

// Whether unknown words are marked while typing: as the user chose, else exactly when a system
// dictionary is there (the learned one alone would mark nearly every word of a new user).
inline bool marksWhileTyping(uint16_t spellFlags, bool systemDictionary) {
    return (spellFlags & spellMarksChosen) ? (spellFlags & spellMarksOn) != 0 : systemDictionary;
}

}  // namespace pelto
