#pragma once

#include "framework/frame_line_view.hpp"

namespace pelto {

class FileEditor;

// The row on an edit window's frame that shows how its file is written, such as "UTF-8 LF",
// "CP437 CRLF" or "ISO-8859-15 LF", so that the user sees it without opening a menu.
class MessageFormLabel : public FrameLineView {
  public:
    // The cells the longest form takes, its blanks included.
    static constexpr int width = 18;  // " ISO-8859-15 CRLF "

    explicit MessageFormLabel(const Rect& bounds);

    void draw() override;

    const FileEditor* editor = nullptr;
};

}  // namespace pelto
