#pragma once

#include <cstdint>

namespace pelto {

// The two option words the spelling options dialog edits, in this order.
struct SpellingOptions {
    uint16_t specialCharFlags = 0;
    uint16_t spellFlags = 0;
};

// Runs the spelling options dialog on the record; false (record unchanged) on Cancel.
// systemDictionary: whether one is loaded, which marks while typing follow until the user chooses.
bool runSpellingOptionsDialog(SpellingOptions& options, bool systemDictionary);

}  // namespace pelto
