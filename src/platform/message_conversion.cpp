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

// Maps the upper-half bytes of an 8-bit file in place to their CP437 bytes, a character CP437 lacks
// to the placeholder and `foreign` (keyed by its distance from the end of the text the LFs will
// make, with lines): what is left is CP437 text. From the end, so that the keys come in order.
void mapEightBitBytes(uint8_t* begin, uint8_t* end, const TextOfBytes& table, bool lines,
                      ForeignRuns& foreign) {
    int64_t lineFeedsAfter = 0;
    const auto map = [&](uint8_t* p, int64_t lineFeedsBehind) {
        const TextOfByte t = table[*p - 0x80];
        *p = t.byte;
        if (t.foreign != 0)
            foreign.push_back({static_cast<int32_t>(end - p + lineFeedsBehind), t.foreign});
    };
    uint8_t* p = end;
    while (p - begin >= static_cast<ptrdiff_t>(laneCount)) {
        p -= laneCount;
        const ByteLanes v = load(p);
        const uint32_t lineFeeds = lines ? laneBits(v == (ByteLanes{} + LF)) : 0;
        // The upper-half bytes of the lane, the last first: each after the LFs behind it.
        for (uint32_t high = laneBits(v); high != 0;) {
            const int k = 31 - std::countl_zero(high);
            high &= ~(1u << k);
            map(p + k, lineFeedsAfter + std::popcount(lineFeeds >> k));
        }
        lineFeedsAfter += std::popcount(lineFeeds);
    }
    while (p > begin) {
        --p;
        if (*p == LF)
            lineFeedsAfter += lines;
        else if (*p >= 0x80)
            map(p, lineFeedsAfter);
    }
}

}  // namespace

uint8_t* convertBackwards(const uint8_t* begin, const uint8_t* r, uint8_t* w, bool lines,
                          UpperBytes upper, const uint8_t* floor, const uint8_t* origin,
                          ForeignRuns& foreign) {
    constexpr auto lanes = static_cast<ptrdiff_t>(laneCount);
    constexpr auto chunk = static_cast<ptrdiff_t>(latinChunks::chunkSize);
    const bool inPlace = floor == nullptr;
    const bool utf8 = upper == UpperBytes::utf8;
    const EventBytes events = eventBytes(LF, lines, upper != UpperBytes::cp437);
    // After a chunk that holds other characters, the steps below take it before chunks are tried
    // again. Chunks know CP437 and valid UTF-8 only.
    const bool chunks = latinChunks::available() && upper != UpperBytes::brokenUtf8;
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
    // An 8-bit file becomes CP437 bytes first, which then take the way of a CP437 file.
    if (!form.utf8 && form.eightBit != EightBitSet::none)
        mapEightBitBytes(raw, raw + rawLength, textOfBytes(form.eightBit), form.lfLineEnds,
                         foreign);
    // A CP437 file with CR LF is its own text, already in place.
    if (!form.lfLineEnds && !form.utf8 && textEnd == raw + rawLength) return raw;
    const UpperBytes upper = !form.utf8   ? UpperBytes::cp437
                             : brokenUtf8 ? UpperBytes::brokenUtf8
                                          : UpperBytes::utf8;
    return convertBackwards(begin, raw + rawLength, textEnd, form.lfLineEnds, upper, nullptr,
                            textEnd, foreign);
}

}  // namespace pelto
