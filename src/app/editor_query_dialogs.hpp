#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pelto {

// The program's German editor query function: the messages, the "Speichern unter" dialog of the
// file editor, and the find and replace dialogs with the replacement question.
uint16_t germanEditorQuery(uint16_t code, void* info);
void installEditorQuery();

}  // namespace pelto
