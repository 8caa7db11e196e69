#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/message_form.hpp"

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

// What the find dialog edits in place (query code qryFind). The texts may hold characters that
// CP437 lacks (positions relative to the text, ascending), as a UTF-8 text does.
struct FindRecord {
    std::string find;
    uint16_t options = 0;
    std::vector<ForeignChar> findForeign;
};

// What the replace dialog edits in place (query code qryReplace).
struct ReplaceRecord {
    std::string find;
    std::string replace;
    uint16_t options = 0;
    std::vector<ForeignChar> findForeign;
    std::vector<ForeignChar> replaceForeign;
};

// Shared by every editor for one run of the program; changed only by a confirmed dialog.
extern std::string findString;
extern std::string replaceString;
extern std::vector<ForeignChar> findForeign;
extern std::vector<ForeignChar> replaceForeign;
extern uint16_t editorOptions;

}  // namespace pelto
