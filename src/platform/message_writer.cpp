#include "platform/message_writer.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#ifdef __x86_64__
#include <immintrin.h>
#endif

#include "platform/byte_charset.hpp"
#include "platform/cp437.hpp"
#include "platform/file_io.hpp"
#include "platform/latin_chunks.hpp"
#include "platform/message_bytes.hpp"

namespace pelto {

using namespace messageBytes;

namespace {

constexpr size_t firstWriteBufferSize = size_t{1} << 14;
// The most a step of the writer fills: a chunk of 32 bytes, each as two.
constexpr size_t writeStepRoom = 2 * latinChunks::chunkSize;
constexpr size_t smallestWriteBuffer = 2 * writeStepRoom;
// Chunks with a placeholder are left to the steps, which write the character it stands for.
static_assert(cp437::detail::glyphTable[foreignPlaceholder] > 0xFF);

// The UTF-8 bytes of an upper-half CP437 byte, copied as four bytes of which `length` count.
struct Utf8Form {
    char bytes[3];
    uint8_t length;
};

const std::array<Utf8Form, 128> utf8Forms = [] {
    std::array<Utf8Form, 128> forms{};
    for (int b = 0x80; b < 256; ++b) {
        char bytes[4];
        const size_t length = cp437::encodeUtf8(cp437::glyphOf(static_cast<uint8_t>(b)), bytes);
        Utf8Form& form = forms[static_cast<size_t>(b - 0x80)];
        std::memcpy(form.bytes, bytes, length);
        form.length = static_cast<uint8_t>(length);
    }
    return forms;
}();

// Writes the UTF-8 form of an upper-half byte as four bytes, of which its length count.
size_t copyUtf8Form(uint8_t b, char* out) {
    const Utf8Form& form = utf8Forms[b - 0x80];
    std::memcpy(out, &form, sizeof form);
    return form.length;
}

// The file byte of each upper-half CP437 byte in each 8-bit set.
using SetBytes = std::array<uint8_t, 128>;
const std::array<SetBytes, 4> setBytes = [] {
    std::array<SetBytes, 4> all{};
    for (EightBitSet set : eightBitSets) {
        for (int b = 0x80; b < 256; ++b) {
            const char32_t glyph = cp437::glyphOf(static_cast<uint8_t>(b));
            const int byte = byteOfChar(set, glyph);
            all[static_cast<size_t>(set)][static_cast<size_t>(b - 0x80)] =
                static_cast<uint8_t>(byte >= 0 ? byte : asciiStandIn(glyph));
        }
    }
    return all;
}();

#ifdef PELTO_BYTE_PERMUTE
#define PELTO_SET_PERMUTE __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2")))

bool setPermuteAvailable() {
    return bytePermuteAvailable() && __builtin_cpu_supports("avx512vbmi2");
}

// Writes the 64 bytes of text at p as the set's bytes to out, with lines each CR LF as LF (the
// byte after the block, which must be there, tells whether a CR at its end starts a pair);
// returns how many it wrote, 0 for a block with a placeholder, which is left to the steps.
PELTO_SET_PERMUTE size_t permuteToSet(const uint8_t* p, char* out, const SetBytes& bytes,
                                      bool lines) {
    const __m512i v = _mm512_loadu_si512(p);
    if (_mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(static_cast<char>(foreignPlaceholder))) != 0)
        return 0;
    const __m512i mapped = _mm512_permutex2var_epi8(_mm512_loadu_si512(bytes.data()), v,
                                                    _mm512_loadu_si512(bytes.data() + 64));
    const __m512i inSet = _mm512_mask_blend_epi8(_mm512_movepi8_mask(v), v, mapped);
    const __mmask64 pairedCRs =
        lines ? _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(CR)) &
                    _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(p + 1), _mm512_set1_epi8(LF))
              : 0;
    _mm512_storeu_si512(out, _mm512_maskz_compress_epi8(~pairedCRs, inSet));
    return static_cast<size_t>(64 - std::popcount(pairedCRs));
}
#endif

}  // namespace

uint8_t eightBitByteOf(EightBitSet set, uint8_t textByte, char32_t foreign) noexcept {
    if (textByte < 0x80) return textByte;
    if (foreign == 0) return setBytes[static_cast<size_t>(set)][textByte - 0x80];
    if (isRawByteCode(foreign)) return rawByteOf(foreign);
    const int byte = byteOfChar(set, foreign);
    return static_cast<uint8_t>(byte >= 0 ? byte : asciiStandIn(foreign));
}

MessageWriter::MessageWriter(ByteSink& out, const MessageForm& form,
                             std::span<const ForeignChar> foreign, size_t bufferSize)
    : MessageWriter(out, form, sorted_, bufferSize) {
    sorted_ = SortedForeign(foreign);
}

MessageWriter::MessageWriter(ByteSink& out, const MessageForm& form, const ForeignLookup& foreign,
                             size_t bufferSize)
    : out_(out),
      form_(form),
      sorted_({}),
      foreign_(foreign),
      capacity_(std::max(smallestWriteBuffer, std::min(firstWriteBufferSize, bufferSize / 4))),
      fullCapacity_(std::max(smallestWriteBuffer, bufferSize)) {
    buffer_ = std::make_unique_for_overwrite<char[]>(capacity_);
    if (form_.utf8 && form_.byteOrderMark) {
        for (uint8_t b : {0xEF, 0xBB, 0xBF}) put(b);
    }
}

bool MessageWriter::makeRoom() {
    if (capacity_ >= fullCapacity_) return flush();
    auto larger = std::make_unique_for_overwrite<char[]>(2 * capacity_);
    std::memcpy(larger.get(), buffer_.get(), used_);
    buffer_ = std::move(larger);
    capacity_ *= 2;
    return true;
}

bool MessageWriter::flush() {
    const bool ok = out_.write(buffer_.get(), used_);
    used_ = 0;
    return ok;
}

bool MessageWriter::write(const uint8_t* text, size_t n) {
    const int64_t base = pos_;
    pos_ += static_cast<int64_t>(n);
    if (!form_.lfLineEnds && form_.cp437()) return out_.write(text, n);
    const uint8_t* p = text;
    const uint8_t* end = text + n;
    if (pendingCR_ && p < end) {
        pendingCR_ = false;
        const bool pair = *p == LF;
        put(pair ? LF : CR);
        if (pair) ++p;
    }
    const bool eightBit = form_.eightBit != EightBitSet::none && !form_.utf8;
    const EventBytes events = eventBytes(CR, form_.lfLineEnds, form_.utf8 || eightBit);
    constexpr auto chunk = static_cast<ptrdiff_t>(latinChunks::chunkSize);
    // After a chunk that holds other characters, the steps below take it before chunks are tried
    // again. Chunks know CP437 and UTF-8 only.
    const uint8_t* chunksFrom = latinChunks::available() && !eightBit ? p : end;
#ifdef PELTO_BYTE_PERMUTE
    // An 8-bit text goes 64 bytes at a time where the processor permutes bytes; a block with a
    // placeholder is left to the steps below.
    static const bool permute = setPermuteAvailable();
    const uint8_t* permuteFrom = eightBit && permute ? p : end;
    const ptrdiff_t permuteNeeds = form_.lfLineEnds ? 65 : 64;
#endif
    while (p < end) {
        if (used_ + writeStepRoom > capacity_ && !makeRoom()) return false;
#ifdef PELTO_BYTE_PERMUTE
        if (p >= permuteFrom && end - p >= permuteNeeds) {
            const size_t written = permuteToSet(
                p, buffer_.get() + used_, setBytes[static_cast<size_t>(form_.eightBit)],
                form_.lfLineEnds);
            if (written != 0) {
                p += 64;
                used_ += written;
                continue;
            }
            permuteFrom = p + 64;
        }
#endif
        if (p >= chunksFrom) {
            const latinChunks::Converted done = latinChunks::textToFile(
                p, static_cast<size_t>(end - p), form_.lfLineEnds, form_.utf8,
                reinterpret_cast<uint8_t*>(buffer_.get()) + used_, capacity_ - used_);
            p += done.read;
            used_ += done.written;
            if (used_ + writeStepRoom > capacity_) continue;  // to make room first
            // A chunk needs the byte after it, which tells whether a CR at its end starts a pair.
            chunksFrom = end - p > chunk ? p + chunk : end;
        }
        const uint8_t* e;
        if (end - p >= static_cast<ptrdiff_t>(laneCount)) {
            // The block is stored whole: the bytes before its first event are the run to copy.
            const ByteLanes v = load(p);
            std::memcpy(buffer_.get() + used_, &v, sizeof v);
            const uint32_t bits = events.bitsIn(v);
            if (bits == 0) {
                used_ += laneCount;
                p += laneCount;
                continue;
            }
            e = p + std::countr_zero(bits);
            used_ += static_cast<size_t>(e - p);
        } else if (events.is(*p)) {
            e = p;
        } else {
            put(*p++);
            continue;
        }
        if (*e >= 0x80 && *e != foreignPlaceholder) {
            // The most frequent event, such as an umlaut, without a call.
            if (eightBit)
                put(setBytes[static_cast<size_t>(form_.eightBit)][*e - 0x80]);
            else
                used_ += copyUtf8Form(*e, buffer_.get() + used_);
            p = e + 1;
        } else {
            p = putEvent(e, end, base + (e - text));
        }
    }
    return true;
}

const uint8_t* MessageWriter::putEvent(const uint8_t* e, const uint8_t* end, int64_t at) {
    if (*e == CR) {
        // A CR closing one part may be the first half of a CR LF split by the gap.
        if (e + 1 == end) {
            pendingCR_ = true;
            return end;
        }
        const bool pair = e[1] == LF;
        put(pair ? LF : CR);
        return e + (pair ? 2 : 1);
    }
    if (*e == foreignPlaceholder) {
        const char32_t code = foreign_.foreignAt(at);
        if (code != 0) {
            if (!form_.utf8)
                put(eightBitByteOf(form_.eightBit, *e, code));
            else if (isRawByteCode(code))
                put(rawByteOf(code));
            else
                used_ += cp437::encodeUtf8(code, buffer_.get() + used_);
            return e + 1;
        }
    }
    if (!form_.utf8)
        put(eightBitByteOf(form_.eightBit, *e, 0));
    else
        used_ += copyUtf8Form(*e, buffer_.get() + used_);
    return e + 1;
}

bool MessageWriter::finish() {
    if (pendingCR_) put(CR);
    pendingCR_ = false;
    return flush();
}

MessageWriteStatus writeMessageFile(std::string_view path, std::string_view text,
                                    std::span<const ForeignChar> foreign, const MessageForm& form) {
    FileWriter out;
    const FileStatus status = out.open(path);
    if (status == FileStatus::accessDenied) return MessageWriteStatus::accessDenied;
    if (status != FileStatus::ok) return MessageWriteStatus::createFailed;
    MessageWriter writer(out, form, foreign);
    const bool written = writer.write(reinterpret_cast<const uint8_t*>(text.data()), text.size()) &&
                         writer.finish() && out.commit();
    return written ? MessageWriteStatus::ok : MessageWriteStatus::writeFailed;
}

}  // namespace pelto
