/*
 * Finds the stretch of the subject that is to be spell-checked. The header block's end bounds the
 * search for the field, the field's end bounds the search for its colon, and the start then moves
 * past the marks.
 */
#include "message/spelling_header.hpp"

#include "editor/word_letters.hpp"
#include "message/header_block.hpp"

namespace pelto {

namespace {

bool isBlank(uint8_t ch) {
    return ch == ' ' || ch == '\t';
}

// Past the blanks and the marks "Re:", "AW:", "Fwd:", "Re[2]:" from pos on, up to end.
TextPos behindReplyMarks(const TextBuffer& text, TextPos pos, TextPos end) {
    // Each round drops one mark: "Re: AW: Hallo" moves pos to "AW", then "Hallo", which no colon
    // follows.
    for (;;) {
        while (pos < end && isBlank(text.charAt(pos))) ++pos;
        TextPos p = pos;
        while (p < end && isWordLetter(text.charAt(p))) ++p;
        if (p == pos) return pos;
        if (p < end && text.charAt(p) == '[') {
            while (p < end && text.charAt(p) != ']') ++p;
            // An unclosed bracket leaves p at end + 1, so the bounds test must come before charAt.
            ++p;
        }
        if (p >= end || text.charAt(p) != ':') return pos;
        pos = p + 1;
    }
}

}  // namespace

LeftOutHeader spellingHeader(const TextBuffer& text) {
    LeftOutHeader header;
    header.end = headerBlockEnd(text);
    const TextPos subject = findHeaderField(text, header.end, "Subject");
    if (subject < 0) return header;
    const TextPos end = headerFieldEnd(text, subject, header.end);
    const TextPos colon = text.findChar(':', subject, end);
    if (colon < 0) return header;
    header.checkedFrom = behindReplyMarks(text, colon + 1, end);
    header.checkedTo = end;
    return header;
}

}  // namespace pelto
