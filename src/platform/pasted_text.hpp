#pragma once

#include <string_view>

#include "platform/byte_charset.hpp"
#include "platform/terminal.hpp"

namespace pelto {

// The text of a paste from the bytes the terminal sent between its paste markers: UTF-8, or
// one character a byte of `charset` when there is one. Every line break (CR LF, CR or LF)
// becomes CR LF and tabs stay; other control characters and bytes that stand for no character
// are left out.
PastedText pastedTextOf(std::string_view bytes, const ByteCharset* charset);

}  // namespace pelto
