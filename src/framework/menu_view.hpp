#pragma once

#include <memory>
#include <optional>

#include "framework/menu.hpp"
#include "framework/view.hpp"

namespace pelto {

class MenuBox;

// The common part of the menu bar and the pull-down boxes: a list of items, one highlighted,
// run modally while the user moves through it. Each open box runs its own modal loop inside
// the loop of the menu above it and reports back how it ended.
class MenuView : public View {
  public:
    MenuView(const Rect& bounds, Menu* menu, MenuView* parent = nullptr);

    // Runs this level until an item is chosen (its command is returned) or the menu closes (0).
    uint16_t execute() override;
    void handleEvent(Event& event) override;
    // While the menu runs: the highlighted item's context.
    uint16_t getHelpCtx() override;
    Palette getPalette() const override;

    Menu* menu = nullptr;
    MenuView* parentMenu = nullptr;
    MenuItem* highlighted = nullptr;

    // The item whose hot key (the command key, not the letter) is keyCode, searched through
    // every submenu; enabled items only.
    MenuItem* findHotKey(uint16_t keyCode);
    // The enabled item whose "~" letter matches the character (in any letter case), in this
    // menu only.
    MenuItem* findAltShortcut(char letter);

  protected:
    // Bar titles run left to right, box items top to bottom.
    virtual bool horizontal() const = 0;
    // An item's cells in this view's coordinates.
    virtual Rect itemRect(const MenuItem& item) const = 0;
    // Where the box of an item's submenu opens, in the owner's coordinates.
    virtual Rect subMenuBounds(const MenuItem& item) const = 0;
    virtual std::unique_ptr<MenuBox> newSubView(const Rect& bounds, Menu* menu, MenuView* parent);
    // The mouse lies on an item of a menu above this one other than the one whose box is open.
    bool mouseInOwner(const Event& event) const;
    // The mouse lies in this view or in a menu above it.
    bool mouseInMenus(const Event& event) const;
    // The non-separator item at a point in this view's coordinates, or null.
    MenuItem* itemAt(Point local) const;
    // The attributes of an item's text and of its hot letter.
    void itemColors(const MenuItem& item, uint8_t& text, uint8_t& hot) const;

    // Set before execute(): an event to handle first, and whether the highlighted item's box
    // is open (the bar is pulled down).
    std::optional<Event> startEvent;
    bool pulledDown = false;

  private:
    struct Step {
        enum class Kind { stay, choose, closeLevel, closeAll, handOver };
        Kind kind = Kind::stay;
        uint16_t command = 0;
        Event event;  // handOver: the event for the menu above

        static Step of(Kind kind) {
            Step s;
            s.kind = kind;
            return s;
        }
        static Step choose(uint16_t command) {
            Step s = of(Kind::choose);
            s.command = command;
            return s;
        }
        static Step handOver(const Event& event) {
            Step s = of(Kind::handOver);
            s.event = event;
            return s;
        }
    };

    Step handle(const Event& event, bool fromSubMenu);
    Step handleKey(const Event& event, bool fromSubMenu);
    Step handleMouse(const Event& event);
    Step activate(MenuItem* item);
    Step runSubMenu(MenuItem& item);
    void highlight(MenuItem* item);
    // To the next enabled item in the direction, wrapping around.
    void moveHighlight(int delta);
    // To the first or the last enabled item.
    void highlightEnd(bool first);
    MenuItem* defaultItem() const;
    MenuView* topMenu();

    Step exit_;
};

// The top row: the menu titles; F10, Alt+letter and clicks open their menus, and the items'
// hot keys become their commands from anywhere.
class MenuBar : public MenuView {
  public:
    MenuBar(const Rect& bounds, Menu menu);
    ~MenuBar() override;
    // The columns the titles take from the left edge.
    int usedWidth() const;
    void draw() override;
    void handleEvent(Event& event) override;

  protected:
    bool horizontal() const override { return true; }
    Rect itemRect(const MenuItem& item) const override;
    Rect subMenuBounds(const MenuItem& item) const override;

  private:
    // Runs the menu modally and posts the chosen command once it has closed.
    void runMenu(MenuItem* start, bool pullDown, std::optional<Event> first);

    std::unique_ptr<Menu> ownedMenu_;
};

// A pull-down box with a frame, items, key texts at the right and separator lines.
class MenuBox : public MenuView {
  public:
    MenuBox(const Rect& bounds, Menu* menu, MenuView* parent);
    void draw() override;
    // The bounds a box for this menu needs when its top-left corner is at.
    static Rect boundsFor(const Menu& menu, Point at);

  protected:
    bool horizontal() const override { return false; }
    Rect itemRect(const MenuItem& item) const override;
    Rect subMenuBounds(const MenuItem& item) const override;
};

}  // namespace pelto
