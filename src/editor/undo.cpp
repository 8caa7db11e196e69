// Undo and redo from the keyboard and the menu: which events open which kind of step, and
// taking steps back and bringing them again in sight.
#include "editor/editor.hpp"
#include "editor/editor_commands.hpp"

namespace pelto {

StepKind Editor::stepKindOf(const Event& event) {
    switch (event.what) {
        case evKeyDown:
            // Keys the editor does not type end a run as any other key does.
            return event.key.charCode() >= 32 || event.key.foreign != 0 ? StepKind::typing
                                                                        : StepKind::command;
        case evCommand:
            if (event.message.command == cmdBackSpace) return StepKind::erasing;
            if (event.message.command == cmdDelChar) return StepKind::deleting;
            return StepKind::command;
        case evMouseDown:
            return StepKind::command;
        default:
            return StepKind::background;
    }
}

void Editor::undoLast() {
    // Ctrl+U reaches the editor even while the command is disabled.
    if (undo()) followCursor(true);
}

void Editor::redoLast() {
    if (redo()) followCursor(true);
}

}  // namespace pelto
