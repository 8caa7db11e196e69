#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/foreign_runs.hpp"
#include "platform/message_bytes.hpp"
#include "platform/message_form.hpp"

// Converting a file's bytes into the program's CP437 text with CR LF line ends.
namespace pelto {

// Converts the file's bytes at raw .. raw+rawLength into the CP437 text of the form, in place:
// the text ends at textEnd, which lies at least growth() bytes beyond the raw bytes. Foreign
// characters are added to `foreign`, keyed by their distance from the text's end (1 for its last
// byte). With brokenUtf8 a UTF-8 form may hold invalid bytes. Returns the start of the text.
uint8_t* convertToText(uint8_t* raw, size_t rawLength, uint8_t* textEnd, const MessageForm& form,
                       ForeignRuns& foreign, bool brokenUtf8 = false);

// How the bytes from 0x80 on are read: kept as CP437, as UTF-8 known to be valid, or as UTF-8
// that may hold invalid bytes (each kept as rawByteCode).
enum class UpperBytes : uint8_t { cp437, utf8, brokenUtf8 };

// Converts the bytes begin..r backwards into the text that ends at w; returns the text's new
// start. With lines each LF becomes CR LF; each UTF-8 sequence (as `upper` says) becomes its
// CP437 byte or a foreign character, whose position
// counts back from `origin`. The text is written in place (w never falls below r: it grows by no
// more than its LFs, for which the room beyond the bytes is), or else into another block, above
// `floor`.
uint8_t* convertBackwards(const uint8_t* begin, const uint8_t* r, uint8_t* w, bool lines,
                          UpperBytes upper, const uint8_t* floor, const uint8_t* origin,
                          ForeignRuns& foreign);

}  // namespace pelto
