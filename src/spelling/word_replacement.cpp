/*
 * Converts a UTF-8 word to CP437 bytes plus a list of the characters that need a placeholder, and
 * puts such a word over a range of the editor's text. Conversion succeeds or fails as a whole.
 */
#include "spelling/word_replacement.hpp"

#include "editor/editor.hpp"
#include "platform/cp437.hpp"
#include "platform/message_form.hpp"

namespace pelto {

std::optional<Replacement> asReplacement(const std::string& utf8, bool keepsForeign) {
    Replacement r;
    for (size_t pos = 0; pos < utf8.size();) {
        const char32_t code = cp437::decodeUtf8(utf8, pos);
        const int byte = cp437::fromUnicode(code);
        // Control codes below 0x20 are treated like characters without a CP437 byte.
        if (byte >= 0x20) {
            r.bytes += static_cast<char>(byte);
        } else if (keepsForeign) {
            // Recorded before the placeholder is appended, so the offset is the placeholder's own.
            r.foreign.push_back({static_cast<int32_t>(r.bytes.size()), code});
            r.bytes += static_cast<char>(foreignPlaceholder);
        } else {
            return std::nullopt;
        }
    }
    return r;
}

void replaceWord(Editor& editor, TextPos start, TextPos end, const Replacement& replacement) {
    editor.setMarks(start, end, false);
    editor.insertTextWithForeign(replacement.bytes.data(),
                                 static_cast<int32_t>(replacement.bytes.size()),
                                 replacement.foreign, false);
    editor.followCursor(false);
}

}  // namespace pelto
