#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// UTF-8 with its one validity rule (the Unicode standard's): no overlong form, no surrogate,
// nothing beyond U+10FFFF. Every decoder of the program asks here, at compile time too.
namespace pelto::utf8 {

// What a byte can lead: the length of its sequence (0 when it cannot lead one, 1 for ASCII) and
// the range the second byte must lie in.
struct Lead {
    uint8_t length;
    uint8_t low;
    uint8_t high;
};

constexpr Lead leadOf(uint8_t b) {
    if (b < 0x80) return {1, 0, 0};
    if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
    if (b == 0xE0) return {3, 0xA0, 0xBF};
    if (b == 0xED) return {3, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
    if (b == 0xF0) return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
    if (b == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

enum class Status : uint8_t {
    valid,
    invalid,     // the byte at the position starts no valid sequence
    incomplete,  // a valid start of a sequence that the text cuts off
};

// One decoded character: an invalid or incomplete start yields U+FFFD and covers one byte, so
// that every byte of broken text is met once.
struct Decoded {
    char32_t code;
    uint8_t length;
    Status status;
};

inline constexpr char32_t replacement = 0xFFFD;

// The character at text[pos]; pos < text.size().
constexpr Decoded decode(std::string_view text, size_t pos) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t b = byte(pos);
    const Lead lead = leadOf(b);
    if (lead.length == 1) return {b, 1, Status::valid};
    if (lead.length == 0) return {replacement, 1, Status::invalid};
    char32_t code = b & (0x7F >> lead.length);
    for (size_t k = 1; k < lead.length; ++k) {
        if (pos + k >= text.size()) return {replacement, 1, Status::incomplete};
        const uint8_t c = byte(pos + k);
        const bool fits = k == 1 ? c >= lead.low && c <= lead.high : (c & 0xC0) == 0x80;
        if (!fits) return {replacement, 1, Status::invalid};
        code = (code << 6) | (c & 0x3F);
    }
    return {code, lead.length, Status::valid};
}

// decode, advancing pos past what it covered.
constexpr char32_t next(std::string_view text, size_t& pos) {
    const Decoded d = decode(text, pos);
    pos += d.length;
    return d.code;
}

// Whether every byte of text belongs to a valid sequence.
bool valid(std::string_view text);

// Writes the bytes of code (at most four; a surrogate or a code beyond Unicode as U+FFFD) to out;
// returns their number.
size_t encode(char32_t code, char* out);
void append(std::string& out, char32_t code);

}  // namespace pelto::utf8
