// The clipboard is an editor like any other; its selection is what it holds.
#include "editor/editor.hpp"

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
    return replaceMarkedFrom(source, isClipboard());
}

}  // namespace pelto
