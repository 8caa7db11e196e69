#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The 8-bit character sets a draft may come in besides CP437 and UTF-8: ISO-8859-1 (Latin-1
// locales), ISO-8859-15 (the same with "€") and Windows-1252 (mail saved on Windows, with
// typographic quotes at 0x80 … 0x9F).
namespace pelto {

enum class EightBitSet : uint8_t { none, latin1, latin9, windows1252 };

inline constexpr std::array<EightBitSet, 3> eightBitSets = {
    EightBitSet::latin1, EightBitSet::latin9, EightBitSet::windows1252};

// The set's name as the frame, the dialog and --charset show it: "ISO-8859-1", "ISO-8859-15",
// "CP1252".
std::string_view eightBitSetName(EightBitSet set);
// A character-set name as names are compared: lower case, without "-" and "_".
std::string plainCharsetName(std::string_view name);
// The set a name stands for, in any letter case and with or without dashes ("latin1",
// "iso8859-15", "windows-1252", "cp1252"); none for another name.
std::optional<EightBitSet> eightBitSetNamed(std::string_view name);

// The character of an upper-half byte (0x80 … 0xFF) in the set, 0 where the set has none: the
// control codes 0x80 … 0x9F of the ISO sets and the five gaps of Windows-1252.
char32_t charOfByte(EightBitSet set, uint8_t b);
// The byte of a character in the set, or -1 when the set lacks it.
int byteOfChar(EightBitSet set, char32_t code);

// The code a byte that the file's form cannot read is held by: no valid text has it (a lone
// surrogate), and writing puts back the byte itself.
constexpr char32_t rawByteCode(uint8_t b) {
    return 0xDC00 + b;
}
constexpr bool isRawByteCode(char32_t code) {
    return code >= 0xDC80 && code <= 0xDCFF;
}
constexpr uint8_t rawByteOf(char32_t code) {
    return static_cast<uint8_t>(code - 0xDC00);
}

}  // namespace pelto
