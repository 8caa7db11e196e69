#include "platform/message_conversion.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "platform/cp437.hpp"
#include "platform/latin_chunks.hpp"
#include "platform/utf8.hpp"

namespace pelto {

using namespace messageBytes;

namespace {

// The character of the UTF-8 sequence that ends at e, and its first byte. A byte that ends no
// valid sequence is a character of its own, rawByteCode.
struct SequenceBack {
    char32_t code;
    const uint8_t* lead;
};

SequenceBack sequenceEndingAt(const uint8_t* begin, const uint8_t* e) {
    const uint8_t* lead = e;
    while (lead > begin && e - lead < 3 && (*lead & 0xC0) == 0x80) --lead;
    const auto length = static_cast<size_t>(e + 1 - lead);
    // The longest sequence is four bytes: decoding looks no further than e.
    const utf8::Decoded d =
        utf8::decode(std::string_view(reinterpret_cast<const char*>(lead), length), 0);
    if (d.status == utf8::Status::valid && d.length == length) return {d.code, lead};
    return {rawByteCode(*e), e};
}

// The text of each upper-half byte of an 8-bit set: its CP437 byte, or the placeholder and the
// foreign code.
struct TextOfByte {
    uint8_t byte;
    char32_t foreign;  // 0 for none
};
using TextOfBytes = std::array<TextOfByte, 128>;

const TextOfBytes& textOfBytes(EightBitSet set) {
    static const std::array<TextOfBytes, 4> tables = [] {
        std::array<TextOfBytes, 4> all{};
        for (EightBitSet s : eightBitSets) {
            for (int b = 0x80; b < 256; ++b) {
                const char32_t code = charOfByte(s, static_cast<uint8_t>(b));
                const int cp437Byte = code != 0 ? cp437::fromUnicode(code) : -1;
                all[static_cast<size_t>(s)][static_cast<size_t>(b - 0x80)] =
                    cp437Byte >= 0
                        ? TextOfByte{static_cast<uint8_t>(cp437Byte), 0}
                        : TextOfByte{foreignPlaceholder,
                                     code != 0 ? code : rawByteCode(static_cast<uint8_t>(b))};
            }
        }
        return all;
    }();
    return tables[static_cast<size_t>(set)];
}

}  // namespace

UpperBytes upperBytesOf(const MessageForm& form, bool brokenUtf8) {
    using Reading = UpperBytes::Reading;
    if (form.utf8) return {brokenUtf8 ? Reading::brokenUtf8 : Reading::utf8, EightBitSet::none};
    if (form.eightBit != EightBitSet::none) return {Reading::eightBit, form.eightBit};
    return {};
}

uint8_t* convertBackwards(const uint8_t* begin, const uint8_t* r, uint8_t* w, bool lines,
                          UpperBytes upper, const uint8_t* floor, const uint8_t* origin,
                          ForeignRuns& foreign) {
    using Reading = UpperBytes::Reading;
    constexpr auto lanes = static_cast<ptrdiff_t>(laneCount);
    constexpr auto chunk = static_cast<ptrdiff_t>(latinChunks::chunkSize);
    const bool inPlace = floor == nullptr;
    const bool utf8 = upper.reading == Reading::utf8;
    const EventBytes events = eventBytes(LF, lines, upper.reading != Reading::cp437);
    const TextOfBytes* setText =
        upper.reading == Reading::eightBit ? &textOfBytes(upper.set) : nullptr;
    // After a chunk that holds other characters, the steps below take it before chunks are tried
    // again. Chunks know CP437 and valid UTF-8 only.
    const bool chunks = latinChunks::available() && (upper.reading == Reading::cp437 || utf8);
    const uint8_t* chunksFrom = chunks ? r : begin;
    while (r > begin) {
        if (r <= chunksFrom) {
            const latinChunks::Converted done = latinChunks::fileToText(begin, r, w, lines, utf8);
            r -= done.read;
            w -= done.written;
            chunksFrom = r - begin >= chunk ? r - chunk : begin;
        }
        const uint8_t* e;
        // The sixteen bytes before r are stored whole where that overwrites no byte still to be
        // read (far enough above them, or onto themselves) and stays in the block.
        if (r - begin >= lanes && (inPlace ? w - r >= lanes || w == r : w - floor >= lanes)) {
            const ByteLanes v = load(r - laneCount);
            std::memcpy(w - laneCount, &v, sizeof v);
            const uint32_t bits = events.bitsIn(v);
            if (bits == 0) {
                w -= laneCount;
                r -= laneCount;
                continue;
            }
            e = r - laneCount + (31 - std::countl_zero(bits));
            w -= r - e - 1;
        } else {
            e = lastEvent(begin, r, events);
            const uint8_t* runStart = e != nullptr ? e + 1 : begin;
            const auto run = static_cast<size_t>(r - runStart);
            w -= run;
            std::memmove(w, runStart, run);
            if (e == nullptr) break;
        }
        if (*e == LF) {
            *--w = LF;
            *--w = CR;
            r = e;
            continue;
        }
        if (setText != nullptr) {
            const TextOfByte t = (*setText)[*e - 0x80];
            *--w = t.byte;
            if (t.foreign != 0) foreign.push_back({static_cast<int32_t>(origin - w), t.foreign});
            r = e;
            continue;
        }
        // e ends a sequence; two bytes long, as umlauts are, it is decoded directly.
        const uint8_t* lead = e - 1;
        char32_t cp;
        if (utf8 && (*lead & 0xE0) == 0xC0) {
            cp = static_cast<char32_t>((*lead & 0x1F) << 6 | (*e & 0x3F));
        } else {
            const SequenceBack sequence = sequenceEndingAt(begin, e);
            cp = sequence.code;
            lead = sequence.lead;
        }
        const int b = cp437::fromUnicode(cp);
        *--w = static_cast<uint8_t>(b >= 0 ? b : foreignPlaceholder);
        if (b < 0) foreign.push_back({static_cast<int32_t>(origin - w), cp});
        r = lead;
    }
    return w;
}

uint8_t* convertToText(uint8_t* raw, size_t rawLength, uint8_t* textEnd, const MessageForm& form,
                       ForeignRuns& foreign, bool brokenUtf8) {
    const uint8_t* begin = raw + (form.byteOrderMark ? 3 : 0);
    // A CP437 file with CR LF is its own text, already in place.
    if (!form.lfLineEnds && form.cp437() && textEnd == raw + rawLength) return raw;
    return convertBackwards(begin, raw + rawLength, textEnd, form.lfLineEnds,
                            upperBytesOf(form, brokenUtf8), nullptr, textEnd, foreign);
}

}  // namespace pelto
