#pragma once

namespace pelto {

// F8: asks for a word and shows its translations from "uebers.txt" in the program directory.
// Without that file it does nothing visible.
void translateCommand();

}  // namespace pelto
