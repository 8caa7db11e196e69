// Message files: for every input, loading and saving without an edit gives the same bytes, the
// text is at least as long as the file has characters, and reading in pieces, checked in blocks
// or byte by byte, finds the same form as reading in one go. A quarter of the inputs are repeated
// past two read blocks, so that sequences and line ends fall across them.
#include "fuzz/fuzz_check.hpp"
#include "platform/message_file.hpp"

using namespace pelto;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string file(fuzz::bytesOf(data, size));
    if (size > 0 && data[0] % 4 == 0)
        while (file.size() < 2 * messageReadBlock + 4096) file += fuzz::bytesOf(data, size);
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
    const std::string path = fuzz::scratchDir() + "message.txt";
    fuzz::writeFile(path, file);
    MessageText message;
    fuzz::check(readMessageFile(path, message) == MessageReadStatus::ok, "the file is read");
    for (const ForeignChar& f : message.foreign)
        fuzz::check(f.pos >= 0 && static_cast<size_t>(f.pos) < message.text.size() &&
                        static_cast<uint8_t>(message.text[static_cast<size_t>(f.pos)]) ==
                            foreignPlaceholder,
                    "a foreign character stands on a placeholder");

    const size_t step = 1 + size % 7;
    for (const bool blocks : {false, true}) {
        MessageFormScanner pieces(blocks);
        for (size_t at = 0; at < file.size(); at += step)
            pieces.scan(bytes + at, std::min(step, file.size() - at));
        fuzz::check(pieces.form(message.form.utf8) == message.form, "pieces find the same form");
        fuzz::check(pieces.textLength(message.form) == static_cast<int64_t>(message.text.size()),
                    "pieces find the same length");
    }

    fuzz::check(writeMessageFile(path, message.text, message.foreign, message.form) ==
                    MessageWriteStatus::ok,
                "the file is written");
    fuzz::check(fuzz::readFile(path) == file, "the same bytes come back");
    return 0;
}
