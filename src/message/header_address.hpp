#pragma once

#include <string_view>

namespace pelto {

class Editor;

// Puts an address into the message's field `field` ("To" or "Cc"). When the draft starts with a
// header block holding that field, the address is added to it behind ", " (an empty field takes
// it as it is). Otherwise "field: address" becomes a line of its own behind the header lines
// that start the text, or at the end of the header block. The cursor ends behind the address,
// centred in the view.
void insertAddress(Editor& editor, std::string_view field, std::string_view address);

}  // namespace pelto
