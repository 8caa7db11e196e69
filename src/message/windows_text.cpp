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
    if (const auto pieces = text.piecesOf(from, to);
        pieces.beforeGap.empty() || pieces.afterGap.empty()) {
        const std::span<const uint8_t> piece =
            pieces.beforeGap.empty() ? pieces.afterGap : pieces.beforeGap;
        bytes = {reinterpret_cast<const char*>(piece.data()), piece.size()};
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
    const auto rest = text.piecesToRewrite(from + static_cast<TextPos>(first), to);
    convertWindowsUmlauts(rest.beforeGap.data(), rest.beforeGap.size());
    convertWindowsUmlauts(rest.afterGap.data(), rest.afterGap.size());
    return true;
}

}  // namespace pelto
