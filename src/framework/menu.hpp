#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pelto {

struct Menu;

// One entry of a menu: a command item, a submenu, or (with an empty name) a separator line.
// Names are CP437 and mark their hot letter with a "~" pair ("Ö~f~fnen...").
struct MenuItem {
    std::string name;
    uint16_t command = 0;
    uint16_t keyCode = 0;  // the hot key that produces the command anywhere, or 0
    uint16_t helpCtx = 0;
    std::string keyText;  // shown at the right ("F3", "Alt+X")
    std::unique_ptr<Menu> subMenu;
    // Greyed whatever the command set says: for commands above 255, which cannot be disabled.
    bool disabled = false;

    bool isSeparator() const { return name.empty(); }
    // Separators never are; a command item while it is not disabled and its command is in the
    // command set.
    bool enabled() const;

    static MenuItem item(std::string_view name, uint16_t command, uint16_t keyCode,
                         uint16_t helpCtx, std::string_view keyText = {});
    static MenuItem submenu(std::string_view name, uint16_t helpCtx, Menu menu);
    static MenuItem separator();
};

struct Menu {
    std::vector<MenuItem> items;
    int defaultIndex = 0;  // the item highlighted when the menu opens

    // A menu of the given items in order (items cannot be copied out of an initializer list).
    template <class... Items>
    static Menu of(Items&&... entries) {
        Menu m;
        m.items.reserve(sizeof...(entries));
        (m.items.push_back(std::forward<Items>(entries)), ...);
        return m;
    }
};

}  // namespace pelto
