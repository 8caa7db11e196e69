#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pelto {

// The program's German editor query function: the messages and the "Speichern unter" dialog of
// the file editor. The find and replace codes answer Cancel until their dialogs exist.
uint16_t germanEditorQuery(uint16_t code, void* info);
void installEditorQuery();

// Runs the standard file dialog starting from name (a wildcard or a file name) and puts the
// chosen full path into name. False, leaving name as it was, when the dialog was cancelled.
bool chooseFile(std::string& name, std::string_view title, uint16_t buttons, uint8_t historyId,
                uint16_t helpCtx, std::string_view wildcard = "*.*");

}  // namespace pelto
