#pragma once

#include "framework/dialog.hpp"

namespace pelto {

class NumberInputLine;

// "Editor Optionen": the four editor switches and the line length (20 to 200). Its data is two
// 16-bit words, optEditorFlags and optLineLength.
class EditorOptionsDialog : public Dialog {
  public:
    EditorOptionsDialog();

    NumberInputLine* lineLength = nullptr;
};

// Runs the dialog on the options record, which changes only on OK; true then.
bool editEditorOptions();

}  // namespace pelto
