/*
 * Asks the C library about the current locale's character set, and offers an ASCII substitute for
 * characters a terminal cannot show. The functions are independent and keep no state. The two
 * locale questions hold only until LC_CTYPE changes, while the substitute is the same in every
 * locale.
 */
#include "platform/byte_charset.hpp"

#include <climits>
#include <cwchar>
#include <string_view>

namespace pelto {

std::optional<ByteCharset> localeByteCharset() {
    ByteCharset charset{};
    bool any = false;
    for (int b = 0x80; b <= 0xFF; ++b) {
        const char byte = static_cast<char>(b);
        // A fresh state for each byte, so that a lead byte left incomplete does not swallow the
        // next one.
        std::mbstate_t state{};
        wchar_t wide = 0;
        // A multi-byte set (UTF-8) has no character for a lone byte above 0x7F either.
        if (std::mbrtowc(&wide, &byte, 1, &state) == 1 && wide != 0) {
            charset[static_cast<size_t>(b - 0x80)] = static_cast<char32_t>(wide);
            any = true;
        }
    }
    // One character is enough to count as a set; bytes without one keep the 0 from the
    // initializer.
    if (!any) return std::nullopt;
    return charset;
}

bool localeHolds(char32_t code) {
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    return std::wcrtomb(bytes, static_cast<wchar_t>(code), &state) != static_cast<size_t>(-1);
}

namespace {

// The letters of U+00C0 … U+00FF without their accents.
constexpr std::string_view latinBases =
    "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";

struct Range {
    char32_t first, last;
    char standIn;
};

// Box drawing, blocks and arrows as CP437 draws them.
constexpr Range symbolRanges[] = {
    {0x2500, 0x2501, '-'}, {0x2502, 0x2503, '|'}, {0x2504, 0x2505, '-'}, {0x2506, 0x2507, '|'},
    {0x2508, 0x2509, '-'}, {0x250A, 0x250B, '|'}, {0x250C, 0x254B, '+'}, {0x2550, 0x2550, '='},
    {0x2551, 0x2551, '|'}, {0x2552, 0x256C, '+'}, {0x2580, 0x25A1, '#'}, {0x25AC, 0x25AC, '#'},
    {0x2190, 0x2190, '<'}, {0x2191, 0x2191, '^'}, {0x2192, 0x2192, '>'}, {0x2193, 0x2193, 'v'},
    {0x2194, 0x2194, '-'}, {0x2195, 0x2195, '|'}, {0x25B2, 0x25B2, '^'}, {0x25BA, 0x25BA, '>'},
    {0x25BC, 0x25BC, 'v'}, {0x25C4, 0x25C4, '<'}, {0x2022, 0x2022, '*'}, {0x2219, 0x2219, '.'},
    {0x00B7, 0x00B7, '.'}, {0x00A0, 0x00A0, ' '}, {0x00AB, 0x00AB, '<'}, {0x00BB, 0x00BB, '>'},
};

}  // namespace

char asciiStandIn(char32_t code) {
    if (code < 0x80) return static_cast<char>(code);
    // U+00C0 is index 0, so U+00E4 gives index 36, an 'a'.
    if (code >= 0xC0 && code <= 0xFF) return latinBases[code - 0xC0];
    // The ranges do not overlap, so their order is free. U+2554 lies in 0x2552 … 0x256C and gives
    // '+'.
    for (const Range& r : symbolRanges)
        if (code >= r.first && code <= r.last) return r.standIn;
    return '?';
}

}  // namespace pelto
