#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/message_form.hpp"

namespace pelto {

class HistoryBlock;

// A history entry that holds characters CP437 lacks (positions relative to text).
struct ForeignEntry {
    std::string text;
    std::vector<ForeignChar> foreign;
};

// The history block, and with it "history.dat", stays CP437: an entry with characters CP437
// lacks is stored there by its stand-ins ("€" as "EUR", "日本" as "??"), and its characters are
// kept beside it, in a file of their own between sessions. Returns the stand-in form, which is
// what goes into the block; an entry without such characters is that form itself, and no longer
// stands for one that had them.
std::string rememberForeignEntry(uint8_t historyId, std::string_view text,
                                 std::span<const ForeignChar> foreign);
// The entry whose stand-in form is shown, when one was remembered; else null.
const ForeignEntry* foreignEntry(uint8_t historyId, std::string_view shown);

// The file beside "history.dat" in the settings directory: a line "LIST TEXT" in UTF-8 for each
// entry of the block that has characters CP437 lacks.
inline constexpr std::string_view foreignHistoryFile = "history.utf8";
// Remembers the entries of the file that the block still holds by their stand-in form; a
// missing or damaged file, or a line the block no longer holds, remembers nothing.
void loadForeignHistory(std::string_view settingsDir, const HistoryBlock& block);
// Writes the file for the entries the block holds; false when that failed.
bool saveForeignHistory(std::string_view settingsDir, const HistoryBlock& block);

}  // namespace pelto
