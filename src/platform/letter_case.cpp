/*
 * Maps case one code point at a time: decodeUtf8 reads a character and moves pos past it, utf8proc
 * maps it, appendUtf8 writes it back.
 */
#include "platform/letter_case.hpp"

#include <utf8proc.h>

#include "platform/cp437.hpp"

namespace pelto {

namespace {

char32_t lower(char32_t code) {
    return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(code)));
}

char32_t upper(char32_t code) {
    return static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(code)));
}

}  // namespace

std::string lowerCaseUtf8(std::string_view text) {
    std::string out;
    for (size_t pos = 0; pos < text.size();)
        cp437::appendUtf8(out, lower(cp437::decodeUtf8(text, pos)));
    return out;
}

std::string capitalisedUtf8(std::string_view text) {
    if (text.empty()) return {};
    size_t pos = 0;
    std::string out;
    cp437::appendUtf8(out, upper(cp437::decodeUtf8(text, pos)));
    // The rest is copied byte for byte, so later capitals stay: "éA" gives "ÉA".
    out.append(text.substr(pos));
    return out;
}

bool startsWithCapital(std::string_view text) {
    if (text.empty()) return false;
    size_t pos = 0;
    const char32_t first = cp437::decodeUtf8(text, pos);
    // A digit or other caseless character maps to itself and is no capital.
    return lower(first) != first;
}

}  // namespace pelto
