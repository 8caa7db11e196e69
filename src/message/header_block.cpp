/*
 * Decides whether a text starts with a mail or news header and locates fields in it.
 * headerBlockEnd comes first: its result bounds the scans of findHeaderField and headerFieldEnd,
 * and 0 means that there is no block. Lines are judged by their shape, and at least one familiar
 * field name must occur, so that prose with a colon is not easily taken for a header. Nothing is
 * cached, so positions must be asked for again after the text changes.
 */
#include "message/header_block.hpp"

#include <array>
#include <string>

namespace pelto {

namespace {

constexpr uint8_t TAB = 9;
constexpr uint8_t headerMark = 1;
constexpr std::string_view mboxFrom = "From ";

// No mail or news program writes a header block this long, and every redraw asks where the block
// ends: a text whose first lines look like header lines for longer has none.
constexpr TextPos longestBlock = 256 * 1024;

constexpr std::array<std::string_view, 12> knownFields = {
    "From",       "To",          "Cc",   "Bcc",        "Subject",     "Reply-To",
    "Newsgroups", "Followup-To", "Date", "Message-ID", "In-Reply-To", "References",
};

// ASCII only: 'a' (97) becomes 'A' (65), and bytes outside a to z stay as they are.
char folded(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

bool equalFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (folded(a[i]) != folded(b[i])) return false;
    return true;
}

bool isKnownField(std::string_view name) {
    // The bare prefix "X-" does not count, but "x-mailer" does.
    if (name.size() > 2 && equalFolded(name.substr(0, 2), "X-")) return true;
    for (std::string_view known : knownFields)
        if (equalFolded(name, known)) return true;
    return false;
}

bool isContinuation(const TextBuffer& t, TextPos lineStart) {
    const uint8_t c = t.charAt(lineStart);
    return c == ' ' || c == TAB;
}

// The field name of the line from lineStart: printable ASCII up to a colon. Empty when the line
// is no field line.
std::string fieldName(const TextBuffer& t, TextPos lineStart, TextPos lineEnd) {
    std::string name;
    for (TextPos p = lineStart; p < lineEnd; ++p) {
        const uint8_t c = t.charAt(p);
        if (c == ':') return name;
        // A blank before the colon ends the attempt: "Hello you: hi" has no field name, while "Re:
        // hi" yields "Re".
        if (c <= ' ' || c > '~') break;
        name += static_cast<char>(c);
    }
    return {};
}

bool startsWith(const TextBuffer& t, TextPos pos, std::string_view text) {
    for (size_t k = 0; k < text.size(); ++k)
        if (t.charAt(pos + static_cast<TextPos>(k)) != static_cast<uint8_t>(text[k])) return false;
    return pos + static_cast<TextPos>(text.size()) <= t.textLength;
}

}  // namespace

// The lines "To: a" and "Cc: b", each ended by CR LF, and an empty line give 14, the start of the
// empty line. A single line of the wrong shape before it makes the result 0.
TextPos headerBlockEnd(const TextBuffer& text) {
    bool knownFound = false;
    TextPos p = 0;
    while (p < text.textLength) {
        const TextPos end = text.endOfLine(p);
        if (end == p) break;  // the empty line
        if (end > longestBlock) return 0;
        // The first line cannot be a continuation, having no field before it. An mbox "From " line
        // is let through there, although its blank would rule it out as a field line; it does not
        // count as a known field.
        if (isContinuation(text, p)) {
            if (p == 0) return 0;
        } else if (!(p == 0 && startsWith(text, 0, mboxFrom))) {
            const std::string name = fieldName(text, p, end);
            if (name.empty()) return 0;
            knownFound = knownFound || isKnownField(name);
        }
        p = text.lineAfter(p);
    }
    return knownFound ? p : 0;
}

TextPos behindMarkedHeaderLines(const TextBuffer& text) {
    TextPos p = 0;
    while (p < text.textLength && text.charAt(p) == headerMark) p = text.lineAfter(p);
    return p;
}

TextPos findHeaderField(const TextBuffer& text, TextPos blockEnd, std::string_view name) {
    for (TextPos p = 0; p < blockEnd; p = text.lineAfter(p)) {
        if (isContinuation(text, p)) continue;
        if (equalFolded(fieldName(text, p, text.endOfLine(p)), name)) return p;
    }
    // Not 0, which is the position of a field in the very first line.
    return -1;
}

TextPos headerFieldEnd(const TextBuffer& text, TextPos pos, TextPos blockEnd) {
    TextPos end = text.endOfLine(pos);
    // Folded lines belong to the field: for "To: a,", CR LF and " b" the result is 10, behind the
    // "b". The test against blockEnd stops the scan when the block is the last thing in the text.
    for (TextPos next = text.lineAfter(pos); next < blockEnd && isContinuation(text, next);
         next = text.lineAfter(next))
        end = text.endOfLine(next);
    return end;
}

}  // namespace pelto
