/*
 * Finds and converts the Windows umlaut codes in byte runs. Lookup tables are built at compile
 * time from windowsUmlauts, and the other functions are built on one search that picks AVX2 or the
 * portable loop at run time. The AVX2 loop only narrows the place down to a block and leaves the
 * exact position to the portable one, so both give the same result.
 */
#include "editor/windows_umlauts.hpp"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace pelto {

namespace {

constexpr std::array<bool, 256> makeCodeTable() {
    std::array<bool, 256> table{};
    for (const auto& u : windowsUmlauts) table[u.ansi] = true;
    return table;
}
constexpr std::array<bool, 256> isCode = makeCodeTable();

constexpr std::array<uint8_t, 256> fromWindows = [] {
    // Starts as the identity, so bytes that are no umlaut code pass through unchanged.
    std::array<uint8_t, 256> table{};
    for (int b = 0; b < 256; ++b) table[static_cast<size_t>(b)] = static_cast<uint8_t>(b);
    for (const auto& u : windowsUmlauts) table[u.ansi] = u.cp437;
    return table;
}();

// Plain ASCII 8 bytes at a time, the rest through the table.
const uint8_t* findPortable(const uint8_t* p, const uint8_t* end) {
    for (; end - p >= 8; p += 8) {
        uint64_t word;
        // memcpy allows p to be unaligned.
        std::memcpy(&word, p, sizeof word);
        // Every code is 0x80 or above, so a word without a high bit set holds none.
        if ((word & 0x8080808080808080ull) == 0) continue;
        for (int k = 0; k < 8; ++k)
            if (isCode[p[k]]) return p + k;
    }
    for (; p < end; ++p)
        if (isCode[*p]) return p;
    return end;
}

#if defined(__x86_64__)

// A byte is a code when the bit that its high nibble selects is also set for its low nibble:
// two table lookups per byte, which AVX2 does for 32 bytes with one instruction each.
struct NibbleTables {
    std::array<uint8_t, 16> high{};
    std::array<uint8_t, 16> low{};
};

constexpr NibbleTables makeNibbleTables() {
    NibbleTables t;
    uint8_t nextBit = 1;
    // Codes sharing a high nibble share a bit. 0xE4 gives E bit 1, 0xF6 and 0xFC give F bit 2,
    // 0xDF gives D bit 4 and 0xC4 gives C bit 8; low[4] ends as 1 | 8. One byte has room for eight
    // different high nibbles.
    for (const auto& u : windowsUmlauts) {
        uint8_t& bit = t.high[u.ansi >> 4];
        if (bit == 0) {
            bit = nextBit;
            nextBit = static_cast<uint8_t>(nextBit << 1);
        }
        t.low[u.ansi & 0x0F] |= bit;
    }
    return t;
}
constexpr NibbleTables nibbles = makeNibbleTables();

// Shared bits could let a wrong pair of nibbles match, so all 256 bytes are compared with isCode
// during compilation.
constexpr bool nibblesAreExact() {
    for (int b = 0; b < 256; ++b)
        if (((nibbles.high[b >> 4] & nibbles.low[b & 0x0F]) != 0) != isCode[b]) return false;
    return true;
}
static_assert(nibblesAreExact(), "the codes' nibbles must tell them apart from every other byte");

#define PELTO_AVX2 __attribute__((target("avx2")))

PELTO_AVX2 __m256i tableLanes(const std::array<uint8_t, 16>& table) {
    __m128i lanes;
    std::memcpy(&lanes, table.data(), sizeof lanes);
    // The byte shuffle looks up within each 128-bit half, so both halves need the table.
    return _mm256_broadcastsi128_si256(lanes);
}

// Lanes not zero where the 32 bytes at `at` hold a code.
PELTO_AVX2 __m256i codesIn(const uint8_t* at, __m256i high, __m256i low) {
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    // The shift works on 16-bit units and pulls in bits of the neighbouring byte; the mask removes
    // them.
    const __m256i h = _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
    const __m256i l = _mm256_shuffle_epi8(low, _mm256_and_si256(v, nibble));
    return _mm256_and_si256(h, l);
}

PELTO_AVX2 const uint8_t* findAvx2(const uint8_t* p, const uint8_t* end) {
    const __m256i high = tableLanes(nibbles.high);
    const __m256i low = tableLanes(nibbles.low);
    for (; end - p >= 64; p += 64) {
        const __m256i found = _mm256_or_si256(codesIn(p, high, low), codesIn(p + 32, high, low));
        if (!_mm256_testz_si256(found, found)) break;
    }
    // The code found lies in the next 64 bytes; the rest is shorter than that.
    return findPortable(p, end);
}

#endif

}  // namespace

const uint8_t* findWindowsUmlaut(const uint8_t* p, const uint8_t* end) {
#if defined(__x86_64__)
    // The processor is asked once, on the first call.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) return findAvx2(p, end);
#endif
    return findPortable(p, end);
}

bool seemsToHoldGraphics(std::string_view text) {
    const auto* p = reinterpret_cast<const uint8_t*>(text.data());
    const uint8_t* end = p + text.size();
    // The search resumes one byte on, so a pair starting at any code is seen. The length condition
    // keeps p[1] inside the text, and a code in the last byte ends the loop.
    for (p = findWindowsUmlaut(p, end); end - p >= 2; p = findWindowsUmlaut(p + 1, end))
        if (p[0] == p[1]) return true;
    return false;
}

size_t firstWindowsUmlaut(std::string_view bytes) {
    const auto* begin = reinterpret_cast<const uint8_t*>(bytes.data());
    // An empty text gives 0, which is also its size.
    return static_cast<size_t>(findWindowsUmlaut(begin, begin + bytes.size()) - begin);
}

uint8_t convertWindowsUmlaut(uint8_t ch) {
    return fromWindows[ch];
}

void convertWindowsUmlauts(uint8_t* bytes, size_t n) {
    const uint8_t* end = bytes + n;
    // No CP437 result is itself a Windows code, so a second pass changes nothing.
    for (const uint8_t* p = findWindowsUmlaut(bytes, end); p < end;
         p = findWindowsUmlaut(p + 1, end)) {
        uint8_t& code = bytes[p - bytes];
        code = fromWindows[code];
    }
}

}  // namespace pelto
