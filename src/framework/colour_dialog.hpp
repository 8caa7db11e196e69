#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/colour_lists.hpp"
#include "framework/dialog.hpp"
#include "platform/terminal.hpp"

namespace pelto {

class ColourDisplay;
class ColourSelector;
class Label;
class MonoSelector;

// A button that replaces the whole working palette; the program handles its command.
struct ColourPresetButton {
    std::string_view title;
    uint16_t command;
};

// Where the colour dialog's focus was when it last closed; the program keeps one for its run.
struct ColourFocusMemory {
    int group = 0;
    int item = 0;
};

// The colour dialog: groups of elements, the items of the focused group, colour selectors (or
// the attribute selector of a monochrome screen) and a sample. It edits a copy of the
// application palette: choosing an item shows its entry, choosing a colour changes that entry
// at once. Its data is a palette as a string record (a length byte and up to 255 entries).
// With a memory, the group and item focused when it closes are focused again at the next
// opening that gets the same memory.
class ColourDialog : public Dialog {
  public:
    ColourDialog(std::vector<ColourGroup> groups, ScreenKind screenKind,
                 const ColourPresetButton (&presets)[2], ColourFocusMemory* memory = nullptr);
    ~ColourDialog() override;

    void handleEvent(Event& event) override;
    size_t dataSize() const override { return 256; }
    void getData(void* record) override;
    void setData(const void* record) override;

    // The working palette, entry i at [i - 1].
    const std::string& palette() const { return palette_; }
    // Replaces the working palette (a preset) and shows the focused item's entry of it.
    void setPalette(std::string palette);
    // The entry being edited, 0 when none.
    uint8_t currentIndex() const;

    ColourGroupList* groupList = nullptr;
    ColourItemList* itemList = nullptr;
    ColourSelector* foreground = nullptr;
    ColourSelector* background = nullptr;
    MonoSelector* mono = nullptr;
    ColourDisplay* display = nullptr;

  private:
    void groupFocused();
    void itemFocused();
    // Stores attribute in the current entry and shows it.
    void setCurrent(uint8_t attribute);

    std::vector<ColourGroup> groups_;
    std::string palette_;
    ColourFocusMemory* memory_;  // observed; may be null
};

}  // namespace pelto
