#pragma once

#include "editor/text_buffer.hpp"

namespace pelto {

class Dictionary;
class Editor;

// Looks for the first word behind the one at the cursor that the dictionary does not know and
// selects it, cursor at its start, in view; tells "Textende erreicht." when there is none.
// Quote lines are left out as the spelling options say, and the words before checkedFrom.
void spellCheck(Editor& editor, const Dictionary& dictionary, TextPos checkedFrom = 0);

}  // namespace pelto
