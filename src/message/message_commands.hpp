#pragma once

#include <cstdint>

// The commands that the mail editor handles or enables while it is active.
namespace pelto {

constexpr uint16_t cmdSuggestions = 240;
constexpr uint16_t cmdSynonyms = 241;
constexpr uint16_t cmdPrint = 243;
constexpr uint16_t cmdInsertChar = 244;
constexpr uint16_t cmdAddressFromText = 245;
constexpr uint16_t cmdAddressInsert = 246;
constexpr uint16_t cmdInsertFile = 247;
constexpr uint16_t cmdLearnWord = 248;
constexpr uint16_t cmdLearnText = 249;
constexpr uint16_t cmdSpellCheck = 250;
constexpr uint16_t cmdReplaceSpecialChars = 251;
constexpr uint16_t cmdFormatText = 254;
constexpr uint16_t cmdQuote = 255;
constexpr uint16_t cmdEditorOptions = 1000;
constexpr uint16_t cmdAddressBook = 1012;
constexpr uint16_t cmdAddressNew = 1013;
constexpr uint16_t cmdAddressDelete = 1014;
constexpr uint16_t cmdAddressChange = 1015;
constexpr uint16_t cmdAddressInsertCc = 1019;
// Broadcast when the program is idle: the mail editors bring their spelling marks up to date.
constexpr uint16_t cmdSpellingMarks = 1050;

}  // namespace pelto
