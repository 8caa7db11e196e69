#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/message_form.hpp"

// What the upper-half bytes of a file that is not clean UTF-8 say about its character set.
namespace pelto {

struct MessageCensus {
    int64_t sequences = 0;  // valid UTF-8 multi-byte sequences
    int64_t shrink = 0;     // the bytes they lose as one character each
    int64_t invalid = 0;    // bytes in no valid UTF-8 sequence
    // German letters beside letters, read as CP437 (84 94 81 E1 8E 99 9A) and as the 8-bit sets
    // (E4 F6 FC DF C4 D6 DC): each neighbour that is a letter counts once. A box line (C4 C4 …)
    // or a typographic quote (84 before a word) has no letter on both sides, an umlaut mostly has.
    int64_t cp437Letters = 0;
    int64_t latinLetters = 0;
    bool windowsBytes = false;  // a byte 0x80 … 0x9F that Windows-1252 gives a character
    bool euroByte = false;      // 0xA4, the euro sign of ISO-8859-15
};

MessageCensus takeCensus(const uint8_t* bytes, size_t n);

// The character set of a file whose line ends `lines` has found: UTF-8 where the valid sequences
// outnumber the bytes in none (the others are kept as they are); else CP437 or an 8-bit set as the
// German letters say; where they do not, the locale's 8-bit set, else CP437.
MessageForm decideForm(MessageForm lines, const MessageCensus& census, EightBitSet localeSet);

}  // namespace pelto
