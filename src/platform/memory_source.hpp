#pragma once

#include <cstring>
#include <string_view>

#include "platform/file_io.hpp"

namespace pelto {

// Bytes already in memory (standard input read whole) read as a file is; they must outlive it.
class MemorySource final : public ByteSource {
  public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    int64_t size() const override { return static_cast<int64_t>(bytes_.size()); }
    bool read(void* dest, size_t n) override {
        if (!readAt(dest, n, static_cast<int64_t>(pos_))) return false;
        pos_ += n;
        return true;
    }
    bool readAt(void* dest, size_t n, int64_t offset) override {
        const auto at = static_cast<size_t>(offset);
        if (at > bytes_.size() || n > bytes_.size() - at) return false;
        std::memcpy(dest, bytes_.data() + at, n);
        return true;
    }

  private:
    std::string_view bytes_;
    size_t pos_ = 0;
};

}  // namespace pelto
