#include "platform/message_conversion.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#ifdef __x86_64__
#include <immintrin.h>
#endif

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

#ifdef PELTO_BYTE_PERMUTE
// For 64 bytes at a time: the CP437 byte of each upper-half byte, and its top bit set where CP437
// lacks the character.
struct PermuteTables {
    alignas(64) uint8_t bytes[128];
    alignas(64) uint8_t lacking[128];
};

const PermuteTables& permuteTables(EightBitSet set) {
    static const std::array<PermuteTables, 4> tables = [] {
        std::array<PermuteTables, 4> all{};
        for (EightBitSet s : eightBitSets) {
            for (size_t k = 0; k < 128; ++k) {
                const TextOfByte t = textOfBytes(s)[k];
                all[static_cast<size_t>(s)].bytes[k] = t.byte;
                all[static_cast<size_t>(s)].lacking[k] = t.foreign != 0 ? 0x80 : 0;
            }
        }
        return all;
    }();
    return tables[static_cast<size_t>(set)];
}

// Maps the blocks of 64 bytes before end whose characters CP437 all has, counting their LFs;
// returns where it stopped: before a block with another character, or fewer than 64 bytes on.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) uint8_t* mapPermuted(
    uint8_t* begin, uint8_t* end, const PermuteTables& tables, int64_t& lineFeeds) {
    const __m512i bytesLow = _mm512_load_si512(tables.bytes);
    const __m512i bytesHigh = _mm512_load_si512(tables.bytes + 64);
    const __m512i lackLow = _mm512_load_si512(tables.lacking);
    const __m512i lackHigh = _mm512_load_si512(tables.lacking + 64);
    uint8_t* p = end;
    while (p - begin >= 64) {
        const __m512i v = _mm512_loadu_si512(p - 64);
        const __mmask64 high = _mm512_movepi8_mask(v);
        if (high != 0) {
            if ((high & _mm512_movepi8_mask(_mm512_permutex2var_epi8(lackLow, v, lackHigh))) != 0)
                break;
            _mm512_storeu_si512(
                p - 64,
                _mm512_mask_blend_epi8(high, v, _mm512_permutex2var_epi8(bytesLow, v, bytesHigh)));
        }
        lineFeeds += std::popcount(_mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(LF)));
        p -= 64;
    }
    return p;
}
#endif

// Maps the upper-half bytes of an 8-bit file in place to their CP437 bytes, a character CP437 lacks
// to the placeholder and `foreign` (keyed by its distance from the end of the text the LFs will
// make, with lines): what is left is CP437 text. From the end, so that the keys come in order.
void mapEightBitBytes(uint8_t* begin, uint8_t* end, EightBitSet set, bool lines,
                      ForeignRuns& foreign) {
    const TextOfBytes& table = textOfBytes(set);
    int64_t lineFeedsAfter = 0;
    const auto map = [&](uint8_t* p, int64_t lineFeedsBehind) {
        const TextOfByte t = table[*p - 0x80];
        *p = t.byte;
        if (t.foreign != 0)
            foreign.push_back({static_cast<int32_t>(end - p + lineFeedsBehind), t.foreign});
    };
    uint8_t* p = end;
#ifdef PELTO_BYTE_PERMUTE
    static const bool permute = bytePermuteAvailable();
    // Blocks of 64 bytes go whole until one holds a character CP437 lacks; the lanes take that one.
    uint8_t* lanesUntil = p;
#endif
    while (p - begin >= static_cast<ptrdiff_t>(laneCount)) {
#ifdef PELTO_BYTE_PERMUTE
        if (permute && p <= lanesUntil) {
            int64_t blockLineFeeds = 0;
            p = mapPermuted(begin, p, permuteTables(set), blockLineFeeds);
            if (lines) lineFeedsAfter += blockLineFeeds;
            lanesUntil = p - 64;
            if (p - begin < static_cast<ptrdiff_t>(laneCount)) break;
        }
#endif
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
        mapEightBitBytes(raw, raw + rawLength, form.eightBit, form.lfLineEnds, foreign);
    // A CP437 file with CR LF is its own text, already in place.
    if (!form.lfLineEnds && !form.utf8 && textEnd == raw + rawLength) return raw;
    const UpperBytes upper = !form.utf8   ? UpperBytes::cp437
                             : brokenUtf8 ? UpperBytes::brokenUtf8
                                          : UpperBytes::utf8;
    return convertBackwards(begin, raw + rawLength, textEnd, form.lfLineEnds, upper, nullptr,
                            textEnd, foreign);
}

}  // namespace pelto
