#include "editor/message_form_label.hpp"

#include <string>

#include "editor/file_editor.hpp"

namespace pelto {

namespace {
constexpr uint8_t doubleLine = 205;
}  // namespace

MessageFormLabel::MessageFormLabel(const Rect& bounds) : View(bounds) {
    growMode = gfGrowLoY | gfGrowHiY;
}

Palette MessageFormLabel::getPalette() const {
    return "\x02";
}

void MessageFormLabel::draw() {
    const uint8_t attr = getColor(1);
    DrawBuffer b(size.x);
    b.moveChar(0, doubleLine, attr, size.x);
    if (editor != nullptr) {
        const std::string text = std::string(editor->form.utf8 ? " UTF-8 " : " CP437 ") +
                                 (editor->form.lfLineEnds ? "LF " : "CRLF ");
        b.moveStr(0, std::string_view(text).substr(0, static_cast<size_t>(size.x)), attr);
    }
    writeLine(0, 0, size.x, 1, b);
}

}  // namespace pelto
