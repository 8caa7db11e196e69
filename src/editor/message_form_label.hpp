#pragma once

#include "framework/view.hpp"

namespace pelto {

class FileEditor;

// The row on an edit window's frame that shows how its file is written, such as "UTF-8 LF" or
// "CP437 CRLF", so that the user sees it without opening a menu.
class MessageFormLabel : public View {
  public:
    // The cells the longest form takes, its blanks included.
    static constexpr int width = 12;

    explicit MessageFormLabel(const Rect& bounds);

    void draw() override;
    Palette getPalette() const override;

    const FileEditor* editor = nullptr;
};

}  // namespace pelto
