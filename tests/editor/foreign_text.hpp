#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editor_fixture.hpp"
#include "platform/cp437.hpp"

namespace pelto::test {

// loadMarked for a text written in UTF-8: each character that CP437 has becomes its byte ("■"
// too), every other one the placeholder with the character kept beside the text.
inline void loadMarkedUtf8(TextBuffer& b, std::string_view marked) {
    std::string bytes;
    std::vector<ForeignChar> foreign;
    int32_t markers = 0;  // the markers so far, which loadMarked takes out
    for (size_t i = 0; i < marked.size();) {
        const char32_t code = cp437::decodeUtf8(marked, i);
        if (code == '[' || code == ']' || code == '|') ++markers;
        const int byte = cp437::fromUnicode(code);
        if (byte < 0) foreign.push_back({static_cast<int32_t>(bytes.size()) - markers, code});
        bytes += static_cast<char>(byte < 0 ? foreignPlaceholder : byte);
    }
    loadMarked(b, bytes);
    b.setForeignChars(std::move(foreign));
}

// markedText in UTF-8, with the characters kept beside the text in their places.
inline std::string markedTextUtf8(const TextBuffer& b) {
    std::string out;
    for (TextPos i = 0; i <= b.textLength; ++i) {
        if (b.hasMarked() && i == b.markStart) out += '[';
        if (i == b.cursor) out += '|';
        if (b.hasMarked() && i == b.markEnd) out += ']';
        if (i == b.textLength) break;
        const uint8_t ch = b.charAt(i);
        if (b.isForeign(i))
            cp437::appendUtf8(out, b.foreignAt(i));
        else if (ch < 0x80)
            out += static_cast<char>(ch);
        else
            cp437::appendUtf8(out, cp437::glyphOf(ch));
    }
    return out;
}

}  // namespace pelto::test
