/*
 * Writes the message text with nothing but stack memory and plain system calls. Each byte of the
 * two parts passes through one loop that settles line ends first and the character form second,
 * then lands in CrashOutput, which hands full blocks to the descriptor. Write errors are
 * remembered there and reported once, by the last flush.
 */
#include "platform/crash_message_writer.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/cp437.hpp"
#include "platform/message_writer.hpp"

namespace pelto {

namespace {

constexpr uint8_t CR = 13;
constexpr uint8_t LF = 10;

// Collects bytes on the stack and writes them in blocks.
class CrashOutput {
  public:
    explicit CrashOutput(int fd) : fd_(fd) {}

    void put(uint8_t b) {
        // flush leaves the buffer empty even after a failure, so there is room for the byte in
        // either case.
        if (used_ == sizeof buffer_) flush();
        buffer_[used_++] = static_cast<char>(b);
    }
    void putUtf8(char32_t cp) {
        char bytes[4];
        const size_t n = cp437::encodeUtf8(cp, bytes);
        for (size_t i = 0; i < n; ++i) put(static_cast<uint8_t>(bytes[i]));
    }
    // False when any write failed.
    bool flush() {
        // write may take less than it was given: the loop goes on from where it stopped, and
        // repeats a call interrupted by a signal.
        const char* p = buffer_;
        while (used_ > 0 && ok_) {
            const ssize_t n = write(fd_, p, used_);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0)
                ok_ = false;
            else {
                p += n;
                used_ -= static_cast<size_t>(n);
            }
        }
        // After a failure the rest is dropped and later blocks are not tried; ok_ stays false for
        // good.
        used_ = 0;
        return ok_;
    }

  private:
    int fd_;
    char buffer_[4096];
    size_t used_ = 0;
    bool ok_ = true;
};

}  // namespace

bool writeMessageAfterCrash(int fd, std::span<const uint8_t> first, std::span<const uint8_t> second,
                            const MessageForm& form, const ForeignLookup& foreign) noexcept {
    CrashOutput out(fd);
    if (form.utf8 && form.byteOrderMark) {
        for (uint8_t b : {0xEF, 0xBB, 0xBF}) out.put(b);
    }
    // Counts text bytes across both parts, whatever is written for them, because foreignAt is
    // asked by position in the whole text.
    int64_t pos = 0;
    bool pendingCR = false;  // a CR whose LF may follow, also across the two parts
    for (std::span<const uint8_t> part : {first, second}) {
        for (const uint8_t b : part) {
            if (pendingCR) {
                pendingCR = false;
                // With lfLineEnds, CR LF becomes LF and a CR before anything else is kept: CR CR
                // LF comes out as CR LF.
                if (b != LF) out.put(CR);
            }
            if (form.lfLineEnds && b == CR) {
                pendingCR = true;
            } else if (form.utf8 && b >= 0x80) {
                // The placeholder byte may stand for a character CP437 lacks. A code of 0 means
                // the byte is meant as itself and its own glyph is written.
                const char32_t code = b == foreignPlaceholder ? foreign.foreignAt(pos) : 0;
                if (isRawByteCode(code))
                    out.put(rawByteOf(code));
                else
                    out.putUtf8(code != 0 ? code : cp437::glyphOf(b));
            } else if (form.eightBit != EightBitSet::none && b >= 0x80) {
                const char32_t code = b == foreignPlaceholder ? foreign.foreignAt(pos) : 0;
                out.put(eightBitByteOf(form.eightBit, b, code));
            } else {
                out.put(b);
            }
            ++pos;
        }
    }
    // A CR at the very end has no LF to come and is still owed.
    if (pendingCR) out.put(CR);
    return out.flush();
}

bool writeNewFileAfterCrash(const char* systemPath, mode_t mode, std::span<const uint8_t> first,
                            std::span<const uint8_t> second, const MessageForm& form,
                            const ForeignLookup& foreign) noexcept {
    // O_EXCL makes this fail when the name exists, so no file is written over.
    int fd = open(systemPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) return false;
    fchmod(fd, mode);  // what the mask took away at creation
    const bool written = writeMessageAfterCrash(fd, first, second, form, foreign);
    // close comes first in the condition, so that it runs even when writing failed.
    return close(fd) == 0 && written;
}

void reportAfterCrash(const char* text) noexcept {
    // The result is taken but not used: there is nowhere left to report a failure.
    [[maybe_unused]] ssize_t n = write(STDERR_FILENO, text, std::strlen(text));
}

}  // namespace pelto
