// Object streams: any bytes read as a sequence of objects of every registered type; each object
// read writes out in a form that reads back as the same bytes.
#include "app/options.hpp"
#include "framework/help_file.hpp"
#include "framework/object_stream.hpp"
#include "fuzz/fuzz_check.hpp"

using namespace pelto;

namespace {

std::string written(const Streamable& object) {
    MemoryOStream out;
    out.writeObject(&object);
    fuzz::check(out.ok(), "writing an object read");
    return out.bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool registered = (registerOptionsType(), registerHelpTypes(), true);
    (void)registered;
    MemoryIStream in{std::string(fuzz::bytesOf(data, size))};
    in.setErrorsReported(false);
    while (in.ok() && in.position() < in.size()) {
        uint32_t before = in.position();
        std::unique_ptr<Streamable> object = in.readObject();
        fuzz::check(in.position() > before || !in.ok(), "reading moves on");
        if (!object) continue;
        std::string once = written(*object);
        MemoryIStream again{once};
        again.setErrorsReported(false);
        std::unique_ptr<Streamable> copy = again.readObject();
        fuzz::check(copy && again.ok() && again.position() == once.size(),
                    "a written object reads back whole");
        fuzz::check(written(*copy) == once, "a read object writes the same bytes again");
    }
    return 0;
}
