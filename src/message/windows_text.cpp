#include "message/windows_text.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "editor/editor_query.hpp"
#include "editor/options.hpp"
#include "editor/windows_umlauts.hpp"

namespace pelto {

bool convertWindowsText(TextBuffer& text, TextPos from, TextPos to, const MessageForm& source) {
    if (!source.cp437() || !(options().optEditorFlags & editorWindowsConversion) || from >= to)
        return true;
    // The part lies on one side of the gap (a loaded text, an inserted one) and is read where it
    // stands; only a part around the gap is copied.
    std::string copy;
    std::string_view bytes;
    if (to <= text.cursor || from >= text.cursor) {
        const int32_t index = from < text.cursor ? from : from + text.gapSize;
        bytes = {reinterpret_cast<const char*>(text.store + index), static_cast<size_t>(to - from)};
    } else {
        copy.resize(static_cast<size_t>(to - from));
        text.copyOut(copy.data(), from, to - 1);
        bytes = copy;
    }
    // Most texts hold no such code: then one pass is all, with nothing to ask or convert.
    const size_t first = firstWindowsUmlaut(bytes);
    if (first == bytes.size()) return true;
    if (seemsToHoldGraphics(bytes.substr(first)) &&
        showMessage("\x03"
                    "Die Datei scheint Grafik-Zeichen zu enthalten !\r\x03"
                    "Windows-Umlaute trotzdem Ersetzen ?",
                    {}, mfWarning | mfYesButton | mfNoButton) != cmdYes)
        return false;
    const TextPos start = from + static_cast<TextPos>(first);
    const TextPos beforeGap = std::clamp(text.cursor, start, to);
    convertWindowsUmlauts(text.store + start, static_cast<size_t>(beforeGap - start));
    convertWindowsUmlauts(text.store + beforeGap + text.gapSize,
                          static_cast<size_t>(to - beforeGap));
    return true;
}

}  // namespace pelto
