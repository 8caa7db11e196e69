#include "platform/transliteration.hpp"

#include <iconv.h>

#include <array>

namespace pelto {

namespace {

// One converter for the whole run; iconv_open reads its tables from disk.
iconv_t converter() {
    static const iconv_t cd = iconv_open("CP437//TRANSLIT", "UTF-32LE");
    return cd;
}

}  // namespace

std::optional<std::string> transliterate(char32_t code) {
    const iconv_t cd = converter();
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    // Lowest byte first, as UTF-32LE wants: U+20AC becomes AC 20 00 00.
    std::array<char, 4> in = {static_cast<char>(code & 0xFF), static_cast<char>(code >> 8 & 0xFF),
                              static_cast<char>(code >> 16 & 0xFF),
                              static_cast<char>(code >> 24 & 0xFF)};
    std::array<char, 32> out{};
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    // Puts the shared converter back into its initial state, whatever an earlier call left.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
        return std::nullopt;
    // outLeft counts unused bytes: "EUR" leaves 29 of 32, so 3 are taken.
    std::string result(out.data(), out.size() - outLeft);
    // The library writes "?" where it knows no stand-in.
    if (result.empty() || result == "?") return std::nullopt;
    return result;
}

std::string withStandIns(std::string_view text, std::span<const ForeignChar> foreign) {
    std::string out;
    out.reserve(text.size() + 2 * foreign.size());
    size_t done = 0;
    for (const ForeignChar& f : foreign) {
        const size_t pos = static_cast<size_t>(f.pos);
        // Skips a repeated or backward position, which would make pos - done wrap around, and one
        // past the end.
        if (pos < done || pos >= text.size()) continue;
        out.append(text, done, pos - done);
        out += transliterate(f.code).value_or("?");
        // Steps over the one placeholder byte.
        done = pos + 1;
    }
    out.append(text, done);
    return out;
}

}  // namespace pelto
