/*
 * Builds the label's text anew from the editor's current form at each draw, and leaves it empty
 * while no editor is set.
 */
#include "editor/message_form_label.hpp"

#include <string>

#include "editor/file_editor.hpp"

namespace pelto {

MessageFormLabel::MessageFormLabel(const Rect& bounds) : FrameLineView(bounds) {}

void MessageFormLabel::draw() {
    DrawBuffer b = frameLine();
    std::string text;
    if (editor != nullptr)
        text = " " + std::string(editor->form.charsetName()) +
               (editor->form.lfLineEnds ? " LF " : " CRLF ");
    writeFrameLine(b, 0, text);
}

}  // namespace pelto
