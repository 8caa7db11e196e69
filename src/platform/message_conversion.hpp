#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/message_bytes.hpp"
#include "platform/message_form.hpp"

// Converting a file's bytes into the program's CP437 text with CR LF line ends.
namespace pelto {

// Converts the file's bytes at raw .. raw+rawLength into the CP437 text of the form, in place:
// the text ends at textEnd, which lies at least growth() bytes beyond the raw bytes. Foreign
// characters are appended to `foreign` (positions from the text's start). Returns the start
// of the text.
uint8_t* convertToText(uint8_t* raw, size_t rawLength, uint8_t* textEnd, const MessageForm& form,
                       std::vector<ForeignChar>& foreign);

// Converts the bytes begin..r backwards into the text that ends at w; returns the text's new
// start. With LF events each LF becomes CR LF, with high events each UTF-8 sequence (whole and
// valid) its CP437 byte or a foreign character, whose position counts back from `origin`. The
// text is written in place (w never falls below r: it grows by no more than its LFs, for which
// the room beyond the bytes is), or else into another block, above `floor`.
uint8_t* convertBackwards(const uint8_t* begin, const uint8_t* r, uint8_t* w,
                          messageBytes::EventBytes events, const uint8_t* floor,
                          const uint8_t* origin, std::vector<ForeignChar>& foreign);

// Foreign characters found backwards, their positions counted back from the text's end: in order,
// from the text's start.
void placeForeign(std::vector<ForeignChar>& foreign, size_t first, int32_t textLength);

}  // namespace pelto
