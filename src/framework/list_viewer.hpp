#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/view.hpp"

namespace pelto {

class DrawBuffer;
class ScrollBar;

// A one-column list of range items, one row each, with an optional vertical scroll bar that
// follows the focused item. Cursor keys and clicks move the focus; Space, Enter or a double click
// select the focused item.
class ListViewer : public View {
  public:
    ListViewer(const Rect& bounds, ScrollBar* vScrollBar);

    void draw() override;
    void handleEvent(Event& event) override;
    void setState(uint16_t flag, bool enable) override;
    void changeBounds(const Rect& bounds) override;
    Palette getPalette() const override;

    // The text of an item, at most maxLen characters.
    virtual std::string getText(int item, int maxLen) const;
    // Puts an item into its row from x on, in at most width cells; the row has its colour.
    virtual void drawItem(DrawBuffer& b, int item, int x, int width) const;
    virtual bool isSelected(int item) const { return item == focused; }
    // Selects an item; the base tells the owner (cmdListItemSelected). True when someone acted
    // on it: Enter is left to the dialog's default button otherwise.
    virtual bool selectItem(int item);

    // Focuses item (kept within the list) and scrolls it into view.
    void focusItem(int item);
    void setRange(int count);

    int range = 0;
    int focused = 0;
    int topItem = 0;
    ScrollBar* vScrollBar;  // observed; null without a bar

  private:
    bool handleKey(Event& event);
    void trackMouse(Event& event);
    void updateScrollBar();
};

// The data record of a list box: the list shown and the focused item.
struct ListBoxRecord {
    const std::vector<std::string>* items = nullptr;
    uint16_t focused = 0;
};

// A list viewer over a list of CP437 strings that the caller owns.
class ListBox : public ListViewer {
  public:
    ListBox(const Rect& bounds, ScrollBar* vScrollBar);

    std::string getText(int item, int maxLen) const override;
    // Shows another list (null for none) and focuses its first item.
    void newList(const std::vector<std::string>* items);
    const std::vector<std::string>* list() const { return items_; }

    size_t dataSize() const override { return sizeof(ListBoxRecord); }
    void getData(void* record) override;
    void setData(const void* record) override;

  private:
    const std::vector<std::string>* items_ = nullptr;
};

}  // namespace pelto
