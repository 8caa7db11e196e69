#pragma once

#include <string_view>

namespace pelto {

class Editor;

// Puts an address into the message's field `field` ("To" or "Cc"). When the draft starts with a
// header block holding that field, the address is added to it behind ", " (an empty field takes
// it as it is). Otherwise "field: address" becomes a line of its own at the end of the header
// block, or behind the header lines (byte 1) that start the text. A text with neither gets
// "name <address>" at the cursor: its recipients are set elsewhere. The cursor ends behind the
// address, centred in the view.
void insertAddress(Editor& editor, std::string_view field, std::string_view name,
                   std::string_view address);

}  // namespace pelto
