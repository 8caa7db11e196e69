#pragma once

#include <cstddef>
#include <string>

namespace pelto {

// The longest word the word dialogs take.
inline constexpr size_t maxDialogWord = 36;

enum class WordDialog { learn, remove };

// Runs the dialog for learning or removing a word with `word` in its input line; false on
// Cancel, else word holds the input.
bool runWordDialog(WordDialog kind, std::string& word);

}  // namespace pelto
