#pragma once

namespace pelto {

class Editor;

// Opens the address book over "inet.adr" in the program directory, runs its dialog and writes
// the book back however the dialog ended. Bound to an editor (null for none), the book can take
// an entry from its "From:" line and put an address into its "To:" or "Cc:" field.
void runAddressBook(Editor* editor);

}  // namespace pelto
