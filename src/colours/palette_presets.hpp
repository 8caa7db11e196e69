#pragma once

#include <string_view>

#include "platform/terminal.hpp"

namespace pelto {

// The two ready-made colour schemes, one palette of 137 attributes per screen kind.
enum class ColourPreset { terMail, xPoint };

constexpr int paletteEntries = 137;

std::string_view presetPalette(ColourPreset preset, ScreenKind kind);

}  // namespace pelto
