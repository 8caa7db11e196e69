#pragma once

#include <cstdint>
#include <string>

namespace pelto {

// Bits of editorOptions.
inline constexpr uint16_t efCaseSensitive = 1;
inline constexpr uint16_t efWholeWordsOnly = 2;
inline constexpr uint16_t efPromptOnReplace = 4;
inline constexpr uint16_t efReplaceAll = 8;
inline constexpr uint16_t efDoReplace = 16;
// Never set once the application runs: saving makes no backup copy.
inline constexpr uint16_t efBackupFiles = 256;

// Longest search and replacement text.
inline constexpr size_t maxSearchLength = 80;

// What the find dialog edits in place (query code qryFind).
struct FindRecord {
    std::string find;
    uint16_t options = 0;
};

// What the replace dialog edits in place (query code qryReplace).
struct ReplaceRecord {
    std::string find;
    std::string replace;
    uint16_t options = 0;
};

// Shared by every editor for one run of the program; changed only by a confirmed dialog.
extern std::string findString;
extern std::string replaceString;
extern uint16_t editorOptions;

}  // namespace pelto
