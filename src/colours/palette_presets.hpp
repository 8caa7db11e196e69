#pragma once

#include <string_view>

#include "platform/terminal.hpp"

namespace pelto {

// The two ready-made colour schemes, one palette per screen kind.
enum class ColourPreset { terMail, xPoint };

// The options file holds the first 137 entries; the program's own colours follow them and are
// kept in a file of their own (extra_colours).
constexpr int optionsFileEntries = 137;
constexpr int paletteEntries = 138;
// Words no dictionary knows, in the editor ("Unbekanntes Wort").
constexpr uint8_t unknownWordEntry = 138;

std::string_view presetPalette(ColourPreset preset, ScreenKind kind);

}  // namespace pelto
