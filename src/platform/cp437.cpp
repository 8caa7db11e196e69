/*
 * Converts whole texts and single characters between CP437 and Unicode on top of the tables in the
 * header and the utf8 functions. The text functions differ in two choices: what becomes of control
 * bytes, and what replaces a character CP437 lacks.
 */
#include "platform/cp437.hpp"

#include "platform/text_code.hpp"
#include "platform/utf8.hpp"

namespace pelto::cp437 {

char32_t glyphOf(uint8_t ch) { return detail::glyphTable[ch]; }

uint8_t upperCase(uint8_t c) {
    if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 'a' + 'A');
    switch (c) {
        case 0x84: return 0x8E;  // ä
        case 0x94: return 0x99;  // ö
        case 0x81: return 0x9A;  // ü
        default: return c;
    }
}

char32_t decodeUtf8(std::string_view text, size_t& pos) { return utf8::next(text, pos); }

size_t encodeUtf8(char32_t cp, char* out) { return utf8::encode(cp, out); }

void appendUtf8(std::string& out, char32_t cp) { utf8::append(out, cp); }

// Control codes stay themselves, but 0x7F goes through the table and becomes U+2302.
char32_t codeOfByte(uint8_t ch) { return ch < 0x20 ? ch : glyphOf(ch); }

std::string fromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        // "ä" arrives as two bytes and leaves as 0x84; a character without a CP437 byte gives -1
        // and adds nothing.
        int c = fromUnicode(decodeUtf8(utf8, pos));
        if (c >= 0) out += static_cast<char>(c);
    }
    return out;
}

std::string toUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Byte 0x09 becomes the circle U+25CB here, while fileNameToUtf8 keeps it as a tab.
    for (unsigned char c : text) appendUtf8(out, c < 0x80 && c >= 0x20 ? c : glyphOf(c));
    return out;
}

std::string fileNameToUtf8(std::string_view name) {
    std::string out;
    for (unsigned char c : name) appendUtf8(out, c < 0x80 ? c : glyphOf(c));
    return out;
}

std::string fileNameFromUtf8(std::string_view utf8Name) {
    std::string out;
    for (size_t pos = 0; pos < utf8Name.size();) {
        int c = fromUnicode(decodeUtf8(utf8Name, pos));
        out += c >= 0 ? static_cast<char>(c) : '?';
    }
    return out;
}

}  // namespace pelto::cp437
