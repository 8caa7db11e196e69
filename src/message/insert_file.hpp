#pragma once

#include <string>

#include "platform/message_file.hpp"

namespace pelto {

class Editor;

// The file's lines as they are inserted: each cut at 255 characters and ended by CR LF,
// whatever ended it in the file (CR LF, LF, CR or the end of the file).
MessageText insertedLines(const MessageText& file);

// Inserts the file at the cursor, replacing marked text, and converts Windows umlauts in what
// it inserted when the option says so. Errors are reported; an empty file changes nothing.
void insertFile(Editor& editor, const std::string& path);

// "Datei einfügen": asks for the file, then inserts it.
void insertFileCommand(Editor& editor);

}  // namespace pelto
