#pragma once

#include <string_view>

namespace pelto {

class Editor;

// Opens the address book over "inet.adr" in the program directory, runs its dialog and writes
// the book back however the dialog ended. Bound to an editor (null for none), the book can take
// an entry from its "From:" line and insert a "To: " line into it.
void runAddressBook(Editor* editor);

// Puts "To: " and the address as a line of its own in front of the text, behind the header
// lines that start it, and centres the cursor behind it.
void insertToLine(Editor& editor, std::string_view address);

}  // namespace pelto
