#include "platform/line_end_count.hpp"

#include <bit>

#include "platform/message_bytes.hpp"

#ifdef PELTO_BYTE_PERMUTE
#include <immintrin.h>
#endif

namespace pelto {

using namespace messageBytes;

namespace {

#ifdef PELTO_BYTE_PERMUTE
// The whole 64-byte steps, where the processor has AVX-512BW: a bit mask each for LF and CR,
// counted by popcount; returns the bytes counted. The count is kept in locals: through the
// references it would go to memory at every step.
__attribute__((target("avx512bw,popcnt"))) size_t countWide(const uint8_t* p, size_t n,
                                                            LineEndCount& count, uint64_t& crBefore,
                                                            uint64_t& pairs) {
    const __m512i lf = _mm512_set1_epi8(LF);
    const __m512i cr = _mm512_set1_epi8(CR);
    int64_t lineFeeds = 0, carriageReturns = 0;
    uint64_t carry = crBefore, found = 0;
    size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        const __m512i v = _mm512_loadu_si512(p + i);
        const uint64_t lfBits = _mm512_cmpeq_epi8_mask(v, lf);
        const uint64_t crBits = _mm512_cmpeq_epi8_mask(v, cr);
        found |= lfBits & (crBits << 1 | carry);
        carry = crBits >> 63;
        lineFeeds += std::popcount(lfBits);
        carriageReturns += std::popcount(crBits);
    }
    count.lineFeeds += lineFeeds;
    count.carriageReturns += carriageReturns;
    crBefore = carry;
    pairs |= found;
    return i;
}
#endif

}  // namespace

LineEndCount countLineEnds(const uint8_t* p, size_t n, bool crBefore) {
    LineEndCount count;
    uint64_t carry = crBefore;
    uint64_t pairs = 0;
    size_t i = 0;
#ifdef PELTO_BYTE_PERMUTE
    static const bool wide = __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("popcnt");
    if (wide) i = countWide(p, n, count, carry, pairs);
#endif
    {
        // Sixteen bytes at a time, each lane counting in a byte of its own.
        LaneCounter lineFeeds(count.lineFeeds);
        LaneCounter carriageReturns(count.carriageReturns);
        for (; i + laneCount <= n; i += laneCount) {
            const ByteLanes v = load(p + i);
            const auto lf = v == (ByteLanes{} + LF);
            const auto cr = v == (ByteLanes{} + CR);
            const uint64_t crBits = laneBits(reinterpret_cast<ByteLanes>(cr));
            pairs |= laneBits(reinterpret_cast<ByteLanes>(lf)) & (crBits << 1 | carry);
            carry = crBits >> (laneCount - 1);
            lineFeeds.add(lf);
            carriageReturns.add(cr);
        }
    }
    for (; i < n; ++i) {
        pairs |= p[i] == LF && carry != 0;
        carry = p[i] == CR;
        count.lineFeeds += p[i] == LF;
        count.carriageReturns += p[i] == CR;
    }
    count.crlf = pairs != 0;
    return count;
}

}  // namespace pelto
