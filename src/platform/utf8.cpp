/*
 * Checks a whole text with the header's decoder and writes single characters as UTF-8; append goes
 * through encode, so both replace an invalid code alike.
 */
#include "platform/utf8.hpp"

namespace pelto::utf8 {

bool valid(std::string_view text) {
    for (size_t pos = 0; pos < text.size();) {
        const Decoded d = decode(text, pos);
        if (d.status != Status::valid) return false;
        pos += d.length;
    }
    return true;
}

size_t encode(char32_t code, char* out) {
    const auto byte = [](char32_t v) { return static_cast<char>(v); };
    // Replaced before the length is chosen, so such a code takes three bytes, EF BF BD.
    if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) code = replacement;
    if (code < 0x80) {
        out[0] = byte(code);
        return 1;
    }
    if (code < 0x800) {
        out[0] = byte(0xC0 | (code >> 6));
        out[1] = byte(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000) {
        // U+20AC gives E2 82 AC: its top four bits, then six and six.
        out[0] = byte(0xE0 | (code >> 12));
        out[1] = byte(0x80 | ((code >> 6) & 0x3F));
        out[2] = byte(0x80 | (code & 0x3F));
        return 3;
    }
    out[0] = byte(0xF0 | (code >> 18));
    out[1] = byte(0x80 | ((code >> 12) & 0x3F));
    out[2] = byte(0x80 | ((code >> 6) & 0x3F));
    out[3] = byte(0x80 | (code & 0x3F));
    return 4;
}

void append(std::string& out, char32_t code) {
    char bytes[4];
    out.append(bytes, encode(code, bytes));
}

}  // namespace pelto::utf8
