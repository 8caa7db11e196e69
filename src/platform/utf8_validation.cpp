#include "platform/utf8_validation.hpp"

#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define PELTO_UTF8_SHUFFLES 1
#endif

namespace pelto {

Utf8BlockValidator::Utf8BlockValidator(const uint8_t* before) {
    std::memcpy(previous_, before, sizeof previous_);
}

#ifdef PELTO_UTF8_SHUFFLES

namespace {

// The faults a byte can make together with the byte before it. Each of three lookups (the high
// and the low half of the first byte, the high half of the second) names the faults the pair may
// have; a fault is real where all three agree.
constexpr uint8_t tooShort = 1 << 0;          // a lead byte followed by no continuation byte
constexpr uint8_t tooLong = 1 << 1;           // a continuation byte after ASCII
constexpr uint8_t overlong3 = 1 << 2;         // E0 80..9F
constexpr uint8_t tooLarge = 1 << 3;          // F4 90..BF, F5..FF 90..BF: past U+10FFFF
constexpr uint8_t surrogate = 1 << 4;         // ED A0..BF
constexpr uint8_t overlong2 = 1 << 5;         // C0, C1
constexpr uint8_t tooLarge1000 = 1 << 6;      // F5..FF 80..8F
constexpr uint8_t overlong4 = 1 << 6;         // F0 80..8F
constexpr uint8_t twoContinuations = 1 << 7;  // right only as the third or fourth byte
constexpr uint8_t carry = tooShort | tooLong | twoContinuations;

constexpr uint8_t firstHigh[16] = {
    tooLong,
    tooLong,
    tooLong,
    tooLong,
    tooLong,
    tooLong,
    tooLong,
    tooLong,  // ASCII
    twoContinuations,
    twoContinuations,
    twoContinuations,
    twoContinuations,                                // continuation
    tooShort | overlong2,                            // C0..CF
    tooShort,                                        // D0..DF
    tooShort | overlong3 | surrogate,                // E0..EF
    tooShort | tooLarge | tooLarge1000 | overlong4,  // F0..FF
};
constexpr uint8_t firstLow[16] = {
    carry | overlong3 | overlong2 | overlong4,    // _0
    carry | overlong2,                            // _1
    carry,                                        // _2
    carry,                                        // _3
    carry | tooLarge,                             // _4
    carry | tooLarge | tooLarge1000,              // _5
    carry | tooLarge | tooLarge1000,              // _6
    carry | tooLarge | tooLarge1000,              // _7
    carry | tooLarge | tooLarge1000,              // _8
    carry | tooLarge | tooLarge1000,              // _9
    carry | tooLarge | tooLarge1000,              // _A
    carry | tooLarge | tooLarge1000,              // _B
    carry | tooLarge | tooLarge1000,              // _C
    carry | tooLarge | tooLarge1000 | surrogate,  // _D
    carry | tooLarge | tooLarge1000,              // _E
    carry | tooLarge | tooLarge1000,              // _F
};
constexpr uint8_t secondHigh[16] = {
    tooShort,
    tooShort,
    tooShort,
    tooShort,
    tooShort,
    tooShort,
    tooShort,
    tooShort,                                                                       // ASCII
    tooLong | overlong2 | twoContinuations | overlong3 | tooLarge1000 | overlong4,  // 80..8F
    tooLong | overlong2 | twoContinuations | overlong3 | tooLarge,                  // 90..9F
    tooLong | overlong2 | twoContinuations | surrogate | tooLarge,                  // A0..AF
    tooLong | overlong2 | twoContinuations | surrogate | tooLarge,                  // B0..BF
    tooShort,
    tooShort,
    tooShort,
    tooShort,  // leads
};
// A block ending in a lead byte whose sequence needs more bytes than are left in it.
constexpr uint8_t lastComplete[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xEF, 0xDF, 0xBF};

__attribute__((target("ssse3"))) __m128i load(const uint8_t* p) {
    __m128i v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

__attribute__((target("ssse3"))) __m128i highHalves(__m128i v) {
    return _mm_and_si128(_mm_srli_epi16(v, 4), _mm_set1_epi8(0x0F));
}

__attribute__((target("ssse3"))) __m128i blockErrors(__m128i input, __m128i previous) {
    const __m128i prev1 = _mm_alignr_epi8(input, previous, 15);
    const __m128i pairs = _mm_and_si128(
        _mm_and_si128(_mm_shuffle_epi8(load(firstHigh), highHalves(prev1)),
                      _mm_shuffle_epi8(load(firstLow), _mm_and_si128(prev1, _mm_set1_epi8(0x0F)))),
        _mm_shuffle_epi8(load(secondHigh), highHalves(input)));
    // Two continuation bytes in a row are right exactly where a three- or four-byte lead stands
    // two or three bytes before.
    const __m128i third = _mm_subs_epu8(_mm_alignr_epi8(input, previous, 14), _mm_set1_epi8(0x60));
    const __m128i fourth = _mm_subs_epu8(_mm_alignr_epi8(input, previous, 13), _mm_set1_epi8(0x70));
    const __m128i mustContinue =
        _mm_and_si128(_mm_or_si128(third, fourth), _mm_set1_epi8(static_cast<char>(0x80)));
    return _mm_xor_si128(mustContinue, pairs);
}

__attribute__((target("ssse3"))) int64_t laneSum(__m128i counters) {
    const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
    return _mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums));
}

#define PELTO_UTF8_WIDE __attribute__((target("avx512f,avx512bw,popcnt")))

// The tables for sixty-four bytes: each of sixteen in all four lanes; only the last lane of a
// block can leave a sequence open.
struct WideTable {
    uint8_t bytes[64];
};

constexpr WideTable inEachLane(const uint8_t (&table)[16]) {
    WideTable wide{};
    for (size_t i = 0; i < 64; ++i) wide.bytes[i] = table[i % 16];
    return wide;
}

constexpr WideTable wideFirstHigh = inEachLane(firstHigh);
constexpr WideTable wideFirstLow = inEachLane(firstLow);
constexpr WideTable wideSecondHigh = inEachLane(secondHigh);
constexpr WideTable wideLastComplete = [] {
    WideTable wide{};
    for (size_t i = 0; i < 64; ++i) wide.bytes[i] = i < 48 ? 0xFF : lastComplete[i - 48];
    return wide;
}();

PELTO_UTF8_WIDE __m512i load64(const WideTable& table) {
    return _mm512_loadu_si512(table.bytes);
}

PELTO_UTF8_WIDE __m512i wideHighHalves(__m512i v) {
    return _mm512_and_si512(_mm512_srli_epi16(v, 4), _mm512_set1_epi8(0x0F));
}

// The block's sixty-four bytes judged as blockErrors judges sixteen: the shifts by one to three
// bytes cross the four lanes through `before`, whose lane k holds the sixteen bytes before lane k.
PELTO_UTF8_WIDE __m512i wideErrors(__m512i input, __m512i previous) {
    const __m512i before =
        _mm512_permutex2var_epi64(previous, _mm512_set_epi64(13, 12, 11, 10, 9, 8, 7, 6), input);
    const __m512i prev1 = _mm512_alignr_epi8(input, before, 15);
    const __m512i pairs = _mm512_and_si512(
        _mm512_and_si512(_mm512_shuffle_epi8(load64(wideFirstHigh), wideHighHalves(prev1)),
                         _mm512_shuffle_epi8(load64(wideFirstLow),
                                             _mm512_and_si512(prev1, _mm512_set1_epi8(0x0F)))),
        _mm512_shuffle_epi8(load64(wideSecondHigh), wideHighHalves(input)));
    const __m512i third =
        _mm512_subs_epu8(_mm512_alignr_epi8(input, before, 14), _mm512_set1_epi8(0x60));
    const __m512i fourth =
        _mm512_subs_epu8(_mm512_alignr_epi8(input, before, 13), _mm512_set1_epi8(0x70));
    const __m512i mustContinue =
        _mm512_and_si512(_mm512_or_si512(third, fourth), _mm512_set1_epi8(static_cast<char>(0x80)));
    return _mm512_xor_si512(mustContinue, pairs);
}

}  // namespace

bool Utf8BlockValidator::available() {
    return __builtin_cpu_supports("ssse3");
}

bool Utf8BlockValidator::check(const uint8_t* bytes, size_t n) {
    if (!valid_) return false;
    static const bool wide = __builtin_cpu_supports("avx512f") &&
                             __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("popcnt");
    const size_t wideBytes = wide ? n / 64 * 64 : 0;
    valid_ = (wideBytes == 0 || checkWide(bytes, wideBytes)) &&
             checkLanes(bytes + wideBytes, n - wideBytes);
    return valid_;
}

PELTO_UTF8_WIDE bool Utf8BlockValidator::checkWide(const uint8_t* bytes, size_t n) {
    const __m512i lastComplete64 = load64(wideLastComplete);
    WideTable edge{};  // the sixteen bytes before, then after, in the last lane
    std::memcpy(edge.bytes + 48, previous_, sizeof previous_);
    __m512i previous = load64(edge);
    __m512i errors = _mm512_setzero_si512();
    __m512i incomplete = _mm512_subs_epu8(previous, lastComplete64);
    for (size_t i = 0; i < n; i += 64) {
        const __m512i input = _mm512_loadu_si512(bytes + i);
        if (_mm512_movepi8_mask(input) == 0) {
            // ASCII cannot go on with a sequence the block before left open.
            errors = _mm512_or_si512(errors, incomplete);
        } else {
            errors = _mm512_or_si512(errors, wideErrors(input, previous));
            incomplete = _mm512_subs_epu8(input, lastComplete64);
            const __m512i top = _mm512_and_si512(input, _mm512_set1_epi8(static_cast<char>(0xC0)));
            leads_ += std::popcount(
                _mm512_cmpeq_epi8_mask(top, _mm512_set1_epi8(static_cast<char>(0xC0))));
            continuations_ += std::popcount(
                _mm512_cmpeq_epi8_mask(top, _mm512_set1_epi8(static_cast<char>(0x80))));
        }
        previous = input;
    }
    _mm512_storeu_si512(edge.bytes, previous);
    std::memcpy(previous_, edge.bytes + 48, sizeof previous_);
    return _mm512_test_epi8_mask(errors, errors) == 0;
}

__attribute__((target("ssse3"))) bool Utf8BlockValidator::checkLanes(const uint8_t* bytes,
                                                                     size_t n) {
    __m128i previous = load(previous_);
    __m128i errors = _mm_setzero_si128();
    __m128i incomplete = _mm_subs_epu8(previous, load(lastComplete));
    // Each lane counts in one byte, emptied before it can overflow.
    __m128i leadLanes = _mm_setzero_si128();
    __m128i continuationLanes = _mm_setzero_si128();
    int rounds = 0;
    const auto fold = [&] {
        leads_ += laneSum(leadLanes);
        continuations_ += laneSum(continuationLanes);
        leadLanes = continuationLanes = _mm_setzero_si128();
        rounds = 0;
    };
    for (size_t i = 0; i + 16 <= n; i += 16) {
        const __m128i input = load(bytes + i);
        if (_mm_movemask_epi8(input) == 0) {
            // ASCII cannot go on with a sequence the block before left open.
            errors = _mm_or_si128(errors, incomplete);
        } else {
            errors = _mm_or_si128(errors, blockErrors(input, previous));
            incomplete = _mm_subs_epu8(input, load(lastComplete));
            const __m128i top = _mm_and_si128(input, _mm_set1_epi8(static_cast<char>(0xC0)));
            leadLanes = _mm_sub_epi8(leadLanes,
                                     _mm_cmpeq_epi8(top, _mm_set1_epi8(static_cast<char>(0xC0))));
            continuationLanes = _mm_sub_epi8(
                continuationLanes, _mm_cmpeq_epi8(top, _mm_set1_epi8(static_cast<char>(0x80))));
            if (++rounds == 255) fold();
        }
        previous = input;
    }
    fold();
    std::memcpy(previous_, &previous, sizeof previous_);
    return _mm_movemask_epi8(_mm_cmpeq_epi8(errors, _mm_setzero_si128())) == 0xFFFF;
}

#else

bool Utf8BlockValidator::available() {
    return false;
}

bool Utf8BlockValidator::check(const uint8_t*, size_t) {
    return false;
}

#endif

}  // namespace pelto
