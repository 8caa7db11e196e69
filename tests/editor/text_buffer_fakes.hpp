#pragma once

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "editor/text_buffer.hpp"

namespace pelto::test {

// Puts text into the top of the store, as loading a file does.
inline void loadText(TextBuffer& b, std::string_view text) {
    std::memcpy(b.store + b.storeSize - text.size(), text.data(), text.size());
    b.setTextLength(static_cast<int32_t>(text.size()));
}

inline std::string textOf(const TextBuffer& b) {
    std::string out(b.textLength, '\0');
    b.copyOut(out.data(), 0, b.textLength - 1);
    return out;
}

// A text buffer that records the screen updates it applies and the shortages it reports.
class RecordingBuffer : public TextBuffer {
  public:
    explicit RecordingBuffer(int32_t capacity) : TextBuffer(capacity) {}

    void applyUpdate() override {
        if (pendingUpdate != 0) applied.push_back(pendingUpdate);
        TextBuffer::applyUpdate();
    }
    int32_t viewHeight() const override { return height; }
    bool isClipboard() const override { return clipboard; }
    void reportOutOfMemory() override { ++outOfMemoryReports; }

    void load(std::string_view text) { loadText(*this, text); }
    std::string text() const { return textOf(*this); }

    std::vector<uint8_t> applied;
    int outOfMemoryReports = 0;
    int32_t height = 1;
    bool clipboard = false;
};

// The plain editor's fixed capacity.
class FixedBuffer : public RecordingBuffer {
  public:
    explicit FixedBuffer(int32_t capacity) : RecordingBuffer(capacity) { initStore(); }
};

// A buffer bound to a file: the store starts empty and follows the text in 4,096-byte
// steps. Growth past `memoryLimit` (when set) fails as a real shortage would.
class GrowableBuffer : public RecordingBuffer {
  public:
    GrowableBuffer() : RecordingBuffer(0) { initStore(); }

    bool resizeStore(int32_t n) override {
        if (memoryLimit > 0 && n > memoryLimit) return false;
        return resizeStoreInSteps(n);
    }
    // Makes room first, as a file editor does before reading.
    void loadGrowing(std::string_view text) {
        resizeStore(static_cast<int32_t>(text.size()));
        load(text);
    }

    int32_t memoryLimit = 0;
};

}  // namespace pelto::test
