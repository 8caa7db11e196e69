#pragma once

namespace pelto {

class Dictionary;
class Editor;

// Looks for the first word behind the one at the cursor that the dictionary does not know and
// selects it, cursor at its start, in view; tells "Textende erreicht." when there is none.
// Quote lines are left out as the spelling options say.
void spellCheck(Editor& editor, const Dictionary& dictionary);

}  // namespace pelto
