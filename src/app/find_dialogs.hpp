#pragma once

#include <cstdint>

#include "editor/search_replace.hpp"
#include "platform/geometry.hpp"

namespace pelto {

// History lists of the search and the replacement text.
inline constexpr uint8_t findHistory = 10;
inline constexpr uint8_t replaceHistory = 11;

// The "Text suchen" dialog on the record; OK or Cancel.
uint16_t runFindDialog(FindRecord& record);
// The "Text ersetzen" dialog on the record; OK or Cancel.
uint16_t runReplaceDialog(ReplaceRecord& record);
// "Dieses Vorkommen ersetzen?" at the top of the desktop, or at its bottom when it would hide the
// text cursor at `cursor` (screen coordinates); Yes, No or Cancel.
uint16_t askReplaceOccurrence(Point cursor);

}  // namespace pelto
