#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// What the reading, converting and writing of message files share: the line-end bytes, and
// sixteen bytes handled at a time.
namespace pelto::messageBytes {

#ifdef __x86_64__
// Bytes mapped 64 at a time through a table of 128 (an 8-bit set and CP437), where the
// processor has the byte permute.
#define PELTO_BYTE_PERMUTE 1
inline bool bytePermuteAvailable() {
    return __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bw");
}
#endif

inline constexpr uint8_t CR = 13;
inline constexpr uint8_t LF = 10;

// Sixteen byte lanes; GCC and Clang turn operations on them into the target's SIMD instructions.
using ByteLanes = uint8_t __attribute__((vector_size(16)));
inline constexpr size_t laneCount = sizeof(ByteLanes);

inline ByteLanes load(const uint8_t* p) {
    ByteLanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class Lanes>
bool anyLane(Lanes v) {
    uint64_t words[2];
    std::memcpy(words, &v, sizeof words);
    return (words[0] | words[1]) != 0;
}

// One bit for each lane whose top bit is set, the first lane in the lowest bit.
inline uint32_t laneBits(ByteLanes v) {
#ifdef __SSE2__
    __m128i x;
    std::memcpy(&x, &v, sizeof x);
    return static_cast<uint32_t>(_mm_movemask_epi8(x));
#else
    uint32_t bits = 0;
    for (size_t k = 0; k < laneCount; ++k) bits |= static_cast<uint32_t>(v[k] >> 7) << k;
    return bits;
#endif
}

// Counts matching lanes into a total; each lane counts in one byte, emptied into the total before
// it can overflow (an add brings at most four matches per lane).
class LaneCounter {
  public:
    explicit LaneCounter(int64_t& total) : total_(total) {}
    ~LaneCounter() { fold(); }
    template <class Matches>
    void add(Matches matches) {
        lanes_ -= reinterpret_cast<ByteLanes>(matches);
        if (++rounds_ == 63) fold();
    }

  private:
    void fold() {
        for (size_t k = 0; k < laneCount; ++k) total_ += lanes_[k];
        lanes_ = ByteLanes{};
        rounds_ = 0;
    }

    int64_t& total_;
    ByteLanes lanes_{};
    int rounds_ = 0;
};

// The bytes a conversion stops at: the line-end byte (when lineMask is 0xFF) and bytes from
// 0x80 on (when highMask is 0x80).
struct EventBytes {
    uint8_t lineByte;
    uint8_t lineMask;
    uint8_t highMask;

    bool is(uint8_t b) const { return (b == lineByte && lineMask != 0) || (b & highMask) != 0; }
    uint32_t bitsIn(ByteLanes v) const {
        const ByteLanes line = reinterpret_cast<ByteLanes>(v == (ByteLanes{} + lineByte));
        return laneBits((line & lineMask) | (v & highMask));
    }
    bool anyIn(ByteLanes v) const { return bitsIn(v) != 0; }
};

inline EventBytes eventBytes(uint8_t lineByte, bool lines, bool high) {
    return {lineByte, static_cast<uint8_t>(lines ? 0xFF : 0),
            static_cast<uint8_t>(high ? 0x80 : 0)};
}

inline const uint8_t* lastEvent(const uint8_t* begin, const uint8_t* end, EventBytes events) {
    for (; end - begin >= static_cast<ptrdiff_t>(laneCount); end -= laneCount)
        if (events.anyIn(load(end - laneCount))) break;
    while (end > begin)
        if (events.is(*--end)) return end;
    return nullptr;
}

}  // namespace pelto::messageBytes
