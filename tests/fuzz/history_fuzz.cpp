// "history.dat": a block that reads writes back exactly the bytes it was read from, and a block
// read from any bytes can be listed and added to.
#include "framework/history_block.hpp"
#include "framework/object_stream.hpp"
#include "fuzz/fuzz_check.hpp"

using namespace pelto;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input = fuzz::bytesOf(data, size);
    MemoryIStream in{std::string(input)};
    in.setErrorsReported(false);
    HistoryBlock block;
    bool read = block.read(in);
    fuzz::check(block.usedBytes() <= HistoryBlock::capacity, "the block's capacity");
    if (read) {
        MemoryOStream out;
        block.write(out);
        fuzz::check(out.ok() && out.bytes() == input.substr(0, out.bytes().size()),
                    "a block read writes back the same bytes");
        fuzz::check(out.bytes().size() == 2 + block.usedBytes(), "the stored length");
    } else {
        fuzz::check(block.usedBytes() == 1, "a block that fails to read is empty");
    }
    for (int id = 0; id < 256; ++id)
        for (int i = 0, n = block.count(static_cast<uint8_t>(id)); i < n; ++i)
            fuzz::check(block.entry(static_cast<uint8_t>(id), i).size() <= maxPStringLength,
                        "an entry's text");
    if (size > 0) {
        block.add(data[0], input.substr(1));
        fuzz::check(block.usedBytes() <= HistoryBlock::capacity, "the capacity after adding");
    }
    return 0;
}
