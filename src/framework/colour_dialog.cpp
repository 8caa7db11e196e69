/*
 * Builds the colour dialog and keeps a working palette in step with its lists, selectors and
 * sample. Broadcasts drive it: a new group refills the item list, a new item loads its palette
 * entry into the selectors, and a selector change writes the entry back through setCurrent(). The
 * palette enters by setData() or setPalette() and leaves by getData(). Group and item focus are
 * restored in the constructor and saved in the destructor.
 */
#include "framework/colour_dialog.hpp"

#include <algorithm>
#include <cstring>
#include <memory>

#include "framework/button.hpp"
#include "framework/colour_selectors.hpp"
#include "framework/label.hpp"
#include "framework/scroll_bar.hpp"

namespace pelto {

namespace {
constexpr uint16_t colourHelpCtx = 42;
}  // namespace

ColourDialog::ColourDialog(std::vector<ColourGroup> groups, ScreenKind screenKind,
                           const ColourPresetButton (&presets)[2], ColourFocusMemory* memory)
    : Dialog(Rect(0, 0, 61, 18), "Farben"), groups_(std::move(groups)), memory_(memory) {
    options |= ofCentered;
    helpCtx = colourHelpCtx;
    bool monochrome = screenKind == ScreenKind::monochrome;

    // The bar is made first because the list takes a pointer to it. Ownership passes on at
    // insert(), and the pointer stays valid.
    auto groupBar = std::make_unique<ScrollBar>(Rect(18, 3, 19, 14));
    groupList =
        add(std::make_unique<ColourGroupList>(Rect(3, 3, 18, 14), groupBar.get(), &groups_));
    insert(std::move(groupBar));
    add(std::make_unique<Label>(Rect(2, 2, 9, 3), "~G~ruppe", groupList));

    auto itemBar = std::make_unique<ScrollBar>(Rect(41, 3, 42, 14));
    itemList = add(std::make_unique<ColourItemList>(Rect(21, 3, 41, 14), itemBar.get()));
    insert(std::move(itemBar));
    add(std::make_unique<Label>(Rect(20, 2, 28, 3), "~E~lement", itemList));

    foreground =
        add(std::make_unique<ColourSelector>(Rect(45, 3, 57, 7), ColourSelector::Kind::foreground));
    auto* fgLabel = add(std::make_unique<Label>(Rect(45, 2, 57, 3), "~V~ordergrund", foreground));
    background = add(
        std::make_unique<ColourSelector>(Rect(45, 9, 57, 11), ColourSelector::Kind::background));
    auto* bgLabel = add(std::make_unique<Label>(Rect(45, 8, 57, 9), "~H~intergrund", background));
    display = add(std::make_unique<ColourDisplay>(Rect(44, 12, 58, 14)));

    mono = add(std::make_unique<MonoSelector>(Rect(44, 3, 59, 8)));
    auto* monoLabel = add(std::make_unique<Label>(Rect(43, 2, 49, 3), "~F~arbe", mono));
    // Both sets of selectors are always created and the unused one is hidden, so itemFocused() can
    // update them all without null checks.
    for (View* v : {static_cast<View*>(foreground), static_cast<View*>(fgLabel),
                    static_cast<View*>(background), static_cast<View*>(bgLabel)})
        if (monochrome) v->hide();
    if (!monochrome) {
        mono->hide();
        monoLabel->hide();
    }

    add(std::make_unique<Button>(Rect(11, 15, 22, 17), presets[0].title, presets[0].command,
                                 bfNormal));
    add(std::make_unique<Button>(Rect(24, 15, 34, 17), presets[1].title, presets[1].command,
                                 bfNormal));
    add(std::make_unique<Button>(Rect(36, 15, 46, 17), "O~K~", cmdOK, bfDefault));
    add(std::make_unique<Button>(Rect(48, 15, 58, 17), "Abbruch", cmdCancel, bfNormal));

    groupList->select();
    if (!groups_.empty()) {
        ColourFocusMemory start = memory_ ? *memory_ : ColourFocusMemory{};
        // The memory may come from a longer list: group 7 of 3 groups becomes 2.
        int g = std::clamp(start.group, 0, static_cast<int>(groups_.size()) - 1);
        auto& group = groups_[static_cast<size_t>(g)];
        // The inner max keeps the upper bound at 0 for a group without items. The item is stored
        // before groupFocused() hands the group to the item list.
        group.focusedItem = std::clamp(start.item, 0, std::max<int>(group.items.size(), 1) - 1);
        groupList->focusItem(g);
        groupFocused();
    }
}

ColourDialog::~ColourDialog() {
    // Runs before the base class destructors, while the lists can still be read. The memory must
    // outlive the dialog.
    if (memory_) *memory_ = {groupList->focused, itemList->focused};
}

uint8_t ColourDialog::currentIndex() const {
    const ColourItem* item = itemList->focusedItem();
    return item ? item->index : 0;
}

void ColourDialog::groupFocused() {
    int g = groupList->focused;
    if (g < 0 || g >= static_cast<int>(groups_.size())) return;
    itemList->setGroup(&groups_[static_cast<size_t>(g)]);
    itemFocused();
}

void ColourDialog::itemFocused() {
    int g = groupList->focused;
    // Each group remembers its own item, so coming back to a group finds it again.
    if (g >= 0 && g < static_cast<int>(groups_.size()))
        groups_[static_cast<size_t>(g)].focusedItem = itemList->focused;
    uint8_t index = currentIndex();
    // Index 0 means no item, and a palette too short for the entry leaves the selectors as they
    // are.
    if (index == 0 || index > palette_.size()) return;
    auto attribute = static_cast<uint8_t>(palette_[index - 1]);
    // The low four bits are the foreground and the next three the background: 0x1E gives 14 and 1.
    // Bit 7 is not passed to the background selector.
    foreground->setColour(attribute & 0x0F);
    background->setColour((attribute >> 4) & 0x07);
    mono->setAttribute(attribute);
    display->setAttribute(attribute);
}

// Updates only the sample, since the selector that caused the change already shows the new colour.
void ColourDialog::setCurrent(uint8_t attribute) {
    uint8_t index = currentIndex();
    if (index == 0 || index > palette_.size()) return;
    palette_[index - 1] = static_cast<char>(attribute);
    display->setAttribute(attribute);
}

void ColourDialog::setPalette(std::string palette) {
    palette_ = std::move(palette);
    itemFocused();
}

void ColourDialog::handleEvent(Event& event) {
    Dialog::handleEvent(event);
    if (event.what != evBroadcast) return;
    switch (event.message.command) {
        case cmdNewColourGroup:
            groupFocused();
            break;
        case cmdNewColourItem:
            itemFocused();
            break;
        case cmdColourForegroundChanged:
            // The sample supplies the half that stays: 0x1E with foreground 4 becomes 0x14.
            setCurrent(static_cast<uint8_t>((display->attribute() & 0xF0) | foreground->colour()));
            break;
        case cmdColourBackgroundChanged:
            // The whole upper half is replaced, bit 7 included: 0x1E with background 2 becomes
            // 0x2E.
            setCurrent(
                static_cast<uint8_t>((display->attribute() & 0x0F) | (background->colour() << 4)));
            break;
        case cmdColourSet:
            setCurrent(mono->attribute());
            break;
        default:
            // Other broadcasts stay uncleared for further views.
            return;
    }
    clearEvent(event);
}

void ColourDialog::getData(void* record) {
    auto* bytes = static_cast<unsigned char*>(record);
    // Clearing the whole record first leaves zeros after the last entry. The length is capped at
    // 255 to fit its byte.
    std::memset(bytes, 0, dataSize());
    size_t n = std::min<size_t>(palette_.size(), 255);
    bytes[0] = static_cast<unsigned char>(n);
    std::memcpy(bytes + 1, palette_.data(), n);
}

void ColourDialog::setData(const void* record) {
    const auto* bytes = static_cast<const unsigned char*>(record);
    // The length byte sets the size, so entries of value zero do not cut the palette short.
    setPalette(std::string(reinterpret_cast<const char*>(bytes + 1), bytes[0]));
}

}  // namespace pelto
