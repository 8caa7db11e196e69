#pragma once

#include <string>
#include <vector>

#include "framework/colour_dialog.hpp"

namespace pelto {

class Application;

// The elements whose colours the user may change, in five groups.
std::vector<ColourGroup> colourGroups();

// The framework's colour dialog with the program's groups and its "TerMail" and "XPoint"
// buttons, which load the preset of the screen kind into the working palette.
class PaletteDialog : public ColourDialog {
  public:
    PaletteDialog(ScreenKind screenKind, ColourFocusMemory* memory);
    void handleEvent(Event& event) override;

  private:
    ScreenKind screenKind_;
};

// Runs the colour dialog on a copy of palette and takes the copy over on OK; true then.
bool editPalette(Application& app, std::string& palette, ColourFocusMemory& memory);

}  // namespace pelto
