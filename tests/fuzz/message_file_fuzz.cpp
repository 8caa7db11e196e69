// Message files: for every input, loading and saving without an edit gives the same bytes, the
// text is at least as long as the file has characters, and reading in pieces, checked in blocks
// or byte by byte, finds the same line ends and clean UTF-8 as reading in one go. The input is read
// in blocks of 16 to 128 bytes and written through a buffer of some hundred bytes, so that
// sequences and line ends fall across blocks and buffers as they do in a long file. The text is
// written back in two parts, as the two halves of the editor's gap. All of it runs in memory;
// inputs of one byte and every 128 after also go through a real file, as the editor reads and
// writes them. UTF-8 checked in blocks is valid exactly where the one validity rule says so.
#include <algorithm>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_check.hpp"
#include "platform/file_io.hpp"
#include "platform/memory_source.hpp"
#include "platform/message_file.hpp"
#include "platform/utf8.hpp"

using namespace pelto;

namespace {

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
    const std::string file(fuzz::bytesOf(data, size));
    MessageText message;
    MemorySource source(file);
    fuzz::check(readMessage(source, message, 16 * (1 + size % 8)) == MessageReadStatus::ok,
                "the bytes are read");
    for (const ForeignChar& f : message.foreign)
        fuzz::check(f.pos >= 0 && static_cast<size_t>(f.pos) < message.text.size() &&
                        static_cast<uint8_t>(message.text[static_cast<size_t>(f.pos)]) ==
                            foreignPlaceholder,
                    "a foreign character stands on a placeholder");

    // Checked sixteen bytes at a time, UTF-8 follows the one validity rule.
    if (Utf8BlockValidator::available()) {
        std::vector<uint8_t> closed(file.begin(), file.end());
        closed.resize((size / 16 + 1) * 16, 0);  // zeros close it: a cut sequence fails
        Utf8BlockValidator validator;
        fuzz::check(validator.check(closed.data(), closed.size()) == utf8::valid(file),
                    "blocks and the one rule agree on UTF-8");
    }

    const size_t step = 1 + size % 7;
    for (const bool blocks : {false, true}) {
        MessageFormScanner pieces(blocks);
        for (size_t at = 0; at < size; at += step)
            pieces.scan(data + at, std::min(step, size - at));
        // The scanner finds the line ends and clean UTF-8; the rest the bytes as a whole decide.
        const MessageForm scanned = pieces.form(message.form.utf8);
        fuzz::check(scanned.lfLineEnds == message.form.lfLineEnds,
                    "pieces find the same line ends");
        if (scanned.utf8) fuzz::check(scanned == message.form, "pieces find the same form");
        if (scanned.utf8 || !message.form.utf8)
            fuzz::check(
                pieces.textLength(message.form) == static_cast<int64_t>(message.text.size()),
                "pieces find the same length");
    }

    StringSink written;
    {
        MessageWriter writer(written, message.form, message.foreign, 512 + 64 * (size % 4));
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
