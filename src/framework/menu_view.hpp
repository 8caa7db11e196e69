#pragma once

#include "framework/menu.hpp"
#include "framework/view.hpp"

namespace pelto {

class MenuBox;

// The common part of the menu bar and the pull-down boxes: a list of items, one highlighted,
// run modally while the user moves through it.
class MenuView : public View {
  public:
    MenuView(const Rect& bounds, Menu* menu, MenuView* parent = nullptr);

    uint16_t execute() override;
    void handleEvent(Event& event) override;
    uint16_t getHelpCtx() override;
    Palette getPalette() const override;

    Menu* menu = nullptr;
    MenuView* parentMenu = nullptr;
    MenuItem* highlighted = nullptr;

    // The item whose hot key (the command key, not the letter) is keyCode, searched through
    // every submenu; enabled items only.
    MenuItem* findHotKey(uint16_t keyCode);
    // The item whose "~" letter matches the character, in this menu only.
    MenuItem* findAltShortcut(char letter);

  protected:
    virtual Rect itemRect(const MenuItem& item) const = 0;
    virtual std::unique_ptr<MenuBox> newSubView(const Rect& bounds, Menu* menu, MenuView* parent);
    bool mouseInOwner(const Event& event) const;
    bool mouseInMenus(const Event& event) const;
};

// The top row: the menu titles; F10, Alt+letter and clicks open their menus.
class MenuBar : public MenuView {
  public:
    MenuBar(const Rect& bounds, Menu menu);
    ~MenuBar() override;
    void draw() override;

  protected:
    Rect itemRect(const MenuItem& item) const override;

  private:
    std::unique_ptr<Menu> ownedMenu_;
};

// A pull-down box with a frame, items, key texts at the right and separator lines.
class MenuBox : public MenuView {
  public:
    MenuBox(const Rect& bounds, Menu* menu, MenuView* parent);
    void draw() override;
    // The bounds a box for this menu needs when opened at bounds.a.
    static Rect boundsFor(const Menu& menu, Point at);

  protected:
    Rect itemRect(const MenuItem& item) const override;
};

}  // namespace pelto
