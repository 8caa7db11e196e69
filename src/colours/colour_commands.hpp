#pragma once

#include <cstdint>

namespace pelto {

// The preset buttons of the colour dialog.
constexpr uint16_t cmdPresetTerMail = 1016;
constexpr uint16_t cmdPresetXPoint = 1017;

}  // namespace pelto
