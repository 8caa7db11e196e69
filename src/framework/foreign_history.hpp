#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/message_form.hpp"

namespace pelto {

// A history entry that holds characters CP437 lacks (positions relative to text).
struct ForeignEntry {
    std::string text;
    std::vector<ForeignChar> foreign;
};

// The history block, and with it the history file, stays CP437: such an entry is stored there by
// its stand-ins ("€" as "EUR"), and its characters are kept beside it for the session.
// Returns the stand-in form, which is what goes into the block.
std::string rememberForeignEntry(uint8_t historyId, std::string_view text,
                                 std::span<const ForeignChar> foreign);
// The entry whose stand-in form is shown, when one was remembered; else null.
const ForeignEntry* foreignEntry(uint8_t historyId, std::string_view shown);

}  // namespace pelto
