/*
 * Builds the entries of a menu tree and decides whether an entry can be chosen.
 */
#include "framework/menu.hpp"

#include "framework/view.hpp"

namespace pelto {

bool MenuItem::enabled() const {
    if (isSeparator() || disabled) return false;
    // A submenu title built here keeps command 0, so it counts as enabled without asking the
    // command set.
    return subMenu != nullptr || View::commandEnabled(command);
}

MenuItem MenuItem::item(std::string_view name, uint16_t command, uint16_t keyCode, uint16_t helpCtx,
                        std::string_view keyText) {
    MenuItem m;
    m.name = name;
    m.command = command;
    m.keyCode = keyCode;
    m.helpCtx = helpCtx;
    m.keyText = keyText;
    return m;
}

MenuItem MenuItem::submenu(std::string_view name, uint16_t helpCtx, Menu menu) {
    MenuItem m;
    m.name = name;
    m.helpCtx = helpCtx;
    // The submenu moves to the heap, so its address stays the same when the entry itself is moved.
    m.subMenu = std::make_unique<Menu>(std::move(menu));
    return m;
}

MenuItem MenuItem::separator() {
    return MenuItem{};
}

}  // namespace pelto
