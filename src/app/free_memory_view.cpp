/*
 * Shows the free memory as a short figure. An update compares the new amount with lastFree and
 * redraws only on a change; draw itself never measures and shows the stored value.
 */
#include "app/free_memory_view.hpp"

#include "platform/system_info.hpp"

namespace pelto {

namespace {

std::string rightAligned(const std::string& text, int width) {
    auto w = static_cast<size_t>(width > 0 ? width : 0);
    return text.size() >= w ? text : std::string(w - text.size(), ' ') + text;
}

}  // namespace

std::string freeMemoryText(uint64_t bytes, int width) {
    // Width 9 leaves 6 columns: 650000 bytes give 634 KB, while 2 GiB would take 7 digits in KB
    // and so become 2048 MB. The field can be negative in a narrow view, hence the signed
    // comparison.
    int field = width - 3;
    std::string kb = std::to_string(bytes / 1024);
    if (static_cast<int>(kb.size()) <= field) return rightAligned(kb, field) + " KB";
    return rightAligned(std::to_string(bytes / (1024 * 1024)), field) + " MB";
}

FreeMemoryView::FreeMemoryView(const Rect& bounds) : View(bounds), lastFree(freeMemoryBytes()) {}

void FreeMemoryView::draw() {
    uint8_t attr = getColor(2);
    if (lastFree < lowMemoryBytes) attr |= 0x80;
    DrawBuffer b;
    b.moveChar(0, ' ', attr, size.x);
    b.moveStr(0, freeMemoryText(lastFree, size.x), attr);
    writeLine(0, 0, size.x, size.y, b);
}

void FreeMemoryView::update() {
    update(freeMemoryBytes());
}

void FreeMemoryView::update(uint64_t freeBytes) {
    if (freeBytes == lastFree) return;
    lastFree = freeBytes;
    drawView();
}

}  // namespace pelto
