// The clipboard is an editor like any other; its selection is what it holds.
#include "editor/editor.hpp"
#include "platform/transliteration.hpp"

namespace pelto {

bool Editor::copyToClipboard() {
    if (clipboardEditor == nullptr || isClipboard()) return false;
    const bool result = clipboardEditor->insertFromEditor(*this);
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
    // replaceMarkedFrom carries the characters that CP437 lacks itself; only a CP437 text
    // receiving some needs the copy that gets their stand-ins.
    const bool eightBit = eightBitSet() != EightBitSet::none;
    if (keepsForeign() || (!source.holdsForeign() && !eightBit))
        return replaceMarkedFrom(source, isClipboard());
    const std::vector<ForeignChar> foreign = source.foreignIn(source.markStart, source.markEnd);
    if (foreign.empty() && !eightBit) return replaceMarkedFrom(source, isClipboard());
    std::string text(static_cast<size_t>(source.markEnd - source.markStart), '\0');
    source.copyOut(text.data(), source.markStart, source.markEnd - 1);
    return insertMessageText(text.data(), static_cast<int32_t>(text.size()), foreign,
                             isClipboard());
}

bool Editor::insertMessageText(const char* text, int32_t length,
                               std::span<const ForeignChar> foreign, bool markInserted) {
    if (keepsForeign()) return insertTextWithForeign(text, length, foreign, markInserted);
    if (eightBitSet() != EightBitSet::none) {
        const FittedText fitted =
            fitToEightBitSet({text, static_cast<size_t>(length)}, foreign, eightBitSet(), "?");
        return insertTextWithForeign(fitted.text.data(), static_cast<int32_t>(fitted.text.size()),
                                     fitted.foreign, markInserted);
    }
    if (foreign.empty()) return insertTextWithForeign(text, length, foreign, markInserted);
    const std::string cp437 = withStandIns({text, static_cast<size_t>(length)}, foreign);
    return replaceMarked(cp437.data(), static_cast<int32_t>(cp437.size()), markInserted);
}

}  // namespace pelto
