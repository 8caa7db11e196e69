#pragma once

#include <cstdint>

#include "framework/commands.hpp"

namespace pelto {

// Application-wide commands the editor carries out; menus and hot keys send the same numbers.
inline constexpr uint16_t cmdCut = 20;
inline constexpr uint16_t cmdCopy = 21;
inline constexpr uint16_t cmdPaste = 22;
inline constexpr uint16_t cmdUndo = 23;
inline constexpr uint16_t cmdClear = 24;
inline constexpr uint16_t cmdRedo = 27;
inline constexpr uint16_t cmdSave = 32;
inline constexpr uint16_t cmdSaveAs = 33;
// "Zeichensatz...": read the file anew in another character set, or write the text in one.
inline constexpr uint16_t cmdCharset = 44;
inline constexpr uint16_t cmdFind = 82;
inline constexpr uint16_t cmdReplace = 83;
inline constexpr uint16_t cmdSearchAgain = 84;

// The editor's own commands. Numbers of 256 and above cannot be disabled.
inline constexpr uint16_t cmdCharLeft = 500;
inline constexpr uint16_t cmdCharRight = 501;
inline constexpr uint16_t cmdWordLeft = 502;
inline constexpr uint16_t cmdWordRight = 503;
inline constexpr uint16_t cmdLineStart = 504;
inline constexpr uint16_t cmdLineEnd = 505;
inline constexpr uint16_t cmdLineUp = 506;
inline constexpr uint16_t cmdLineDown = 507;
inline constexpr uint16_t cmdPageUp = 508;
inline constexpr uint16_t cmdPageDown = 509;
inline constexpr uint16_t cmdTextStart = 510;
inline constexpr uint16_t cmdTextEnd = 511;
inline constexpr uint16_t cmdNewLine = 512;
inline constexpr uint16_t cmdBackSpace = 513;
inline constexpr uint16_t cmdDelChar = 514;
inline constexpr uint16_t cmdDelWord = 515;
inline constexpr uint16_t cmdDelStart = 516;
inline constexpr uint16_t cmdDelEnd = 517;
inline constexpr uint16_t cmdDelLine = 518;
inline constexpr uint16_t cmdInsMode = 519;
inline constexpr uint16_t cmdStartSelect = 520;
inline constexpr uint16_t cmdHideSelect = 521;
inline constexpr uint16_t cmdIndentMode = 522;
// Broadcast by a file editor to its window when its file name changes.
inline constexpr uint16_t cmdUpdateTitle = 523;

}  // namespace pelto
