// Message files: for every input, loading and saving without an edit gives the same bytes, the
// text is at least as long as the file has characters, and reading in pieces, checked in blocks
// or byte by byte, finds the same form as reading in one go. Inputs of 64 bytes and every 128 after
// are repeated past two read blocks, so that sequences and line ends fall across them; chosen by
// length, which most mutations change, they stay few however the corpus grows, and they are
// scanned in larger pieces: each costs as much as a hundred others. The text is written
// back in two parts, as the two halves of the editor's gap. All of it runs in memory; inputs of
// one byte and every 128 after also go through a real file, as the editor reads and writes them.
#include <algorithm>
#include <cstring>

#include "fuzz/fuzz_check.hpp"
#include "platform/file_io.hpp"
#include "platform/message_file.hpp"

using namespace pelto;

namespace {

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

class StringSink final : public ByteSink {
  public:
    bool write(const void* data, size_t n) override {
        bytes.append(static_cast<const char*>(data), n);
        return true;
    }
    std::string bytes;
};

void checkRoundTripThroughAFile(const std::string& file) {
    const std::string path = fuzz::scratchDir() + "message.txt";
    fuzz::writeFile(path, file);
    MessageText message;
    fuzz::check(readMessageFile(path, message) == MessageReadStatus::ok, "the file is read");
    fuzz::check(writeMessageFile(path, message.text, message.foreign, message.form) ==
                    MessageWriteStatus::ok,
                "the file is written");
    fuzz::check(fuzz::readFile(path) == file, "the same bytes come back from the file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string file(fuzz::bytesOf(data, size));
    const bool repeated = size % 128 == 64;
    if (repeated) {
        const size_t length = 2 * messageReadBlock + 4096;
        file.reserve(length);
        while (file.size() < length)
            file.append(file.data(), std::min(file.size(), length - file.size()));
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
    MessageText message;
    MemorySource source(file);
    fuzz::check(readMessage(source, message) == MessageReadStatus::ok, "the bytes are read");
    for (const ForeignChar& f : message.foreign)
        fuzz::check(f.pos >= 0 && static_cast<size_t>(f.pos) < message.text.size() &&
                        static_cast<uint8_t>(message.text[static_cast<size_t>(f.pos)]) ==
                            foreignPlaceholder,
                    "a foreign character stands on a placeholder");

    // Pieces of some kilobytes still end anywhere in a sequence, a line end or a block.
    const size_t step = repeated ? 4093 + size % 61 : 1 + size % 7;
    for (const bool blocks : {false, true}) {
        MessageFormScanner pieces(blocks);
        for (size_t at = 0; at < file.size(); at += step)
            pieces.scan(bytes + at, std::min(step, file.size() - at));
        fuzz::check(pieces.form(message.form.utf8) == message.form, "pieces find the same form");
        fuzz::check(pieces.textLength(message.form) == static_cast<int64_t>(message.text.size()),
                    "pieces find the same length");
    }

    StringSink written;
    {
        MessageWriter writer(written, message.form, message.foreign);
        const auto* text = reinterpret_cast<const uint8_t*>(message.text.data());
        const size_t gap = std::min(size * 31 % 4099, message.text.size());
        fuzz::check(writer.write(text, gap) &&
                        writer.write(text + gap, message.text.size() - gap) && writer.finish(),
                    "the text is written");
    }
    fuzz::check(written.bytes == file, "the same bytes come back");

    if (size % 128 == 1) checkRoundTripThroughAFile(file);
    return 0;
}
