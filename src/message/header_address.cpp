/*
 * Puts an address at the first place that fits: an existing field of the header block, a new line
 * at the block's end, a new line behind the marked header lines, or the cursor. The places are
 * looked up before the first edit, since an edit shifts the positions behind it. Screen updates
 * stay locked until the cursor has been followed.
 */
#include "message/header_address.hpp"

#include <algorithm>
#include <string>

#include "editor/editor.hpp"
#include "message/display_name.hpp"
#include "message/header_block.hpp"

namespace pelto {

namespace {

constexpr size_t maxLineLength = 255;

bool isBlankOrLineEnd(uint8_t c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Adds the address behind the field's value, whose blanks at its end go.
void addToField(Editor& editor, TextPos fieldStart, size_t nameLength, TextPos fieldEnd,
                std::string_view address) {
    // The 1 is the colon, which must stand right behind the name: "To: a@b" starting at 0 has its
    // value at 3.
    const TextPos valueStart = fieldStart + static_cast<TextPos>(nameLength) + 1;
    TextPos valueEnd = fieldEnd;
    while (valueEnd > valueStart && isBlankOrLineEnd(editor.charAt(valueEnd - 1))) --valueEnd;
    // "To: a@b" gets ", " before the address, "To: a@b," a single blank, as its comma is already
    // there, and a bare "To:" a blank too.
    std::string added;
    if (valueEnd == valueStart)
        added = " ";
    else
        added = editor.charAt(valueEnd - 1) == ',' ? " " : ", ";
    added += address;
    // Marking the blanks at the end lets the replacement remove them in the same step.
    editor.setMarks(valueEnd, fieldEnd, false);
    editor.replaceMarked(added.data(), static_cast<int32_t>(added.size()), false);
}

void insertFieldLine(Editor& editor, TextPos at, std::string_view field, std::string_view address) {
    std::string line = std::string(field) + ": " + std::string(address);
    // The limit covers the whole line, field name and colon included.
    line.resize(std::min(line.size(), maxLineLength));
    editor.moveCursor(at, 0);
    editor.typeText(line.data(), static_cast<int32_t>(line.size()));
    // The break pushes the line that stood at this position down, so the empty line ending a block
    // stays below the new field.
    editor.breakLine();
}

}  // namespace

void insertAddress(Editor& editor, std::string_view field, std::string_view name,
                   std::string_view address) {
    const TextPos blockEnd = headerBlockEnd(editor);
    const TextPos markedEnd = behindMarkedHeaderLines(editor);
    // The value for "not found" is -1 because 0 is a valid result: the field on the text's first
    // line.
    const TextPos fieldStart = blockEnd > 0 ? findHeaderField(editor, blockEnd, field) : -1;
    editor.lockUpdates();
    if (fieldStart >= 0) {
        addToField(editor, fieldStart, field.size(), headerFieldEnd(editor, fieldStart, blockEnd),
                   address);
    } else if (blockEnd > 0) {
        TextPos at = blockEnd;
        // A block that runs to the end of the text may lack the line break after its last line.
        if (editor.startOfLine(at) != at) {
            editor.moveCursor(at, 0);
            editor.insertText("\r\n", 2, false);
            // The cursor stands behind the inserted break, at the start of the new last line.
            at = editor.cursor;
        }
        insertFieldLine(editor, at, field, address);
    } else if (markedEnd > 0) {
        insertFieldLine(editor, markedEnd, field, address);
    } else {
        // Here alone the name goes into the text; the header fields take the bare address.
        const std::string recipient = mailbox(name, address);
        editor.typeText(recipient.data(), static_cast<int32_t>(recipient.size()));
    }
    editor.followCursor(true);
    editor.unlockUpdates();
}

}  // namespace pelto
