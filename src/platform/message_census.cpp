#include "platform/message_census.hpp"

#include <array>
#include <bit>
#include <string_view>

#include "platform/eight_bit_sets.hpp"
#include "platform/message_bytes.hpp"
#include "platform/utf8.hpp"

namespace pelto {

using namespace messageBytes;

namespace {

// What the census asks of a byte, looked up once per upper-half byte instead of compared.
enum ByteClass : uint8_t {
    asciiLetter = 1 << 0,
    // Lower-case letters count as neighbours too ("Grüße"); capitals do not, so that a line of
    // CP437 box characters (C4, Ä in the 8-bit sets) does not vouch for itself.
    cp437Letter = 1 << 1,
    cp437Small = 1 << 2,
    latinLetter = 1 << 3,
    latinSmall = 1 << 4,
    windowsByte = 1 << 5,
    sequenceLead = 1 << 6,  // C2 … F4: may start a valid sequence; other upper bytes never do
};

const std::array<uint8_t, 256> byteClasses = [] {
    std::array<uint8_t, 256> classes{};
    for (int b = 'A'; b <= 'Z'; ++b) classes[b] = classes[b | 0x20] = asciiLetter;
    for (uint8_t b : {0x84, 0x94, 0x81, 0xE1}) classes[b] |= cp437Letter | cp437Small;
    for (uint8_t b : {0x8E, 0x99, 0x9A}) classes[b] |= cp437Letter;
    for (uint8_t b : {0xE4, 0xF6, 0xFC, 0xDF}) classes[b] |= latinLetter | latinSmall;
    for (uint8_t b : {0xC4, 0xD6, 0xDC}) classes[b] |= latinLetter;
    for (int b = 0x80; b < 0xA0; ++b)
        if (charOfByte(EightBitSet::windows1252, static_cast<uint8_t>(b)) != 0)
            classes[b] |= windowsByte;
    for (int b = 0xC2; b <= 0xF4; ++b) classes[b] |= sequenceLead;
    return classes;
}();

// A neighbour vouches for a German letter when it is a letter or a small German letter.
int vouches(uint8_t neighbour, uint8_t small) {
    return (byteClasses[neighbour] & (asciiLetter | small)) != 0;
}

}  // namespace

MessageCensus takeCensus(const uint8_t* bytes, size_t n) {
    MessageCensus census;
    const std::string_view text(reinterpret_cast<const char*>(bytes), n);
    size_t sequenceEnd = 0;  // the bytes before belong to a sequence already counted
    for (size_t i = 0; i < n; ++i) {
        // Outside a sequence, sixteen bytes at a time up to the next upper-half byte.
        if (i >= sequenceEnd) {
            while (n - i >= laneCount) {
                const uint32_t upper = laneBits(load(bytes + i));
                if (upper != 0) {
                    i += static_cast<size_t>(std::countr_zero(upper));
                    break;
                }
                i += laneCount;
            }
            if (i == n) break;
        }
        const uint8_t b = bytes[i];
        if (b < 0x80) continue;
        const uint8_t before = i > 0 ? bytes[i - 1] : 0;
        const uint8_t after = i + 1 < n ? bytes[i + 1] : 0;
        const uint8_t classes = byteClasses[b];
        if (classes & cp437Letter)
            census.cp437Letters += vouches(before, cp437Small) + vouches(after, cp437Small);
        if (classes & latinLetter)
            census.latinLetters += vouches(before, latinSmall) + vouches(after, latinSmall);
        census.windowsBytes = census.windowsBytes || (classes & windowsByte) != 0;
        census.euroByte = census.euroByte || b == 0xA4;
        if (i < sequenceEnd) continue;
        if ((classes & sequenceLead) == 0) {
            ++census.invalid;
            continue;
        }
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
