/*
 * Decodes a paste in one pass into CP437 text, listing the characters that CP437 lacks beside it
 * by position, so that each entry in the list matches one placeholder in the text.
 */
#include "platform/pasted_text.hpp"

#include "platform/cp437.hpp"
#include "platform/utf8.hpp"

namespace pelto {

namespace {

constexpr char CR = 13;
constexpr char LF = 10;
constexpr char tab = 9;

// The next character of the paste; U+FFFD for a broken one.
char32_t nextChar(std::string_view bytes, size_t& pos, const ByteCharset* charset) {
    const auto b = static_cast<uint8_t>(bytes[pos]);
    if (b < 0x80 || charset == nullptr) return utf8::next(bytes, pos);
    ++pos;
    // The table holds only the upper half of the byte range: byte 0xE9 is looked up at index 0x69.
    const char32_t code = (*charset)[b - 0x80];
    return code != 0 ? code : U'\uFFFD';
}

}  // namespace

PastedText pastedTextOf(std::string_view bytes, const ByteCharset* charset) {
    PastedText pasted;
    pasted.text.reserve(bytes.size());
    for (size_t pos = 0; pos < bytes.size();) {
        if (bytes[pos] == CR || bytes[pos] == LF) {
            // Steps over the CR of a pair, so that CR LF makes one break and not two.
            if (bytes[pos] == CR && pos + 1 < bytes.size() && bytes[pos + 1] == LF) ++pos;
            ++pos;
            pasted.text += {CR, LF};
            continue;
        }
        const char32_t code = nextChar(bytes, pos, charset);
        // Control characters and DEL would be commands, not text; C1 controls likewise.
        if (code == tab || (code >= 0x20 && code < 0x7F)) {
            pasted.text += static_cast<char>(code);
        } else if (code >= 0xA0 && code != 0xFFFD) {
            const int ch = cp437::fromUnicode(code);
            if (ch >= 0x80) {
                pasted.text += static_cast<char>(ch);
            } else {
                // Taken before the placeholder is appended, so the position is the placeholder's
                // own: after "ab" it is 2.
                pasted.foreign.push_back({static_cast<int32_t>(pasted.text.size()), code});
                pasted.text += static_cast<char>(foreignPlaceholder);
            }
        }
    }
    return pasted;
}

}  // namespace pelto
