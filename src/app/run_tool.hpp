#pragma once

namespace pelto {

class EditorApp;

// Runs tool index (0 to 5) of the application's table through the shell, on the program's
// terminal. A "$EDITOR" in its arguments stands for the file of the front edit window, which
// is saved before and read again after; when that save fails or is cancelled the tool does not
// start. A tool without a path does nothing.
void runTool(EditorApp& app, int index);

}  // namespace pelto
