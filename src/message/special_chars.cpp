#include "message/special_chars.hpp"

#include <algorithm>

#include "app/options.hpp"
#include "editor/editor.hpp"

namespace pelto {

namespace {

struct WindowsUmlaut {
    uint8_t ansi;
    uint8_t cp437;
};

constexpr std::array<WindowsUmlaut, 7> windowsUmlauts{{
    {0xE4, 0x84},  // ä
    {0xF6, 0x94},  // ö
    {0xFC, 0x81},  // ü
    {0xDF, 0xE1},  // ß
    {0xC4, 0x8E},  // Ä
    {0xD6, 0x99},  // Ö
    {0xDC, 0x9A},  // Ü
}};

std::string_view spellingOf(uint8_t ch) {
    for (const auto& t : UmlautTransliteration)
        if (t.ch == ch) return t.spelling;
    return {};
}

bool isSpecialChar(uint8_t ch) {
    return !spellingOf(ch).empty();
}

bool isGraphicChar(uint8_t ch) {
    return std::any_of(windowsUmlauts.begin(), windowsUmlauts.end(),
                       [ch](const WindowsUmlaut& u) { return u.ansi == ch; });
}

bool skipQuotes() {
    return (options().optSpecialCharFlags & specialSkipQuotes) != 0;
}

// The last character of the line starting at first, before its line break; first itself for an
// empty line, whose line break then never matches.
TextPos lastOfLine(const TextBuffer& text, TextPos first) {
    const TextPos end = text.endOfLine(first);
    return std::max(end > 0 ? end - 1 : 0, first);
}

// Calls visit(first, last) for each line that is not left out, until it answers true or the
// text ends. visit may change the line it is given.
template <class Visit>
bool walkLines(const TextBuffer& text, Visit visit) {
    const bool skip = skipQuotes();
    for (TextPos first = 0; first < text.textLength; first = text.lineAfter(first)) {
        const TextPos last = lastOfLine(text, first);
        if (!(skip && isQuoteLine(text, first, last)) && visit(first)) return true;
        if (lastOfLine(text, first) >= text.textLength - 1) break;
    }
    return false;
}

}  // namespace

bool isQuoteLine(const TextBuffer& text, TextPos first, TextPos last) {
    last = std::min(last, text.textLength - 1);
    return first < last && text.findChar('>', first, last) >= 0;
}

bool containsGermanSpecialChars(const TextBuffer& text) {
    if (!skipQuotes()) {
        // Every line counts: the two halves of the store are searched as they lie.
        const auto special = [](uint8_t ch) { return isSpecialChar(ch); };
        const uint8_t* s = text.store;
        const TextPos cursor = text.cursor;
        return std::any_of(s, s + cursor, special) ||
               std::any_of(s + cursor + text.gapSize, s + text.storeSize, special);
    }
    return walkLines(text, [&text](TextPos first) {
        for (TextPos i = first, last = lastOfLine(text, first); i <= last; ++i)
            if (isSpecialChar(text.charAt(i))) return true;
        return false;
    });
}

void replaceGermanSpecialChars(Editor& editor) {
    walkLines(editor, [&editor](TextPos first) {
        // The line grows with each replacement, so its end is taken anew.
        for (TextPos i = first; i <= lastOfLine(editor, first) && i < editor.textLength; ++i) {
            const std::string_view spelling = spellingOf(editor.charAt(i));
            if (spelling.empty()) continue;
            editor.setMarks(i, i + 1, true);
            editor.deleteMarked();
            editor.insertText(spelling.data(), static_cast<uint16_t>(spelling.size()), false);
            editor.followCursor(false);
            // The loop goes on at the second letter, which is never special.
        }
        return false;
    });
}

bool seemsToHoldGraphics(std::string_view bytes) {
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
        const auto ch = static_cast<uint8_t>(bytes[i]);
        if (ch == static_cast<uint8_t>(bytes[i + 1]) && isGraphicChar(ch)) return true;
    }
    return false;
}

uint8_t convertWindowsUmlaut(uint8_t ch) {
    for (const auto& u : windowsUmlauts)
        if (u.ansi == ch) return u.cp437;
    return ch;
}

}  // namespace pelto
