#pragma once

#include <cstdint>

namespace pelto {

class Editor;

// What the print dialog asks: the port (0 LPT1, 1 LPT2) and the range (0 the marked text,
// 1 the whole document).
struct PrintRequest {
    uint16_t port = 0;
    uint16_t range = 1;
};

// Sends the range to the port, framed by a line break before and after, the bytes unchanged.
// A printer that does not take the first byte is asked about until it does or the user gives
// up; a failure after that is reported.
void printText(const Editor& editor, const PrintRequest& request);

// "Drucken": runs the print dialog, then prints.
void printCommand(const Editor& editor);

}  // namespace pelto
