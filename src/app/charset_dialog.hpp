#pragma once

#include "editor/editor_query.hpp"

namespace pelto {

// The "Zeichensatz" dialog: the character sets a file can be in, and whether the file is read anew
// in the one chosen or the text is written in it. OK or Cancel.
uint16_t runCharsetDialog(CharsetChoice& choice);

}  // namespace pelto
