// One-step undo: the text that the last block or line deletion removed, kept until the next
// change typed at the keyboard.
#include <algorithm>
#include <new>

#include "editor/editor.hpp"
#include "editor/editor_commands.hpp"

namespace pelto {

namespace {

// The span that a deletion command is about to remove, or false for any other event.
bool spanToKeep(const Editor& e, const Event& event, TextPos& pos, int32_t& length) {
    if (event.what != evCommand) return false;
    const TextPos cursor = e.cursor;
    switch (event.message.command) {
        case cmdClear:
            pos = e.markStart;
            length = e.markEnd - e.markStart;
            return length > 0;
        case cmdDelWord:
            pos = cursor;
            length = e.wordAfter(cursor) - cursor;
            return true;
        case cmdDelStart:
            pos = e.startOfLine(cursor);
            length = cursor - pos;
            return true;
        case cmdDelEnd:
            pos = cursor;
            length = e.endOfLine(cursor) - cursor;
            return true;
        case cmdDelLine:
            pos = e.startOfLine(cursor);
            length = e.lineAfter(cursor) - pos;
            return true;
        default:
            return false;
    }
}

// Text changes that cannot be undone and make a kept text meaningless.
bool forgetsUndo(const Event& event) {
    if (event.what == evPaste) return true;
    if (event.what == evKeyDown) return event.key.charCode() >= 32 || event.key.foreign != 0;
    if (event.what != evCommand) return false;
    switch (event.message.command) {
        case cmdCut:
        case cmdCopy:
        case cmdPaste:
        case cmdNewLine:
        case cmdBackSpace:
        case cmdDelChar:
            return true;
        default:
            return false;
    }
}

}  // namespace

void Editor::noteUndo(const Event& event) {
    TextPos pos = 0;
    int32_t length = 0;
    if (spanToKeep(*this, event, pos, length)) {
        clearUndo();
        undoPos = pos;
        undoLen = length;
        keepUndoText();
    } else if (forgetsUndo(event)) {
        clearUndo();
    }
}

void Editor::clearUndo() {
    undoAvailable = false;
    undoText.reset();
    undoForeign.clear();
    undoPos = 0;
    undoLen = 0;
    // An editor in the background must not switch the front editor's commands off.
    if (getState(sfActive)) refreshCommands();
}

void Editor::keepUndoText() {
    undoLen = std::min(undoLen, maxUndoLength);
    if (undoLen > 0) {
        undoText = allocUndoText(undoLen);
        if (!undoText) {
            // The deletion goes ahead; it just cannot be taken back.
            undoPos = 0;
            undoLen = 0;
            return;
        }
        copyOut(undoText.get(), undoPos, undoPos + undoLen - 1);
        undoForeign = foreignIn(undoPos, undoPos + undoLen);
    }
    undoAvailable = true;
    if (getState(sfActive)) refreshCommands();
}

void Editor::undoLast() {
    // Ctrl+U reaches the editor even while the command is disabled.
    if (!undoAvailable) return;
    moveCursor(undoPos, 0);
    followCursor(true);
    insertTextWithForeign(undoText.get(), undoLen, undoForeign, false);
    clearUndo();
}

std::unique_ptr<char[]> Editor::allocUndoText(int32_t length) {
    return std::unique_ptr<char[]>(new (std::nothrow) char[length]);
}

}  // namespace pelto
