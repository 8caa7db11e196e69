/*
 * Lists the names of colour groups and of one group's items, and broadcasts to the owner when the
 * user moves the focus. The item list shows whatever group setGroup last received. Both lists read
 * the names through pointers to data they do not own, so that data must outlive them.
 */
#include "framework/colour_lists.hpp"

#include <algorithm>

#include "framework/group.hpp"

namespace pelto {

namespace {
// A negative maxLen counts as 0, since a cast of -1 to size_t would let the whole text through.
std::string cut(const std::string& text, int maxLen) {
    return text.substr(0, static_cast<size_t>(std::max(maxLen, 0)));
}
}  // namespace

ColourList::ColourList(const Rect& bounds, ScrollBar* aScrollBar, uint16_t focusCommand)
    : ListViewer(bounds, aScrollBar), focusCommand_(focusCommand) {}

void ColourList::handleEvent(Event& event) {
    // Comparing the focus around the base call catches a move whatever event caused it.
    int before = focused;
    ListViewer::handleEvent(event);
    if (focused != before) message(owner, evBroadcast, focusCommand_, this);
}

ColourGroupList::ColourGroupList(const Rect& bounds, ScrollBar* aScrollBar,
                                 std::vector<ColourGroup>* aGroups)
    : ColourList(bounds, aScrollBar, cmdNewColourGroup), groups(aGroups) {
    setRange(groups ? static_cast<int>(groups->size()) : 0);
}

std::string ColourGroupList::getText(int item, int maxLen) const {
    if (groups == nullptr || item < 0 || item >= static_cast<int>(groups->size())) return {};
    return cut((*groups)[static_cast<size_t>(item)].name, maxLen);
}

ColourItemList::ColourItemList(const Rect& bounds, ScrollBar* aScrollBar)
    : ColourList(bounds, aScrollBar, cmdNewColourItem) {}

std::string ColourItemList::getText(int item, int maxLen) const {
    if (group_ == nullptr || item < 0 || item >= static_cast<int>(group_->items.size())) return {};
    return cut(group_->items[static_cast<size_t>(item)].name, maxLen);
}

// The owner hears nothing of this change, as the broadcast is sent from handleEvent alone. The
// remembered item is only read here, never updated.
void ColourItemList::setGroup(const ColourGroup* group) {
    group_ = group;
    focused = 0;
    topItem = 0;
    setRange(group_ ? static_cast<int>(group_->items.size()) : 0);
    if (group_) focusItem(group_->focusedItem);
}

const ColourItem* ColourItemList::focusedItem() const {
    if (group_ == nullptr || focused < 0 || focused >= static_cast<int>(group_->items.size()))
        return nullptr;
    return &group_->items[static_cast<size_t>(focused)];
}

}  // namespace pelto
