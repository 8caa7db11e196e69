// Draws a few coloured CP437 cells and echoes what the terminal reports, until Alt+X.
// F2 runs a child program on the same terminal.
#include <cstdio>
#include <string>

#include "platform/child_process.hpp"
#include "platform/keys.hpp"
#include "platform/ncurses_terminal.hpp"

namespace {

// Each byte becomes one cell, so the text must be in CP437: a character of two UTF-8 bytes would
// fill two cells. Nothing here stops at the right edge; writeLine cuts its text to the width
// beforehand.
void writeText(pelto::Terminal& terminal, int x, int y, std::string_view text, uint8_t attr) {
    for (char c : text) {
        pelto::Cell cell{static_cast<uint8_t>(c), attr};
        terminal.writeCells(x++, y, &cell, 1);
    }
}

void writeLine(pelto::Terminal& terminal, int y, const std::string& text) {
    std::string padded = text;
    // Spaces up to the full width wipe what a longer earlier report left on the row; a text wider
    // than the terminal is cut by the same call.
    padded.resize(static_cast<size_t>(terminal.size().x), ' ');
    writeText(terminal, 0, y, padded, 0x07);
}

std::string describe(const pelto::TerminalEvent& e) {
    char line[80];
    // Indexed by the numeric value of the kind, so the words must keep the order of the
    // enumeration. A new kind that falls to the default case needs an entry here, or the index
    // runs past the end.
    const char* mouseKinds[] = {"", "", "down", "up", "move"};
    switch (e.kind) {
        case pelto::TerminalEvent::Kind::key:
            std::snprintf(line, sizeof line, "Key %04X shift %02X", e.keyCode, e.shiftState);
            break;
        case pelto::TerminalEvent::Kind::resize:
            std::snprintf(line, sizeof line, "Size %dx%d", e.where.x, e.where.y);
            break;
        default:
            std::snprintf(line, sizeof line, "Mouse %s %d %d buttons %02X",
                          mouseKinds[static_cast<int>(e.kind)], e.where.x, e.where.y, e.buttons);
    }
    return line;
}

void drawPicture(pelto::Terminal& terminal) {
    writeText(terminal, 0, 0, "\xC9\xCD\xCD\xBB", 0x1E);
    writeText(terminal, 5, 0, " Demo ", 0x4F);
    writeText(terminal, 12, 0, "\x01\x09", 0x0A);
    writeText(terminal, 0, 1, "\x84\x94\x81\xE1", 0x07);
}

}  // namespace

int main() {
    auto terminal = pelto::NcursesTerminal::open();
    if (!terminal) {
        std::fputs("No terminal.\n", stderr);
        return 2;
    }
    drawPicture(*terminal);
    terminal->setCursor({0, 5}, pelto::CursorShape::underline);
    terminal->flush();
    pelto::TerminalEvent e;
    while (true) {
        if (!terminal->readEvent(e, -1)) continue;
        if (e.kind == pelto::TerminalEvent::Kind::key && e.keyCode == pelto::kb::altX) break;
        // The picture comes back first; the new size is then reported on row 3 like other events.
        if (e.kind == pelto::TerminalEvent::Kind::resize) drawPicture(*terminal);
        std::string line = describe(e);
        // The number from runCommand replaces the key report, which is written only after the call
        // returns.
        if (e.kind == pelto::TerminalEvent::Kind::key && e.keyCode == pelto::kb::f2)
            line = "Child " + std::to_string(pelto::runCommand(
                                  *terminal, "printf 'Child output'; sleep 0.5; exit 4"));
        writeLine(*terminal, 3, line);
        terminal->flush();
    }
    return 0;
}
