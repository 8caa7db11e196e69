/*
 * Builds a centred dialog around one static text, with all its window flags cleared.
 */
#include "app/wait_box.hpp"

#include <memory>

#include "framework/static_text.hpp"

namespace pelto {

WaitBox::WaitBox(std::string_view text) : Dialog(Rect(0, 0, 30, 5), "") {
    options |= ofCentered;
    flags = 0;
    insert(std::make_unique<StaticText>(Rect(1, 2, 29, 3), text));
}

}  // namespace pelto
