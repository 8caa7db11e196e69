#pragma once

#include <cstdint>
#include <memory>

#include "framework/command_set.hpp"
#include "platform/geometry.hpp"

namespace pelto {

class MenuBar;
class StatusLine;

// The German menu bar on the given row bounds; items whose work is not there yet are greyed.
std::unique_ptr<MenuBar> makeMenuBar(const Rect& bounds);
// The two key sets of the bottom row: the program's and the help window's.
std::unique_ptr<StatusLine> makeStatusLine(const Rect& bounds);
// Commands offered in the menus and keys whose work is not built yet: greyed in the menus,
// ignored by the command handler. Later work takes its commands out of this one list.
bool notBuiltYet(uint16_t command);
// The commands that need an edit window: disabled until an editor has the focus.
CommandSet editorBoundCommands();

}  // namespace pelto
