/*
 * Runs a menu bar and its nested boxes as modal views, one execute loop per open level. Each loop
 * turns an event into a Step: stay, open or close a level, hand the event to the level above, or
 * leave with a command. A box leaves its Step in exit_, where the parent's loop picks it up, so a
 * choice or a full close travels up level by level to the bar. The bar then posts the chosen
 * command as an ordinary event. The highlighted item and pulledDown together decide whether a
 * level opens a box next.
 */
#include "framework/menu_view.hpp"

#include <utility>

#include "framework/group.hpp"
#include "platform/cp437.hpp"
#include "platform/keys.hpp"

namespace pelto {

namespace {

// Moves a rectangle the least distance that puts it inside limits (its top-left corner wins
// when it is larger).
Rect keepInside(Rect r, const Rect& limits) {
    // The right and bottom edges go first so that the later left and top moves win. With limits 0
    // to 25, a box from 10 to 30 moves to 5 to 25; with limits 0 to 15 it first moves to -5 to 15,
    // then to 0 to 20.
    if (r.b.x > limits.b.x) r.move(limits.b.x - r.b.x, 0);
    if (r.b.y > limits.b.y) r.move(0, limits.b.y - r.b.y);
    if (r.a.x < limits.a.x) r.move(limits.a.x - r.a.x, 0);
    if (r.a.y < limits.a.y) r.move(0, limits.a.y - r.a.y);
    return r;
}

// Colour indexes of the menu palette.
constexpr uint8_t cNormal = 1;
constexpr uint8_t cDisabled = 2;
constexpr uint8_t cShortcut = 3;
constexpr uint8_t cSelected = 4;
constexpr uint8_t cSelectedDisabled = 5;
constexpr uint8_t cSelectedShortcut = 6;

// Box drawing characters of the single-line frame.
constexpr uint8_t lineH = 0xC4, lineV = 0xB3;
constexpr uint8_t cornerTL = 0xDA, cornerTR = 0xBF, cornerBL = 0xC0, cornerBR = 0xD9;
constexpr uint8_t teeLeft = 0xC3, teeRight = 0xB4;
constexpr uint8_t subMenuMark = 0x10;  // a small triangle pointing right

MenuItem* hotKeyIn(Menu& menu, uint16_t keyCode) {
    // Searches depth first in menu order, so the first enabled item with the key wins. An entry
    // with a submenu is only descended into; its own keyCode is not compared.
    for (MenuItem& item : menu.items) {
        if (item.subMenu) {
            if (MenuItem* found = hotKeyIn(*item.subMenu, keyCode)) return found;
        } else if (item.keyCode == keyCode && item.enabled()) {
            return &item;
        }
    }
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- MenuView

MenuView::MenuView(const Rect& bounds, Menu* aMenu, MenuView* parent)
    : View(bounds), menu(aMenu), parentMenu(parent) {
    eventMask |= evBroadcast;
}

Palette MenuView::getPalette() const {
    return "\x02\x03\x04\x05\x06\x07";
}

uint16_t MenuView::getHelpCtx() {
    // Help follows the highlight, and falls back to the view's own context when nothing is
    // highlighted.
    return highlighted ? highlighted->helpCtx : View::getHelpCtx();
}

void MenuView::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmdCommandSetChanged) drawView();
}

MenuItem* MenuView::findHotKey(uint16_t keyCode) {
    // Items without a hot key store 0, so a search for 0 would find one of them.
    if (keyCode == 0 || menu == nullptr) return nullptr;
    return hotKeyIn(*menu, keyCode);
}

MenuItem* MenuView::findAltShortcut(char letter) {
    // Callers pass on the result of charOfAltCode directly, which is 0 for a key that is no Alt
    // letter.
    if (letter == 0 || menu == nullptr) return nullptr;
    uint8_t wanted = cp437::upperCase(static_cast<uint8_t>(letter));
    for (MenuItem& item : menu->items) {
        char hot = hotKeyOf(item.name);
        if (hot != 0 && cp437::upperCase(static_cast<uint8_t>(hot)) == wanted && item.enabled())
            return &item;
    }
    return nullptr;
}

MenuItem* MenuView::itemAt(Point local) const {
    for (MenuItem& item : menu->items)
        if (!item.isSeparator() && itemRect(item).contains(local)) return &item;
    return nullptr;
}

bool MenuView::mouseInOwner(const Event& event) const {
    for (const MenuView* p = parentMenu; p; p = p->parentMenu) {
        if (p->containsMouse(event)) {
            // Only the nearest menu under the mouse counts. Its highlighted item is the one whose
            // box is open, so pointing at that one is no reason to leave the box.
            MenuItem* item = p->itemAt(p->makeLocal(event.mouse.where));
            return item != nullptr && item != p->highlighted;
        }
    }
    return false;
}

bool MenuView::mouseInMenus(const Event& event) const {
    for (const MenuView* p = this; p; p = p->parentMenu)
        if (p->containsMouse(event)) return true;
    return false;
}

void MenuView::itemColors(const MenuItem& item, uint8_t& text, uint8_t& hot) const {
    bool enabled = item.enabled();
    // Compares addresses, so item must be the element inside the menu and not a copy.
    if (&item == highlighted) {
        text = getColor(enabled ? cSelected : cSelectedDisabled);
        // A disabled item shows its hot letter in the text colour, so it does not stand out.
        hot = enabled ? getColor(cSelectedShortcut) : text;
    } else {
        text = getColor(enabled ? cNormal : cDisabled);
        hot = enabled ? getColor(cShortcut) : text;
    }
}

MenuView* MenuView::topMenu() {
    MenuView* p = this;
    while (p->parentMenu) p = p->parentMenu;
    return p;
}

MenuItem* MenuView::defaultItem() const {
    auto& items = menu->items;
    if (items.empty()) return nullptr;
    int n = static_cast<int>(items.size());
    int start = std::clamp(menu->defaultIndex, 0, n - 1);
    // Searches from the default onwards and wraps: with 4 items and default 2 the order is 2, 3,
    // 0, 1.
    for (int i = 0; i < n; ++i) {
        MenuItem& item = items[static_cast<size_t>((start + i) % n)];
        if (item.enabled()) return &item;
    }
    // Nothing can be chosen; still show (and give help on) the first entry.
    for (MenuItem& item : items)
        if (!item.isSeparator()) return &item;
    return nullptr;
}

void MenuView::highlight(MenuItem* item) {
    if (item == highlighted) return;
    highlighted = item;
    drawView();
}

void MenuView::moveHighlight(int delta) {
    auto& items = menu->items;
    int n = static_cast<int>(items.size());
    if (n == 0) return;
    // With no highlight the search starts just outside the list, so the first step lands on the
    // first or the last item. The subtraction requires highlighted to point into this menu's
    // items.
    int at = highlighted ? static_cast<int>(highlighted - items.data()) : (delta > 0 ? -1 : n);
    for (int i = 0; i < n; ++i) {
        // The second modulo keeps the index positive: from 0 with delta -1 and 5 items, -1 becomes
        // 4. After n steps without an enabled item the highlight stays as it was.
        at = ((at + delta) % n + n) % n;
        if (items[static_cast<size_t>(at)].enabled()) {
            highlight(&items[static_cast<size_t>(at)]);
            return;
        }
    }
}

void MenuView::highlightEnd(bool first) {
    MenuItem* before = highlighted;
    // Cleared directly, without a redraw, so that moveHighlight starts from outside the list. The
    // old highlight comes back when no item is enabled.
    highlighted = nullptr;
    moveHighlight(first ? 1 : -1);
    if (highlighted == nullptr) highlighted = before;
}

std::unique_ptr<MenuBox> MenuView::newSubView(const Rect& bounds, Menu* subMenu, MenuView* parent) {
    return std::make_unique<MenuBox>(bounds, subMenu, parent);
}

uint16_t MenuView::execute() {
    if (highlighted == nullptr) highlighted = defaultItem();
    drawView();
    // Taken out of startEvent so that it is handled once and not again the next time the menu
    // runs.
    std::optional<Event> carried = std::exchange(startEvent, std::nullopt);
    bool fromSubMenu = false;
    Step step;
    while (true) {
        // Checked before any event is read: a handler only sets pulledDown, and the box opens on
        // the next turn of the loop.
        if (pulledDown && highlighted && highlighted->subMenu) {
            step = runSubMenu(*highlighted);
            // The box was closed on its own; this level stays open and reads events again.
            if (step.kind == Step::Kind::closeLevel) {
                pulledDown = false;
                continue;
            }
            // A choice or a full close ends this level as well, with the same step, which the
            // level above then finds in exit_.
            if (step.kind != Step::Kind::handOver) break;
            // A box stays closed unless the handed event opens it again; the bar keeps its
            // boxes open while the user moves between titles.
            if (!horizontal()) pulledDown = false;
            // The event is handled next, as if this level had read it. fromSubMenu marks just this
            // one event and is reset as it is used.
            carried = step.event;
            fromSubMenu = true;
        }
        Event event;
        if (carried) {
            event = *carried;
            carried.reset();
        } else {
            getEvent(event);
        }
        step = handle(event, std::exchange(fromSubMenu, false));
        if (step.kind != Step::Kind::stay) break;
    }
    // The return value can carry only a command, so the parent box or bar reads the full result
    // here.
    exit_ = step;
    return step.kind == Step::Kind::choose ? step.command : 0;
}

MenuView::Step MenuView::runSubMenu(MenuItem& item) {
    // Closing the level clears pulledDown in execute; otherwise the loop would try to open the box
    // forever.
    if (owner == nullptr) return Step::of(Step::Kind::closeLevel);
    std::unique_ptr<MenuBox> box = newSubView(subMenuBounds(item), item.subMenu.get(), this);
    // The box runs inside this view's owner, not inside the view, so its bounds are in the owner's
    // coordinates. The box is destroyed on return, after its exit_ has been copied.
    owner->execView(box.get());
    return static_cast<MenuView*>(box.get())->exit_;
}

MenuView::Step MenuView::activate(MenuItem* item) {
    if (item == nullptr || !item->enabled()) return {};
    if (item->subMenu) {
        // execute opens the submenu of the highlighted item, so callers must have highlighted item
        // before this.
        pulledDown = true;
        return {};
    }
    return Step::choose(item->command);
}

MenuView::Step MenuView::handle(const Event& event, bool fromSubMenu) {
    switch (event.what) {
        case evKeyDown:
            return handleKey(event, fromSubMenu);
        case evMouseDown:
        case evMouseUp:
        case evMouseMove:
        case evMouseAuto:
            return handleMouse(event);
        case evCommand:
            // A command from elsewhere (a status line key) closes the menu and is carried out
            // afterwards; F10 only closes it.
            if (event.message.command != cmdMenu) putEvent(event);
            return Step::of(Step::Kind::closeAll);
        default:
            return {};
    }
}

MenuView::Step MenuView::handleKey(const Event& event, bool fromSubMenu) {
    uint16_t code = event.key.keyCode;
    bool bar = horizontal();
    Step handOver = Step::handOver(event);
    // These tests take Left and Right in the bar, and Up and Down in a box. The switch below
    // therefore meets Down only in the bar, and Left and Right only in a box.
    if (code == (bar ? kb::left : kb::up)) {
        moveHighlight(-1);
        return {};
    }
    if (code == (bar ? kb::right : kb::down)) {
        moveHighlight(1);
        return {};
    }
    switch (code) {
        case kb::home:
            highlightEnd(true);
            return {};
        case kb::end:
            highlightEnd(false);
            return {};
        case kb::enter:
            return activate(highlighted);
        case kb::esc:
            return Step::of(Step::Kind::closeLevel);
        case kb::down:  // in the bar: pulls the highlighted menu down
            return activate(highlighted);
        case kb::right:  // in a box: opens a submenu, else moves on in the bar
            // A Right handed up by a submenu must not open that submenu again. It passes through
            // each box to the bar, which moves to the next title and, with pulledDown still set,
            // opens its box.
            if (!fromSubMenu && highlighted && highlighted->subMenu) return activate(highlighted);
            return parentMenu ? handOver : Step();
        case kb::left:  // in a box: back to the box above, or to the previous menu of the bar
            if (parentMenu == nullptr) return {};
            // Under the bar, Left goes up as an event so that the bar moves to the previous title.
            // In a deeper box it just closes one level.
            return parentMenu->horizontal() ? handOver : Step::of(Step::Kind::closeLevel);
        default:
            break;
    }
    char altLetter = kb::charOfAltCode(code);
    char letter = altLetter;
    // A plain letter works in the current menu only; just an Alt letter is also looked up in the
    // menus above.
    if (letter == 0 && event.key.charCode() > ' ') letter = static_cast<char>(event.key.charCode());
    if (letter != 0) {
        if (MenuItem* item = findAltShortcut(letter)) {
            highlight(item);
            return activate(item);
        }
        if (altLetter != 0)
            for (MenuView* p = parentMenu; p; p = p->parentMenu)
                if (p->findAltShortcut(altLetter)) return handOver;
    }
    // Tried last, so keys with a meaning inside the menu keep it. The search starts at the top
    // menu and so finds hot keys of items in boxes that are not open.
    if (MenuItem* item = topMenu()->findHotKey(code)) return Step::choose(item->command);
    return {};
}

MenuView::Step MenuView::handleMouse(const Event& event) {
    // Movement without a button changes nothing; a release is let through whatever its button
    // state.
    if (event.what != evMouseUp && event.mouse.buttons == 0) return {};
    if (containsMouse(event)) {
        MenuItem* item = itemAt(makeLocal(event.mouse.where));
        if (item == nullptr) return {};
        highlight(item);
        // A press or drag only highlights and opens submenus; a command is chosen on release, so
        // the user can still slide off it.
        if (event.what == evMouseUp) return activate(item);
        pulledDown = item->subMenu != nullptr && item->enabled();
        return {};
    }
    if (mouseInOwner(event)) return Step::handOver(event);
    // Releasing the button on the title that opened this box is neither another item nor outside
    // the menus, so a simple click leaves the box open.
    if ((event.what == evMouseDown || event.what == evMouseUp) && !mouseInMenus(event))
        return Step::of(Step::Kind::closeAll);
    return {};
}

// ---------------------------------------------------------------- MenuBar

MenuBar::MenuBar(const Rect& bounds, Menu aMenu)
    : MenuView(bounds, nullptr), ownedMenu_(std::make_unique<Menu>(std::move(aMenu))) {
    // The base class is constructed before ownedMenu_, so it gets null first and the real pointer
    // here.
    menu = ownedMenu_.get();
    growMode = gfGrowHiX;
    // Pre-processing shows the bar each key before the focused view, so menu shortcuts work
    // wherever the focus is.
    options |= ofPreProcess;
}

MenuBar::~MenuBar() = default;

Rect MenuBar::itemRect(const MenuItem& item) const {
    // Each title takes its name and a blank on either side, starting at column 1: names of 4 and 6
    // visible characters cover columns 1 to 6 and 7 to 14. An item that is not an element of this
    // menu gets an empty rectangle.
    int x = 1;
    for (const MenuItem& title : menu->items) {
        int width = cstrLength(title.name) + 2;
        if (&title == &item) return Rect(x, 0, x + width, 1);
        x += width;
    }
    return Rect();
}

int MenuBar::usedWidth() const {
    return menu->items.empty() ? 0 : itemRect(menu->items.back()).b.x;
}

Rect MenuBar::subMenuBounds(const MenuItem& item) const {
    Rect r = itemRect(item);
    // Places the box directly below its title; adding origin turns the bar's coordinates into the
    // owner's. Needs an owner, which runSubMenu checks first.
    Rect box = MenuBox::boundsFor(*item.subMenu, origin + Point{r.a.x, r.b.y});
    return keepInside(box, owner->getExtent());
}

void MenuBar::draw() {
    DrawBuffer b(size.x);
    b.moveChar(0, ' ', getColor(cNormal), size.x);
    for (const MenuItem& title : menu->items) {
        Rect r = itemRect(title);
        uint8_t text, hot;
        itemColors(title, text, hot);
        // Colours the blanks around the name as well, so the highlight covers the whole clickable
        // area.
        b.moveChar(r.a.x, ' ', text, r.width());
        b.moveCStr(r.a.x + 1, title.name, text, hot);
    }
    writeLine(0, 0, size.x, 1, b);
}

void MenuBar::handleEvent(Event& event) {
    MenuView::handleEvent(event);
    switch (event.what) {
        case evKeyDown:
            if (MenuItem* title = findAltShortcut(kb::charOfAltCode(event.key.keyCode))) {
                clearEvent(event);
                runMenu(title, true, std::nullopt);
            } else if (MenuItem* item = findHotKey(event.key.keyCode)) {
                // The key is turned into its command in place and not cleared, so it goes on
                // through the normal dispatch as a command.
                event = Event::command(item->command);
            }
            break;
        case evCommand:
            if (event.message.command == cmdMenu) {
                clearEvent(event);
                runMenu(nullptr, false, std::nullopt);
            }
            break;
        case evMouseDown:
            if (itemAt(makeLocal(event.mouse.where))) {
                // The press is copied before it is cleared, then replayed as the first event of
                // the menu loop, which highlights the title and opens its box.
                Event first = event;
                clearEvent(event);
                runMenu(nullptr, false, first);
            }
            break;
        default:
            break;
    }
}

void MenuBar::runMenu(MenuItem* start, bool pullDown, std::optional<Event> first) {
    if (owner == nullptr) return;
    // execute reads these three fields, so they must be set before execView. With a null start it
    // highlights the default item.
    highlighted = start;
    pulledDown = pullDown;
    startEvent = first;
    uint16_t command = owner->execView(this);
    highlighted = nullptr;
    pulledDown = false;
    drawView();
    // Posted only after the menu has closed and been redrawn, so the command does not run inside
    // the menu's modal loop. 0 means nothing was chosen.
    if (command != 0) putEvent(Event::command(command));
}

// ---------------------------------------------------------------- MenuBox

MenuBox::MenuBox(const Rect& bounds, Menu* aMenu, MenuView* parent)
    : MenuView(bounds, aMenu, parent) {
    state |= sfShadow;
}

Rect MenuBox::boundsFor(const Menu& aMenu, Point at) {
    int inner = 0;
    for (const MenuItem& item : aMenu.items) {
        if (item.isSeparator()) continue;
        // The right column holds the submenu mark or the key text, two columns away from the name.
        // A name of 8 visible characters with "Alt+X" needs 8 + 5 + 2 = 15, so the box is 19 wide;
        // three entries make it 5 high.
        int right = item.subMenu ? 1 : static_cast<int>(item.keyText.size());
        int width = cstrLength(item.name) + (right > 0 ? right + 2 : 0);
        inner = std::max(inner, width);
    }
    // Frame and one blank column on each side.
    return Rect(at, at + Point{inner + 4, static_cast<int>(aMenu.items.size()) + 2});
}

Rect MenuBox::itemRect(const MenuItem& item) const {
    // Row 0 is the frame, so entry 0 is on row 1. The index comes from the address, so item must
    // be an element of this menu.
    int row = static_cast<int>(&item - menu->items.data()) + 1;
    return Rect(1, row, size.x - 1, row + 1);
}

Rect MenuBox::subMenuBounds(const MenuItem& item) const {
    Rect r = itemRect(item);
    // One row higher than the item, because the new box starts with its frame: for an item on row
    // 3 the box starts on row 2 and its first entry is level with the item.
    Rect box = MenuBox::boundsFor(*item.subMenu, origin + Point{size.x, r.a.y - 1});
    return keepInside(box, owner->getExtent());
}

void MenuBox::draw() {
    uint8_t frame = getColor(cNormal);
    DrawBuffer b(size.x);
    auto frameRow = [&](int y, uint8_t left, uint8_t fill, uint8_t right) {
        b.moveChar(0, left, frame, 1);
        b.moveChar(1, fill, frame, size.x - 2);
        b.moveChar(size.x - 1, right, frame, 1);
        writeLine(0, y, size.x, 1, b);
    };
    frameRow(0, cornerTL, lineH, cornerTR);
    int y = 1;
    for (const MenuItem& item : menu->items) {
        if (item.isSeparator()) {
            frameRow(y++, teeLeft, lineH, teeRight);
            continue;
        }
        uint8_t text, hot;
        itemColors(item, text, hot);
        b.moveChar(0, lineV, frame, 1);
        b.moveChar(1, ' ', text, size.x - 2);
        b.moveChar(size.x - 1, lineV, frame, 1);
        b.moveCStr(2, item.name, text, hot);
        // Mark and key text both end at column size.x - 3, leaving a blank before the frame: in a
        // box 19 wide, "Alt+X" covers columns 12 to 16.
        if (item.subMenu)
            b.moveChar(size.x - 3, subMenuMark, text, 1);
        else
            b.moveStr(size.x - 2 - static_cast<int>(item.keyText.size()), item.keyText, text);
        writeLine(0, y++, size.x, 1, b);
    }
    frameRow(y, cornerBL, lineH, cornerBR);
}

}  // namespace pelto
