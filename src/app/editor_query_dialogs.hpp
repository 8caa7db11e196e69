#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pelto {

// The program's German editor query function: the messages and the "Speichern unter" dialog of
// the file editor. The find and replace codes answer Cancel until their dialogs exist.
uint16_t germanEditorQuery(uint16_t code, void* info);
void installEditorQuery();

}  // namespace pelto
