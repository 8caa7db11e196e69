#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/view.hpp"

namespace pelto {

// A group of choices with a 16-bit word as dialog data. The items fill the rows top to bottom
// and go on in further columns when there are more items than rows. Single items can be
// disabled: they are greyed and skipped. Arrows move, Space presses the focused item, and an
// item's hot letter focuses and presses it.
class Cluster : public View {
  public:
    Cluster(const Rect& bounds, std::vector<std::string> items);

    void handleEvent(Event& event) override;
    void setState(uint16_t flag, bool enable) override;
    Palette getPalette() const override;

    size_t dataSize() const override { return sizeof(uint16_t); }
    void getData(void* record) override;
    void setData(const void* record) override;

    // Enables or disables the items whose bits are set in mask (bit i is item i).
    void setButtonState(uint32_t mask, bool enable);
    bool buttonState(int item) const;

    virtual bool mark(int item) const = 0;
    virtual void press(int item) = 0;
    // The focus moved to item (by key or mouse).
    virtual void movedTo(int /*item*/) {}

    std::vector<std::string> strings;  // CP437, hot letters between "~"
    uint16_t value = 0;
    int sel = 0;  // the focused item

  protected:
    // Draws every item as icon (5 cells, the mark in the middle) and text.
    void drawMultiBox(std::string_view icon, uint8_t markChar);

  private:
    int itemCount() const { return static_cast<int>(strings.size()); }
    int rows() const { return std::max(size.y, 1); }
    int columnWidth(int column) const;
    int columnX(int item) const;
    int itemAt(Point local) const;
    // The first enabled item from item on, stepping by step; -1 when none.
    int enabledFrom(int item, int step, bool wrap) const;
    void moveTo(int item);
    bool handleKey(Event& event);

    uint32_t enableMask_ = 0xFFFFFFFF;
};

// Check boxes: bit i of the value is item i.
class CheckBoxes : public Cluster {
  public:
    using Cluster::Cluster;
    void draw() override;
    bool mark(int item) const override;
    void press(int item) override;
};

// Radio buttons: the value is the index of the chosen item, which moving the focus chooses.
class RadioButtons : public Cluster {
  public:
    using Cluster::Cluster;
    void draw() override;
    bool mark(int item) const override;
    void press(int item) override;
    void movedTo(int item) override;
    void setData(const void* record) override;
};

}  // namespace pelto
