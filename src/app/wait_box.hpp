#pragma once

#include <string_view>

#include "framework/dialog.hpp"

namespace pelto {

// A one-line note shown while a long operation runs: 30 by 5, centred on the desktop, gray,
// without title and frame icons, so it can be neither moved nor closed. The caller inserts it
// with insertWindow and destroys it when the work is done.
class WaitBox : public Dialog {
  public:
    explicit WaitBox(std::string_view text);
};

}  // namespace pelto
