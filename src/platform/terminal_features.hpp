#pragma once

#include <string_view>

namespace pelto {

// The modes the program switches on in a terminal.
struct TerminalFeatures {
    bool mouse = false;           // mouse reporting
    bool bracketedPaste = false;  // pasted text comes between markers
};

// From the terminal's type ($TERM) and its description: whether it has a mouse key (terminfo
// kmous) and a bracketed paste mode (terminfo BE). Terminals of the xterm family have both,
// described or not; the others get neither unless described.
TerminalFeatures featuresOf(std::string_view term, bool describesMouse, bool describesPaste);

}  // namespace pelto
