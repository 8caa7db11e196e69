#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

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

constexpr uint16_t optionsTypeId = 1000;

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
void setDefaultOptions(Options& o);
void registerOptionsType();

// Reads "pelto.opt" from dir into the record, or sets the defaults when there is none. A damaged
// file is a stream error, reported through the stream error handler.
void loadOptions(std::string_view dir);
// Reads "history.dat" from dir into the history block when there is one. A stored block too
// long for the history block leaves it empty.
void loadHistory(std::string_view dir);

// How saveOptions tells the user what went wrong (a message box in the program).
using OptionsReport = std::function<void(std::string_view message)>;
// Writes "pelto.opt", then "history.dat". Returns false when either could not be written.
bool saveOptions(std::string_view dir, const OptionsReport& report);

}  // namespace pelto
