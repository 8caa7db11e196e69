#include "platform/message_conversion.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "platform/cp437.hpp"
#include "platform/latin_chunks.hpp"

namespace pelto {

using namespace messageBytes;

namespace {

// Code points below this hold every glyph of the upper half of CP437.
constexpr char32_t glyphLimit = 0x2600;

// The upper-half CP437 byte of each glyph, 0 for none. Only the glyphs themselves map, so that
// every character read comes back as the same character when written.
constexpr std::array<uint8_t, glyphLimit> makeUpperHalf() {
    std::array<uint8_t, glyphLimit> table{};
    for (int b = 0x80; b < 256; ++b) table[cp437::detail::glyphTable[b]] = static_cast<uint8_t>(b);
    return table;
}
constexpr std::array<uint8_t, glyphLimit> upperHalf = makeUpperHalf();

// A character read from a file as its CP437 byte, or -1 when CP437 lacks it.
int byteOfChar(char32_t cp) {
    if (cp < 0x80) return static_cast<int>(cp);
    if (cp < glyphLimit && upperHalf[cp] != 0) return upperHalf[cp];
    return -1;
}

// Decodes a sequence already known to be valid.
char32_t decodeValid(const uint8_t* p, size_t length) {
    char32_t cp = p[0] & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) cp = (cp << 6) | (p[k] & 0x3F);
    return cp;
}

}  // namespace

uint8_t* convertBackwards(const uint8_t* begin, const uint8_t* r, uint8_t* w, EventBytes events,
                          const uint8_t* floor, const uint8_t* origin, ForeignRuns& foreign) {
    constexpr auto lanes = static_cast<ptrdiff_t>(laneCount);
    constexpr auto chunk = static_cast<ptrdiff_t>(latinChunks::chunkSize);
    const bool inPlace = floor == nullptr;
    const bool lines = events.lineMask != 0;
    const bool utf8 = events.highMask != 0;
    // After a chunk that holds other characters, the steps below take it before chunks are tried
    // again.
    const uint8_t* chunksFrom = latinChunks::available() ? r : begin;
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
        if ((*lead & 0xE0) == 0xC0) {
            cp = static_cast<char32_t>((*lead & 0x1F) << 6 | (*e & 0x3F));
        } else {
            while ((*lead & 0xC0) == 0x80) --lead;
            cp = decodeValid(lead, static_cast<size_t>(e + 1 - lead));
        }
        const int b = byteOfChar(cp);
        *--w = static_cast<uint8_t>(b >= 0 ? b : foreignPlaceholder);
        if (b < 0) foreign.push_back({static_cast<int32_t>(origin - w), cp});
        r = lead;
    }
    return w;
}

uint8_t* convertToText(uint8_t* raw, size_t rawLength, uint8_t* textEnd, const MessageForm& form,
                       ForeignRuns& foreign) {
    const uint8_t* begin = raw + (form.byteOrderMark ? 3 : 0);
    // A CP437 file with CR LF is its own text, already in place.
    if (!form.lfLineEnds && !form.utf8 && textEnd == raw + rawLength) return raw;
    return convertBackwards(begin, raw + rawLength, textEnd,
                            eventBytes(LF, form.lfLineEnds, form.utf8), nullptr, textEnd, foreign);
}

}  // namespace pelto
