#pragma once

#include <cstdint>
#include <memory>

#include "framework/command_set.hpp"
#include "platform/geometry.hpp"

namespace pelto {

class MenuBar;
class StatusLine;

// The German menu bar on the given row bounds.
std::unique_ptr<MenuBar> makeMenuBar(const Rect& bounds);
// The two key sets of the bottom row: the program's and the help window's.
std::unique_ptr<StatusLine> makeStatusLine(const Rect& bounds);
// The commands that need an edit window: disabled until an editor has the focus.
CommandSet editorBoundCommands();

}  // namespace pelto
