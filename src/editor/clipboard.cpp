// The clipboard is an editor like any other; its selection is what it holds.
#include "editor/editor.hpp"
#include "platform/transliteration.hpp"

namespace pelto {

// The insert runs inside the clipboard with this editor as its source, so the clipboard's own
// selection is what gets replaced.
bool Editor::copyToClipboard() {
    if (clipboardEditor == nullptr || isClipboard()) return false;
    const bool result = clipboardEditor->insertFromEditor(*this);
    // This happens after a failed insert as well: mark mode ends, and later cursor moves without
    // Shift no longer extend the selection.
    extending = false;
    requestUpdate(updCursor);
    return result;
}

void Editor::cutToClipboard() {
    if (copyToClipboard()) deleteMarked();
}

void Editor::pasteFromClipboard() {
    if (clipboardEditor != nullptr && !isClipboard()) insertFromEditor(*clipboardEditor);
}

bool Editor::insertFromEditor(const Editor& source) {
    // replaceMarkedFrom carries the text as it is; only a text that cannot hold all of it needs
    // the copy that is fitted to it.
    if (takesAsIs(source.holdsForeign())) return replaceMarkedFrom(source, isClipboard());
    // The first test asks about the whole source, this one only about the selection: a foreign
    // character outside it does not keep a CP437 text from taking the bytes unchanged.
    const std::vector<ForeignChar> foreign = source.foreignIn(source.markStart, source.markEnd);
    if (takesAsIs(!foreign.empty())) return replaceMarkedFrom(source, isClipboard());
    std::string text(static_cast<size_t>(source.markEnd - source.markStart), '\0');
    // The last position is included in the copy, hence the minus one: a selection from 10 to 15
    // gives five bytes, 10 to 14.
    source.copyOut(text.data(), source.markStart, source.markEnd - 1);
    return insertMessageText(text.data(), static_cast<int32_t>(text.size()), foreign,
                             isClipboard());
}

// An 8-bit text gets false even without foreign characters, because its set may lack some of the
// CP437 characters above ASCII.
bool Editor::takesAsIs(bool withForeign) const {
    return keepsForeign() || (!withForeign && eightBitSet() == EightBitSet::none);
}

FittedText Editor::fitForText(std::string_view text, std::span<const ForeignChar> foreign,
                              std::string_view missing) const {
    if (takesAsIs(!foreign.empty())) return {std::string(text), {foreign.begin(), foreign.end()}};
    return fitToCharacterSet(text, foreign, eightBitSet(), missing);
}

bool Editor::insertMessageText(const char* text, int32_t length,
                               std::span<const ForeignChar> foreign, bool markInserted) {
    if (takesAsIs(!foreign.empty()))
        return insertTextWithForeign(text, length, foreign, markInserted);
    const FittedText fitted = fitForText({text, static_cast<size_t>(length)}, foreign, "?");
    return insertTextWithForeign(fitted.text.data(), static_cast<int32_t>(fitted.text.size()),
                                 fitted.foreign, markInserted);
}

}  // namespace pelto
