#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/list_viewer.hpp"

namespace pelto {

// Broadcasts of the colour lists to their dialog when their focus moves; the info pointer is
// the list.
constexpr uint16_t cmdNewColourGroup = 74;
constexpr uint16_t cmdNewColourItem = 75;

// One element whose colour can be chosen: its name (CP437) and its application palette entry.
struct ColourItem {
    std::string name;
    uint8_t index = 0;
};

struct ColourGroup {
    std::string name;
    std::vector<ColourItem> items;
    int focusedItem = 0;  // the item last focused in this group
};

// A list that tells its owner when its focus moves, whether by key, mouse or scroll bar.
class ColourList : public ListViewer {
  public:
    ColourList(const Rect& bounds, ScrollBar* vScrollBar, uint16_t focusCommand);
    void handleEvent(Event& event) override;

  private:
    uint16_t focusCommand_;
};

// The names of the colour groups.
class ColourGroupList : public ColourList {
  public:
    ColourGroupList(const Rect& bounds, ScrollBar* vScrollBar, std::vector<ColourGroup>* groups);
    std::string getText(int item, int maxLen) const override;

    std::vector<ColourGroup>* groups;  // observed; owned by the dialog
};

// The items of one colour group.
class ColourItemList : public ColourList {
  public:
    ColourItemList(const Rect& bounds, ScrollBar* vScrollBar);
    std::string getText(int item, int maxLen) const override;

    // Shows the items of group (null for none) with its remembered item focused.
    void setGroup(const ColourGroup* group);
    // The focused item, or null.
    const ColourItem* focusedItem() const;

  private:
    const ColourGroup* group_ = nullptr;
};

}  // namespace pelto
