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

// The CP437 byte drawn like a character CP437 lacks, or -1: the stand-in a CP437 text takes for
// it. Only a text that can hold CP437 alone takes it; elsewhere each keeps its identity.
int lookAlike(char32_t code) {
    switch (code) {
        case 0x03B2: return 0xE1;  // Greek beta, often typed for the sharp s glyph
        case 0x03BC: return 0xE6;  // Greek mu, the micro sign's twin
        case 0x2126: return 0xEA;  // ohm sign, drawn as Greek Omega
        case 0x2211: return 0xE4;  // n-ary sum, drawn as Greek Sigma
        case 0x2208: return 0xEE;  // element of, drawn as Greek epsilon
        case 0x2205: return 0xED;  // empty set, drawn as Greek phi
        case 0x212B: return 0x8F;  // angstrom sign, drawn as A with ring
        default: return -1;
    }
}

}  // namespace

std::optional<std::string> transliterate(char32_t code) {
    if (const int twin = lookAlike(code); twin >= 0) return std::string(1, static_cast<char>(twin));
    const iconv_t cd = converter();
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::array<char, 4> in = {static_cast<char>(code & 0xFF), static_cast<char>(code >> 8 & 0xFF),
                              static_cast<char>(code >> 16 & 0xFF),
                              static_cast<char>(code >> 24 & 0xFF)};
    std::array<char, 32> out{};
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
        return std::nullopt;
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
        if (pos < done || pos >= text.size()) continue;
        out.append(text, done, pos - done);
        out += transliterate(f.code).value_or("?");
        done = pos + 1;
    }
    out.append(text, done);
    return out;
}

}  // namespace pelto
