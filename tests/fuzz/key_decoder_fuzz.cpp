// The key decoder: any bytes from the terminal decode without fault, and the events do not
// depend on how the bytes were split across reads.
#include <vector>

#include "fuzz/fuzz_check.hpp"
#include "platform/key_decoder.hpp"

using namespace pelto;

namespace {

std::vector<TerminalEvent> decodeInPieces(std::string_view bytes, size_t piece) {
    KeyDecoder decoder;
    std::vector<TerminalEvent> events;
    TerminalEvent event;
    for (size_t pos = 0; pos < bytes.size(); pos += piece) {
        decoder.feed(bytes.substr(pos, piece));
        while (decoder.next(event)) events.push_back(event);
    }
    decoder.timeoutPassed();
    while (decoder.next(event)) events.push_back(event);
    fuzz::check(!decoder.waiting(), "nothing waits after the escape delay");
    return events;
}

bool sameEvents(const std::vector<TerminalEvent>& a, const std::vector<TerminalEvent>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].keyCode != b[i].keyCode ||
            a[i].shiftState != b[i].shiftState || a[i].where.x != b[i].where.x ||
            a[i].where.y != b[i].where.y || a[i].buttons != b[i].buttons ||
            (a[i].pasted == nullptr) != (b[i].pasted == nullptr) ||
            (a[i].pasted && (a[i].pasted->text != b[i].pasted->text ||
                             a[i].pasted->foreign != b[i].pasted->foreign)))
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte chooses how the rest is split.
    size_t piece = data[0] % 7 + 1;
    std::string_view bytes = fuzz::bytesOf(data + 1, size - 1);
    std::vector<TerminalEvent> whole = decodeInPieces(bytes, bytes.size() + 1);
    fuzz::check(sameEvents(whole, decodeInPieces(bytes, piece)),
                "the same events however the bytes arrive");
    return 0;
}
