#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/message_form.hpp"

namespace pelto {

// The characters that CP437 lacks, looked up one position at a time without allocating.
class ForeignLookup {
  public:
    // The character at pos of the whole text, or 0 when pos holds none.
    virtual char32_t foreignAt(int64_t pos) const noexcept = 0;

  protected:
    ~ForeignLookup() = default;
};

// A list sorted by position, asked about ascending positions, as a writer goes through a text.
class SortedForeign final : public ForeignLookup {
  public:
    explicit SortedForeign(std::span<const ForeignChar> chars) : chars_(chars) {}
    char32_t foreignAt(int64_t pos) const noexcept override {
        while (next_ < chars_.size() && chars_[next_].pos < pos) ++next_;
        return next_ < chars_.size() && chars_[next_].pos == pos ? chars_[next_].code : 0;
    }

  private:
    std::span<const ForeignChar> chars_;
    mutable size_t next_ = 0;
};

}  // namespace pelto
