#include "platform/latin_chunks.hpp"

#include <array>
#include <bit>

#include "platform/cp437.hpp"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define PELTO_LATIN_CHUNKS 1
#endif

namespace pelto::latinChunks {

#ifdef PELTO_LATIN_CHUNKS

namespace {

constexpr uint8_t CR = 13;
constexpr uint8_t LF = 10;

// The Latin-1 letters U+0080..U+00FF that CP437 has, both ways; 0 for none.
struct LatinLetters {
    std::array<uint8_t, 128> cp437OfLatin{};  // by code point - 0x80
    std::array<uint8_t, 128> latinOfCp437{};  // by CP437 byte - 0x80
};

constexpr LatinLetters latinLetters = [] {
    LatinLetters letters;
    for (int b = 0x80; b < 256; ++b) {
        const char32_t cp = cp437::detail::glyphTable[b];
        if (cp < 0x80 || cp > 0xFF) continue;
        letters.cp437OfLatin[cp - 0x80] = static_cast<uint8_t>(b);
        letters.latinOfCp437[b - 0x80] = static_cast<uint8_t>(cp);
    }
    return letters;
}();

#define PELTO_WIDE __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,bmi2,popcnt")))

// Each output byte pair from one input byte: lane j of the first vector, then lane j of the second.
constexpr std::array<uint8_t, 64> pairIndex = [] {
    std::array<uint8_t, 64> index{};
    for (int j = 0; j < 32; ++j) {
        index[2 * j] = static_cast<uint8_t>(j);
        index[2 * j + 1] = static_cast<uint8_t>(64 + j);
    }
    return index;
}();

// Lane j takes lane j + 1: the byte after each byte.
constexpr std::array<uint8_t, 64> nextIndex = [] {
    std::array<uint8_t, 64> index{};
    for (int j = 0; j < 64; ++j) index[j] = static_cast<uint8_t>((j + 1) % 64);
    return index;
}();

constexpr uint64_t evenBits = 0x5555555555555555;

// The chunk in the low half of a vector; the lanes above are left undefined and no mask takes
// them. (Masked loads, which would clear them, read at a quarter of the speed on some processors.)
PELTO_WIDE __m512i loadChunk(const uint8_t* p) {
    return _mm512_castsi256_si512(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
}

PELTO_WIDE __m512i load64(const uint8_t* bytes) {
    return _mm512_loadu_si512(bytes);
}

// The 128-entry table's byte for each lane, by the lane's low seven bits.
PELTO_WIDE __m512i lookUp(const std::array<uint8_t, 128>& table, __m512i index) {
    return _mm512_permutex2var_epi8(load64(table.data()), index, load64(table.data() + 64));
}

PELTO_WIDE __m512i bytes(uint8_t b) {
    return _mm512_set1_epi8(static_cast<char>(b));
}

// Byte j of the input gives output bytes first[j] and, where its bit is set in `seconds`,
// second[j]; `dropped` input bytes give none. Returns the output, packed, and its length.
PELTO_WIDE size_t emit(__m512i first, __m512i second, uint32_t dropped, uint32_t seconds,
                       __m512i& out) {
    const __m512i pairs = _mm512_permutex2var_epi8(first, load64(pairIndex.data()), second);
    const uint64_t keep = _pdep_u64(~dropped, evenBits) | _pdep_u64(seconds, evenBits) << 1;
    out = _mm512_maskz_compress_epi8(keep, pairs);
    return static_cast<size_t>(std::popcount(keep));
}

PELTO_WIDE __mmask64 lowLanes(size_t n) {
    return n == 64 ? ~__mmask64{0} : (__mmask64{1} << n) - 1;
}

// One chunk as text ending at textEnd; 0 when it is left to the caller.
PELTO_WIDE size_t chunkToText(const uint8_t* chunk, uint8_t* textEnd, bool lines, bool utf8) {
    const __m512i x = loadChunk(chunk);
    const auto high = static_cast<uint32_t>(_mm512_movepi8_mask(x));
    __m512i first = x;
    uint32_t continuations = 0;
    if (utf8 && high != 0) {
        // From 0xC4 on: longer sequences, or letters beyond Latin-1.
        if (static_cast<uint32_t>(_mm512_cmpge_epu8_mask(x, bytes(0xC4))) != 0) return 0;
        const auto leads = static_cast<uint32_t>(_mm512_cmpge_epu8_mask(x, bytes(0xC0)));
        continuations = high & ~leads;
        // Each lead followed by its continuation byte, none cut off at the chunk's start.
        if (continuations != uint64_t{leads} << 1) return 0;
        if (_mm512_mask_cmplt_epu8_mask(leads, x, bytes(0xC2)) != 0) return 0;  // overlong
        // U+0080..U+00FF as 0..127: the lead's last bit, then the continuation's six.
        const __m512i next =
            _mm512_maskz_permutexvar_epi8(~__mmask64{0}, load64(nextIndex.data()), x);
        const __m512i latin = _mm512_or_si512(_mm512_slli_epi16(_mm512_and_si512(x, bytes(1)), 6),
                                              _mm512_and_si512(next, bytes(0x3F)));
        const __m512i letters = lookUp(latinLetters.cp437OfLatin, latin);
        if (_mm512_mask_test_epi8_mask(leads, letters, letters) != leads) return 0;
        first = _mm512_mask_blend_epi8(leads, x, letters);
    }
    uint32_t lineFeeds = 0;
    if (lines) {
        lineFeeds = static_cast<uint32_t>(_mm512_cmpeq_epi8_mask(x, bytes(LF)));
        first = _mm512_mask_blend_epi8(lineFeeds, first, bytes(CR));
    }
    __m512i out;
    const size_t n = emit(first, bytes(LF), continuations, lineFeeds, out);
    _mm512_mask_storeu_epi8(textEnd - n, lowLanes(n), out);
    return n;
}

// One chunk in the file's form, stored as 64 bytes at out; 0 when it is left to the caller.
PELTO_WIDE size_t chunkToFile(const uint8_t* text, bool lines, bool utf8, uint8_t* out) {
    const __m512i x = loadChunk(text);
    uint32_t pairedCRs = 0;
    if (lines) {
        pairedCRs = static_cast<uint32_t>(_mm512_cmpeq_epi8_mask(x, bytes(CR)) &
                                          _mm512_cmpeq_epi8_mask(loadChunk(text + 1), bytes(LF)));
    }
    __m512i first = x;
    __m512i second = x;
    const uint32_t high = utf8 ? static_cast<uint32_t>(_mm512_movepi8_mask(x)) : 0;
    if (high != 0) {
        const __m512i latin = lookUp(latinLetters.latinOfCp437, x);
        if (_mm512_mask_test_epi8_mask(high, latin, latin) != high) return 0;
        const __m512i lead = _mm512_mask_blend_epi8(_mm512_cmpge_epu8_mask(latin, bytes(0xC0)),
                                                    bytes(0xC2), bytes(0xC3));
        first = _mm512_mask_blend_epi8(high, x, lead);
        second = _mm512_or_si512(_mm512_and_si512(latin, bytes(0x3F)), bytes(0x80));
    }
    __m512i packed;
    const size_t n = emit(first, second, pairedCRs, high, packed);
    _mm512_storeu_si512(out, packed);
    return n;
}

}  // namespace

bool available() {
    static const bool has = __builtin_cpu_supports("avx512f") &&
                            __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("avx512vbmi") &&
                            __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("bmi2");
    return has;
}

PELTO_WIDE Converted fileToText(const uint8_t* fileBegin, const uint8_t* fileEnd, uint8_t* textEnd,
                                bool lines, bool utf8) {
    Converted done;
    while (static_cast<size_t>(fileEnd - fileBegin) - done.read >= chunkSize) {
        const size_t n =
            chunkToText(fileEnd - done.read - chunkSize, textEnd - done.written, lines, utf8);
        if (n == 0) break;
        done.read += chunkSize;
        done.written += n;
    }
    return done;
}

PELTO_WIDE Converted textToFile(const uint8_t* text, size_t n, bool lines, bool utf8, uint8_t* out,
                                size_t room) {
    Converted done;
    while (n - done.read > chunkSize && room - done.written >= 2 * chunkSize) {
        const size_t k = chunkToFile(text + done.read, lines, utf8, out + done.written);
        if (k == 0) break;
        done.read += chunkSize;
        done.written += k;
    }
    return done;
}

#else

bool available() {
    return false;
}

Converted fileToText(const uint8_t*, const uint8_t*, uint8_t*, bool, bool) {
    return {};
}

Converted textToFile(const uint8_t*, size_t, bool, bool, uint8_t*, size_t) {
    return {};
}

#endif

}  // namespace pelto::latinChunks
