#pragma once

#include <cstddef>
#include <cstdint>

// Checking UTF-8 sixteen bytes at a time, or sixty-four where the processor has AVX-512BW: each
// byte is judged together with the three before it by three table lookups (byte shuffles), so
// valid text, however many multi-byte sequences it holds, takes no step per byte.
namespace pelto {

class Utf8BlockValidator {
  public:
    // Whether this processor has the byte shuffles; without them the caller checks byte by byte.
    static bool available();

    Utf8BlockValidator() = default;
    // Checks bytes that follow these sixteen, which are taken as they are, unchecked.
    explicit Utf8BlockValidator(const uint8_t* before);

    // Checks n bytes, a multiple of 16, following the bytes checked before. Returns false from
    // the first invalid sequence on. A sequence may continue into the next call; to close the
    // input, check one more block of zeros, in which a sequence cut at the end fails.
    bool check(const uint8_t* bytes, size_t n);

    // Bytes that lead a sequence and its continuation bytes, both counted in all bytes checked;
    // exact for valid input.
    int64_t leadBytes() const { return leads_; }
    int64_t continuationBytes() const { return continuations_; }

  private:
    // Each checks the bytes after previous_, which it leaves at their last sixteen; false where
    // it finds an invalid sequence.
    bool checkLanes(const uint8_t* bytes, size_t n);
    bool checkWide(const uint8_t* bytes, size_t n);  // n a multiple of 64

    uint8_t previous_[16]{};  // the last block checked, whose sequences may go on
    bool valid_ = true;
    int64_t leads_ = 0;
    int64_t continuations_ = 0;
};

}  // namespace pelto
