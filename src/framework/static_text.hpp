#pragma once

#include <string>
#include <string_view>

#include "framework/view.hpp"

namespace pelto {

// Fixed text in a dialog. Words wrap inside the bounds; character 13 (with an optional 10 after
// it) breaks the line, and character 3 at the start of a line centres that line, including the
// rows it wraps onto.
class StaticText : public View {
  public:
    StaticText(const Rect& bounds, std::string_view text);

    void draw() override;
    Palette getPalette() const override;
    virtual std::string getText() const { return text; }

    std::string text;  // CP437
};

}  // namespace pelto
