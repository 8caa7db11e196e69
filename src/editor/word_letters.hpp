#pragma once

#include <cstdint>

namespace pelto {

// The word characters of cursor movement, whole-word search, the spelling check and the
// dictionary: A-Z, a-z and the CP437 letters ü ä Ä ö Ö Ü ß. Digits and the underscore are not.
bool isWordLetter(uint8_t ch);

}  // namespace pelto
