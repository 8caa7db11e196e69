/*
 * Supplies a shared benchmark text, built on first use, and copies a given text into an editor
 * store.
 */
#include "bench_text.hpp"

#include <cstring>

namespace pelto::bench {

const std::string& hundredMegabyteText() {
    static const std::string text = [] {
        static const char words[] = "Nachricht Antwort Gruss Zeile Text Brief ";
        constexpr size_t lineBytes = 100;
        std::string s;
        s.reserve(lineBytes * 1'000'000);
        for (size_t line = 0; line < 1'000'000; ++line) {
            // Each line starts one character further into the 41-character phrase; the subtraction
            // leaves out the terminating NUL.
            for (size_t i = 0; i < lineBytes - 2; ++i) s += words[(line + i) % (sizeof(words) - 1)];
            s += "\r\n";
        }
        return s;
    }();
    return text;
}

bool FileStore::load(const std::string& text) {
    const auto n = static_cast<int32_t>(text.size());
    if (!resizeStore(n)) return false;
    // Must follow the resize, which can change store and storeSize.
    std::memcpy(store + storeSize - n, text.data(), n);
    setTextLength(n);
    return true;
}

}  // namespace pelto::bench
