/*
 * Maps bytes to characters and back for three 8-bit sets without large tables. From 0xA0 on, a
 * byte equals its Unicode code point, so just the exceptions are stored: a table for 0x80 to 0x9F
 * of Windows-1252 and a short list for ISO-8859-15. charOfByte and byteOfChar read the same two
 * tables and must stay each other's inverse.
 */
#include "platform/eight_bit_sets.hpp"

namespace pelto {

namespace {

// Windows-1252 at 0x80 … 0x9F; 0 for its gaps.
constexpr char32_t windowsHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Where ISO-8859-15 differs from ISO-8859-1.
struct Difference {
    uint8_t byte;
    char32_t code;
};
constexpr Difference latin9Differences[] = {{0xA4, 0x20AC}, {0xA6, 0x0160}, {0xA8, 0x0161},
                                            {0xB4, 0x017D}, {0xB8, 0x017E}, {0xBC, 0x0152},
                                            {0xBD, 0x0153}, {0xBE, 0x0178}};

}  // namespace

std::string_view eightBitSetName(EightBitSet set) {
    switch (set) {
        case EightBitSet::latin1:
            return "ISO-8859-1";
        case EightBitSet::latin9:
            return "ISO-8859-15";
        case EightBitSet::windows1252:
            return "CP1252";
        case EightBitSet::none:
            break;
    }
    return "";
}

std::string plainCharsetName(std::string_view name) {
    std::string plain;
    // Folds ASCII letters by hand, independent of the locale: "ISO_8859-15" becomes "iso885915".
    for (char c : name)
        if (c != '-' && c != '_')
            plain += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return plain;
}

std::optional<EightBitSet> eightBitSetNamed(std::string_view name) {
    const std::string plain = plainCharsetName(name);
    if (plain == "iso88591" || plain == "latin1" || plain == "l1") return EightBitSet::latin1;
    if (plain == "iso885915" || plain == "latin9" || plain == "l9") return EightBitSet::latin9;
    if (plain == "cp1252" || plain == "windows1252") return EightBitSet::windows1252;
    return std::nullopt;
}

char32_t charOfByte(EightBitSet set, uint8_t b) {
    if (b < 0x80) return b;
    // The ISO sets have control codes here, which count as no character; the gaps in the table
    // give 0 as well.
    if (b < 0xA0) return set == EightBitSet::windows1252 ? windowsHigh[b - 0x80] : 0;
    if (set == EightBitSet::latin9)
        for (const Difference& d : latin9Differences)
            if (d.byte == b) return d.code;
    // In ISO-8859-15, 0xA4 was already answered with U+20AC above; 0xE4 falls through to here and
    // is U+00E4.
    return set == EightBitSet::none ? 0 : b;
}

int byteOfChar(EightBitSet set, char32_t code) {
    if (code < 0x80) return static_cast<int>(code);
    if (set == EightBitSet::none) return -1;
    if (code >= 0xA0 && code <= 0xFF) {
        if (set == EightBitSet::latin9)
            for (const Difference& d : latin9Differences)
                if (d.byte == code) return -1;
        return static_cast<int>(code);
    }
    if (set == EightBitSet::latin9) {
        for (const Difference& d : latin9Differences)
            if (d.code == code) return d.byte;
    } else if (set == EightBitSet::windows1252) {
        // The zeros of the gaps cannot match, because codes below 0x80 have already returned.
        // U+20AC is found at k = 0 and gives 0x80.
        for (int k = 0; k < 32; ++k)
            if (windowsHigh[k] == code) return 0x80 + k;
    }
    return -1;
}

}  // namespace pelto
