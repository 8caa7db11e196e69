#include "platform/message_census.hpp"

#include <string_view>

#include "platform/message_bytes.hpp"
#include "platform/utf8.hpp"

namespace pelto {

using namespace messageBytes;

namespace {

bool asciiLetter(uint8_t b) {
    return (b | 0x20) >= 'a' && (b | 0x20) <= 'z';
}

// Lower-case letters count as neighbours too ("Grüße"); capitals do not, so that a line of CP437
// box characters (C4, Ä in the 8-bit sets) does not vouch for itself.
bool cp437Letter(uint8_t b) {
    return b == 0x84 || b == 0x94 || b == 0x81 || b == 0xE1 || b == 0x8E || b == 0x99 || b == 0x9A;
}
bool cp437Small(uint8_t b) {
    return b == 0x84 || b == 0x94 || b == 0x81 || b == 0xE1;
}
bool latinLetter(uint8_t b) {
    return b == 0xE4 || b == 0xF6 || b == 0xFC || b == 0xDF || b == 0xC4 || b == 0xD6 || b == 0xDC;
}
bool latinSmall(uint8_t b) {
    return b == 0xE4 || b == 0xF6 || b == 0xFC || b == 0xDF;
}

}  // namespace

MessageCensus takeCensus(const uint8_t* bytes, size_t n) {
    MessageCensus census;
    const std::string_view text(reinterpret_cast<const char*>(bytes), n);
    size_t sequenceEnd = 0;  // the bytes before belong to a sequence already counted
    for (size_t i = 0; i < n; ++i) {
        if (n - i >= laneCount && i >= sequenceEnd && !anyLane(load(bytes + i) & 0x80)) {
            i += laneCount - 1;
            continue;
        }
        const uint8_t b = bytes[i];
        if (b < 0x80) continue;
        const uint8_t before = i > 0 ? bytes[i - 1] : 0;
        const uint8_t after = i + 1 < n ? bytes[i + 1] : 0;
        if (cp437Letter(b))
            census.cp437Letters += (asciiLetter(before) || cp437Small(before)) +
                                   (asciiLetter(after) || cp437Small(after));
        if (latinLetter(b))
            census.latinLetters += (asciiLetter(before) || latinSmall(before)) +
                                   (asciiLetter(after) || latinSmall(after));
        if (b < 0xA0 && charOfByte(EightBitSet::windows1252, b) != 0) census.windowsBytes = true;
        census.euroByte = census.euroByte || b == 0xA4;
        if (i < sequenceEnd) continue;
        const utf8::Decoded d = utf8::decode(text, i);
        if (d.status == utf8::Status::valid) {
            ++census.sequences;
            census.shrink += d.length - 1;
            sequenceEnd = i + d.length;
        } else {
            ++census.invalid;
        }
    }
    return census;
}

MessageForm decideForm(MessageForm lines, const MessageCensus& census, EightBitSet localeSet) {
    MessageForm form = lines;
    form.utf8 = census.sequences > census.invalid;
    form.eightBit = EightBitSet::none;
    if (form.utf8) return form;
    form.byteOrderMark = false;
    const bool eightBit =
        census.latinLetters > census.cp437Letters ||
        (census.latinLetters == census.cp437Letters && localeSet != EightBitSet::none);
    if (!eightBit) return form;
    if (census.windowsBytes)
        form.eightBit = EightBitSet::windows1252;
    else if (localeSet != EightBitSet::none)
        form.eightBit = localeSet;
    else
        form.eightBit = census.euroByte ? EightBitSet::latin9 : EightBitSet::latin1;
    return form;
}

}  // namespace pelto
