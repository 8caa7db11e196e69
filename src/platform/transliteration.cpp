#include "platform/transliteration.hpp"

#include <iconv.h>

#include <array>
#include <mutex>
#include <string>

#include "platform/cp437.hpp"
#include "platform/foreign_lookup.hpp"

namespace pelto {

namespace {

iconv_t openConverter(EightBitSet set) {
    const std::string to = set == EightBitSet::none ? "CP437" : std::string(eightBitSetName(set));
    return iconv_open((to + "//TRANSLIT").c_str(), "UTF-32LE");
}

// One converter for each set for the whole run, opened when first asked for: iconv_open reads
// its tables from disk, and a CP437 text never needs the 8-bit sets'.
iconv_t converter(EightBitSet set) {
    static std::array<std::once_flag, 4> opened;
    static std::array<iconv_t, 4> converters{};
    const auto i = static_cast<size_t>(set);
    std::call_once(opened[i], [&] { converters[i] = openConverter(set); });
    return converters[i];
}

// The library's stand-in for code in the converter's set, as bytes of that set.
std::optional<std::string> libraryStandIn(char32_t code, EightBitSet set) {
    const iconv_t cd = converter(set);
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

// The CP437 byte drawn like a character CP437 lacks, or -1: the stand-in a CP437 text takes for
// it. Only a text that can hold CP437 alone takes it; elsewhere each keeps its identity.
int lookAlike(char32_t code) {
    switch (code) {
        case 0x03B2:
            return 0xE1;  // Greek beta, often typed for the sharp s glyph
        case 0x03BC:
            return 0xE6;  // Greek mu, the micro sign's twin
        case 0x2126:
            return 0xEA;  // ohm sign, drawn as Greek Omega
        case 0x2211:
            return 0xE4;  // n-ary sum, drawn as Greek Sigma
        case 0x2208:
            return 0xEE;  // element of, drawn as Greek epsilon
        case 0x2205:
            return 0xED;  // empty set, drawn as Greek phi
        case 0x212B:
            return 0x8F;  // angstrom sign, drawn as A with ring
        default:
            return -1;
    }
}

}  // namespace

std::optional<std::string> transliterate(char32_t code) {
    if (const int twin = lookAlike(code); twin >= 0) return std::string(1, static_cast<char>(twin));
    return libraryStandIn(code, EightBitSet::none);
}

std::optional<std::string> transliterate(char32_t code, EightBitSet set) {
    if (set == EightBitSet::none) return transliterate(code);
    std::optional<std::string> standIn = libraryStandIn(code, set);
    if (!standIn) return std::nullopt;
    for (char& c : *standIn) {
        const char32_t shown = charOfByte(set, static_cast<uint8_t>(c));
        const int cp437Byte = shown != 0 ? cp437::fromUnicode(shown) : -1;
        if (cp437Byte < 0) return std::nullopt;
        c = static_cast<char>(cp437Byte);
    }
    return standIn;
}

FittedText fitToCharacterSet(std::string_view text, std::span<const ForeignChar> foreign,
                             EightBitSet set, std::string_view missing) {
    FittedText fitted;
    fitted.text.reserve(text.size() + 2 * foreign.size());
    const auto addStandIn = [&](char32_t code) {
        const std::optional<std::string> standIn = transliterate(code, set);
        fitted.standInMissing |= !standIn;
        fitted.text += standIn.value_or(std::string(missing));
    };
    if (set == EightBitSet::none) {
        // CP437 holds every byte: only the foreign characters change, the text between them
        // goes as it is.
        size_t done = 0;
        for (const ForeignChar& f : foreign) {
            const auto pos = static_cast<size_t>(f.pos);
            if (pos < done || pos >= text.size()) continue;
            fitted.text.append(text, done, pos - done);
            addStandIn(f.code);
            done = pos + 1;
        }
        fitted.text.append(text, done);
        return fitted;
    }
    const SortedForeign lookup(foreign);
    for (size_t pos = 0; pos < text.size(); ++pos) {
        const auto b = static_cast<uint8_t>(text[pos]);
        const char32_t foreignCode = lookup.foreignAt(static_cast<int64_t>(pos));
        const bool isForeign = foreignCode != 0;
        const char32_t code = isForeign ? foreignCode : cp437::glyphOf(b);
        if (b < 0x80 || isRawByteCode(code) || byteOfChar(set, code) >= 0) {
            if (isForeign)
                fitted.foreign.push_back({static_cast<int32_t>(fitted.text.size()), code});
            fitted.text += static_cast<char>(b);
            continue;
        }
        addStandIn(code);
    }
    return fitted;
}

std::string withStandIns(std::string_view text, std::span<const ForeignChar> foreign) {
    return fitToCharacterSet(text, foreign, EightBitSet::none, "?").text;
}

}  // namespace pelto
