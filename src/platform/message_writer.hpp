#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/foreign_lookup.hpp"
#include "platform/message_form.hpp"

// Writing the program's text back in a message file's form.
namespace pelto {

class ByteSink;

// Large: on some machines each write to a file costs as much as copying many kilobytes.
inline constexpr size_t messageWriteBuffer = size_t{1} << 20;

// Writes CP437 text in a file's form. The text may come in parts (the two halves of a gap
// buffer); `foreign` holds absolute positions, sorted. A CP437 form writes the bytes as they
// are.
class MessageWriter {
  public:
    // The buffer starts small and grows to `bufferSize`, so that a short mail is written without
    // a large block; tests give a small size, so that short texts already fill it.
    MessageWriter(ByteSink& out, const MessageForm& form, std::span<const ForeignChar> foreign,
                  size_t bufferSize = messageWriteBuffer);
    // The same with the foreign characters looked up as the text goes by, which then outlive
    // the writer.
    MessageWriter(ByteSink& out, const MessageForm& form, const ForeignLookup& foreign,
                  size_t bufferSize = messageWriteBuffer);
    MessageWriter(const MessageWriter&) = delete;
    MessageWriter& operator=(const MessageWriter&) = delete;
    bool write(const uint8_t* text, size_t n);
    // Writes what was held back; call it after the last part, before committing the file.
    bool finish();

  private:
    // Grows the buffer or, at its full size, writes it out.
    bool makeRoom();
    bool flush();
    // Writes the character or line end at e; returns where the text goes on.
    const uint8_t* putEvent(const uint8_t* e, const uint8_t* end, int64_t at);
    void put(uint8_t b) { buffer_[used_++] = static_cast<char>(b); }

    ByteSink& out_;
    MessageForm form_;
    SortedForeign sorted_;
    const ForeignLookup& foreign_;
    int64_t pos_ = 0;         // text position of the next byte given
    bool pendingCR_ = false;  // a CR at the end of a part, whose LF may start the next one
    std::unique_ptr<char[]> buffer_;
    size_t capacity_;
    size_t fullCapacity_;
    size_t used_ = 0;
};

enum class MessageWriteStatus {
    ok,
    accessDenied,  // the file or the directory may not be written
    createFailed,  // the file cannot be created for another reason
    writeFailed,   // a write failed; the old file is left as it was
};

// The byte of a text's character in an 8-bit set: an upper-half CP437 byte as the set writes its
// glyph, a foreign character (code, else 0) as the set's byte, an unread byte (rawByteCode) as
// itself. A character the set lacks, which no editing puts into such a text, is written as its
// plain ASCII stand-in. Safe in a signal handler.
uint8_t eightBitByteOf(EightBitSet set, uint8_t textByte, char32_t foreign) noexcept;

// Writes a whole text safely (a new file renamed over the old one) in the given form.
MessageWriteStatus writeMessageFile(std::string_view path, std::string_view text,
                                    std::span<const ForeignChar> foreign, const MessageForm& form);

}  // namespace pelto
