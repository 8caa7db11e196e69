#pragma once

#include "editor/text_buffer.hpp"
#include "platform/message_form.hpp"

namespace pelto {

// Converts the Windows umlauts in from .. to-1, text read from a file of the given form, when
// the option asks for it and the file is no UTF-8 one. A part that looks like a drawing is
// converted only when the user agrees (false when not). The bytes change in place: this is no
// step of its own, and it leaves `modified` alone.
bool convertWindowsText(TextBuffer& text, TextPos from, TextPos to, const MessageForm& source);

}  // namespace pelto
