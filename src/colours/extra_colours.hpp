#pragma once

#include <string>
#include <string_view>

namespace pelto {

// The palette entries that follow those of the options file live in a text file of their own
// beside it: one line per entry, its number and its attribute in hexadecimal ("138 0C").
inline constexpr std::string_view extraColoursFile = "farben.txt";

// Sets the entries beyond the options file's in palette from the file in settingsDir; an entry
// the file lacks, or holds damaged, keeps the default scheme's colour.
void loadExtraColours(std::string_view settingsDir, std::string& palette);
// Writes the entries beyond the options file's; false when the file could not be written.
bool saveExtraColours(std::string_view settingsDir, std::string_view palette);

}  // namespace pelto
