/*
 * Plays scripts of keys and mouse actions against a menu bar and checks the resulting commands,
 * help contexts and screen contents. Harness builds an application with the menu and a status
 * line, queues a whole script and pumps it once. An open menu takes its events from the
 * application too, so MenuApp can step in at getEvent: F1 in a script makes it note the help
 * context and copy the screen while the menu is open. Commands that nobody consumed end up in
 * MenuApp's list, which most tests compare with the expected one.
 */
#include <gtest/gtest.h>

#include <functional>

#include "framework/desktop.hpp"
#include "framework/menu_view.hpp"
#include "framework/status_line.hpp"
#include "platform/cp437.hpp"
#include "platform/keys.hpp"
#include "support/test_app.hpp"

namespace pelto {

namespace {

// cmdSaveText and cmdOpenText are disabled by some tests, so they need numbers that the command
// set can switch off.
constexpr uint16_t cmdCutText = 20, cmdPasteText = 22, cmdNewText = 30, cmdOpenText = 31,
                   cmdSaveText = 32, cmdLeave = 40, cmdStatusKey = 200, cmdFormat = 254,
                   cmdQuoteText = 255, cmdAbout = 1020;

// Bar: " Datei " at columns 1-7, " Bearbeiten " at 8-19, " Info " at 20-25.
Menu testMenu() {
    // An item gives its label, command, hot key, help context and the key text shown at the right.
    // "Beenden" has a key text but 0 as hot key, so its "Alt+X" is for display. The help contexts
    // differ from item to item, which lets a test tell from the number what is highlighted.
    return Menu::of(
        MenuItem::submenu("~D~atei"_cp, 1,
                          Menu::of(MenuItem::item("~N~eu"_cp, cmdNewText, 0, 2),
                                   MenuItem::item("Ö~f~fnen..."_cp, cmdOpenText, kb::f3, 3, "F3"),
                                   MenuItem::item("~S~peichern"_cp, cmdSaveText, kb::f2, 4, "F2"),
                                   MenuItem::separator(),
                                   MenuItem::item("~B~eenden"_cp, cmdLeave, 0, 8, "Alt+X"))),
        MenuItem::submenu(
            "~B~earbeiten"_cp, 9,
            Menu::of(
                MenuItem::item("~A~usschneiden"_cp, cmdCutText, kb::shiftDel, 11, "Umschalt+Entf"),
                MenuItem::item("~E~infügen"_cp, cmdPasteText, kb::shiftIns, 13, "Umschalt+Einfg"),
                MenuItem::submenu("~M~ehr"_cp, 50,
                                  Menu::of(MenuItem::item("~Q~uote"_cp, cmdQuoteText, 0, 51),
                                           MenuItem::item("~T~ext formatieren"_cp, cmdFormat,
                                                          kb::altT, 52, "Alt+T"))))),
        MenuItem::submenu("~I~nfo"_cp, 0,
                          Menu::of(MenuItem::item("~C~opyright"_cp, cmdAbout, 0, 0))));
}

// The screen as it was at one moment.
struct Snapshot {
    // One byte for each cell, so a column is also an index into the row.
    std::vector<std::string> rows;
    std::vector<std::vector<uint8_t>> attrs;
    // A length that runs past the right edge gives a shorter string, and the comparison then
    // fails.
    std::string text(int x, int y, int len) const {
        return rows[static_cast<size_t>(y)].substr(static_cast<size_t>(x),
                                                   static_cast<size_t>(len));
    }
    uint8_t attr(int x, int y) const {
        return attrs[static_cast<size_t>(y)][static_cast<size_t>(x)];
    }
};

// An application that records the commands nobody consumed, and treats F1 (cmdHelp) as a
// look at the running program: the help context and the screen at that moment.
class MenuApp : public Application {
  public:
    explicit MenuApp(MemoryTerminal& t) : Application(t), screen_(t) {}

    void getEvent(Event& event) override {
        // The base class fetches the event first and turns keys of the status line into commands;
        // that is how F1 arrives here as cmdHelp.
        Application::getEvent(event);
        if (event.what == evCommand && event.message.command == cmdHelp) {
            // Read at once, while the menu that is open still determines the context.
            helpContexts.push_back(getHelpCtx());
            Snapshot s;
            for (int y = 0; y < size.y; ++y) {
                s.rows.push_back(screen_.rowText(y));
                std::vector<uint8_t> a;
                for (int x = 0; x < size.x; ++x) a.push_back(screen_.cell(x, y).attr);
                s.attrs.push_back(a);
            }
            snapshots.push_back(s);
            // Called after the screen was copied, so whatever it changes shows up in the next
            // snapshot at the earliest.
            if (onHelp) onHelp();
            // The menu must not see the command, as a command from the status line would close it.
            // It also keeps cmdHelp out of the recorded commands.
            clearEvent(event);
        }
    }
    void handleEvent(Event& event) override {
        // The base class goes first and marks what it consumes, so a command still present
        // afterwards had no taker.
        Application::handleEvent(event);
        if (event.what == evCommand) commands.push_back(event.message.command);
    }

    std::vector<uint16_t> commands;
    std::vector<uint16_t> helpContexts;
    std::vector<Snapshot> snapshots;
    std::function<void()> onHelp;

  private:
    MemoryTerminal& screen_;
};

// One piece of scripted input: a key or a mouse action at a screen cell.
struct Input {
    enum class Kind { key, press, drag, release };
    Kind kind = Kind::key;
    // Used by the key kind alone; the mouse kinds use x and y and leave this at 0.
    uint16_t key = 0;
    int x = 0, y = 0;
};
Input key(uint16_t code) {
    return {Input::Kind::key, code};
}
Input press(int x, int y) {
    return {Input::Kind::press, 0, x, y};
}
Input drag(int x, int y) {
    return {Input::Kind::drag, 0, x, y};
}
Input release(int x, int y) {
    return {Input::Kind::release, 0, x, y};
}

struct Harness {
    // The order of the members counts: the application refers to the terminal, so the terminal is
    // made first and destroyed last.
    test::ScriptedTerminal terminal;
    MenuApp app{terminal};
    MenuBar* bar = nullptr;

    // The width can be reduced to test how boxes are fitted into a narrow screen.
    explicit Harness(int width = 80) : terminal(width, 25) {
        app.setPalette(test::identityPalette());
        app.setMenuBar(std::make_unique<MenuBar>(Rect(0, 0, width, 1), testMenu()));
        // The application owns the bar; this pointer is for looking at its state.
        bar = app.menuBar;
        // The range from 0 to 0xFFFF takes in every help context, so the three keys work whatever
        // is highlighted in an open menu.
        app.setStatusLine(std::make_unique<StatusLine>(
            Rect(0, 24, width, 25), std::vector<StatusDef>{{0,
                                                            0xFFFF,
                                                            {{"~F1~ Hilfe", kb::f1, cmdHelp},
                                                             {"", kb::f9, cmdStatusKey},
                                                             {"", kb::f10, cmdMenu}}}}));
        app.redrawAll();
    }
    void run(const std::vector<Input>& script) {
        // The loop just queues the input. The menu reads on from the same queue while it is open,
        // so a script has to contain the keys or clicks that close it.
        for (const Input& in : script) {
            switch (in.kind) {
                case Input::Kind::key:
                    terminal.pushKey(in.key);
                    break;
                case Input::Kind::press:
                    terminal.pushMouse(TerminalEvent::Kind::mouseDown, in.x, in.y);
                    break;
                case Input::Kind::drag:
                    terminal.pushMouse(TerminalEvent::Kind::mouseMove, in.x, in.y);
                    break;
                case Input::Kind::release:
                    terminal.pushMouse(TerminalEvent::Kind::mouseUp, in.x, in.y);
                    break;
            }
        }
        test::pump(app, terminal);
    }
    // Closed means three things at once: no title is highlighted, the desktop is the current view
    // again, and the bar no longer runs modally.
    bool menuClosed() const {
        return bar->highlighted == nullptr && app.current == app.desktop && !bar->getState(sfModal);
    }
};

// A script and the commands it must produce, each run on a fresh application.
struct ScriptCase {
    const char* name;
    std::vector<Input> script;
    std::vector<uint16_t> commands;
};

// The array is taken by reference so that its length is deduced and a table can be extended
// without a count.
template <size_t N>
void expectCommands(const ScriptCase (&cases)[N]) {
    for (const ScriptCase& c : cases) {
        // Adds the case's name to a failure message, which would otherwise show just this shared
        // line.
        SCOPED_TRACE(c.name);
        Harness h;
        h.run(c.script);
        EXPECT_EQ(h.app.commands, c.commands);
        EXPECT_TRUE(h.menuClosed());
    }
}

// Disables a command for one test; the command set is shared by every view.
struct DisabledCommand {
    uint16_t command;
    // The destructor enables the command again even when an assertion ends the test early, so
    // later tests find it enabled. Tests declare this after the harness, and it therefore goes
    // first, while the application still exists.
    explicit DisabledCommand(uint16_t c) : command(c) { View::disableCommand(c); }
    ~DisabledCommand() { View::enableCommand(command); }
};

// Palette entries of the menus, as attributes with the identity palette.
constexpr uint8_t aNormal = 2, aDisabled = 3, aShortcut = 4, aSelected = 5, aSelectedDisabled = 6,
                  aSelectedShortcut = 7;

}  // namespace

TEST(MenuBar, AltLetterOpensItsMenuBelowTheTitle) {
    Harness h;
    // Alt+D opens the box, F1 takes the snapshot, and two Esc are needed to close: one leads from
    // the box to the bar, the next leaves the bar. The second half does the same for Alt+B.
    h.run({key(kb::altD), key(kb::f1), key(kb::esc), key(kb::esc), key(kb::altB), key(kb::f1),
           key(kb::esc), key(kb::esc)});
    // A fatal check, because the snapshots are indexed below.
    ASSERT_EQ(h.app.snapshots.size(), 2u);
    const Snapshot& file = h.app.snapshots[0];
    EXPECT_EQ(file.text(0, 0, 26), "  Datei  Bearbeiten  Info ");
    const char* fileRows[] = {"┌────────────────┐", "│ Neu            │", "│ Öffnen...   F3 │",
                              "│ Speichern   F2 │", "├────────────────┤", "│ Beenden  Alt+X │",
                              "└────────────────┘"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(file.text(1, 1 + i, 18), cp437::fromUtf8(fileRows[i])) << "row " << i;
    // The open title and the first item are highlighted, hot letters in their own colour.
    EXPECT_EQ(file.attr(2, 0), aSelectedShortcut);
    EXPECT_EQ(file.attr(3, 0), aSelected);
    EXPECT_EQ(file.attr(9, 0), aShortcut);
    EXPECT_EQ(file.attr(10, 0), aNormal);
    // The box has its frame in column 1 and a blank in column 2, so labels start in column 3; the
    // first item is on row 2. Column 17 is the last cell inside the frame, which shows that the
    // highlight covers the full width.
    EXPECT_EQ(file.attr(3, 2), aSelectedShortcut);
    EXPECT_EQ(file.attr(4, 2), aSelected);
    EXPECT_EQ(file.attr(17, 2), aSelected);
    EXPECT_EQ(file.attr(1, 1), aNormal);
    EXPECT_EQ(file.attr(3, 3), aNormal);
    // The hot letter of "Öffnen..." is its second letter, hence column 4. Column 15 belongs to the
    // key text "F3", which has the normal colour.
    EXPECT_EQ(file.attr(4, 3), aShortcut);
    EXPECT_EQ(file.attr(15, 3), aNormal);

    const Snapshot& edit = h.app.snapshots[1];
    EXPECT_EQ(edit.text(8, 1, 31), cp437::fromUtf8("┌─────────────────────────────┐"));
    EXPECT_EQ(edit.text(8, 2, 31), cp437::fromUtf8("│ Ausschneiden  Umschalt+Entf │"));
    EXPECT_EQ(edit.text(8, 3, 31), cp437::fromUtf8("│ Einfügen     Umschalt+Einfg │"));
    // The right arrow, code 0x10, marks an item that opens a submenu.
    EXPECT_EQ(edit.text(8, 4, 31), cp437::fromUtf8("│ Mehr                      \x10 │"));

    // Closed again: the desktop shows where the box was, and no title is highlighted.
    EXPECT_TRUE(h.menuClosed());
    EXPECT_TRUE(h.app.commands.empty());
    // 0xB0 is the light shade that fills the desktop.
    EXPECT_EQ(h.terminal.cell(5, 3).ch, 0xB0);
    EXPECT_EQ(h.terminal.cell(2, 0).attr, aShortcut);
    EXPECT_EQ(h.terminal.cell(9, 0).attr, aShortcut);
}

TEST(MenuBar, KeysChooseItemsAndPostTheirCommandAfterClosing) {
    // A box opens with its first item highlighted, so Alt+D, Down and Enter choose the second. F10
    // highlights a title without opening it, which is why those cases need one more key: the first
    // Enter opens the box, the second chooses. Alt+B inside the first menu finds the "B" of
    // "Beenden" before the title "Bearbeiten" is considered. A Right that finds no submenu to open
    // goes on to the next title and opens its box, even from inside a submenu.
    const ScriptCase cases[] = {
        {"Down and Enter", {key(kb::altD), key(kb::down), key(kb::enter)}, {cmdOpenText}},
        {"Up wraps over the separator", {key(kb::altD), key(kb::up), key(kb::enter)}, {cmdLeave}},
        {"Down skips the separator",
         {key(kb::altD), key(kb::down), key(kb::down), key(kb::down), key(kb::enter)},
         {cmdLeave}},
        {"Down wraps to the top",
         {key(kb::altD), key(kb::end), key(kb::down), key(kb::enter)},
         {cmdNewText}},
        {"End and Home",
         {key(kb::altD), key(kb::end), key(kb::home), key(kb::enter)},
         {cmdNewText}},
        {"plain hot letter", {key(kb::altD), key('s')}, {cmdSaveText}},
        {"hot letter in upper case", {key(kb::altD), key('F')}, {cmdOpenText}},
        {"Alt letter of an item wins over a title", {key(kb::altD), key(kb::altB)}, {cmdLeave}},
        {"Alt letter of another title", {key(kb::altD), key(kb::altI), key(kb::enter)}, {cmdAbout}},
        {"F10 highlights the first title only",
         {key(kb::f10), key(kb::enter), key(kb::enter)},
         {cmdNewText}},
        {"F10 Right then Down",
         {key(kb::f10), key(kb::right), key(kb::down), key(kb::enter)},
         {cmdCutText}},
        {"F10 Left wraps to the last title",
         {key(kb::f10), key(kb::left), key(kb::enter), key(kb::enter)},
         {cmdAbout}},
        {"F10 then a title letter",
         {key(kb::f10), key('b'), key(kb::down), key(kb::enter)},
         {cmdPasteText}},
        {"Right in a box opens the next menu",
         {key(kb::altD), key(kb::right), key(kb::enter)},
         {cmdCutText}},
        {"Left in a box opens the previous menu",
         {key(kb::altB), key(kb::left), key(kb::down), key(kb::enter)},
         {cmdOpenText}},
        {"Esc goes back to the bar",
         {key(kb::altD), key(kb::esc), key(kb::right), key(kb::enter), key(kb::enter)},
         {cmdCutText}},
        {"Esc twice closes", {key(kb::altD), key(kb::esc), key(kb::esc)}, {}},
        {"F10 twice closes", {key(kb::f10), key(kb::f10)}, {}},
        {"Right opens a submenu",
         {key(kb::altB), key(kb::end), key(kb::right), key(kb::down), key(kb::enter)},
         {cmdFormat}},
        {"hot letters open a submenu and choose in it",
         {key(kb::altB), key('m'), key('t')},
         {cmdFormat}},
        {"Left closes only the submenu",
         {key(kb::altB), key(kb::end), key(kb::right), key(kb::left), key(kb::up), key(kb::enter)},
         {cmdPasteText}},
        {"Right in a submenu moves on in the bar",
         {key(kb::altB), key(kb::end), key(kb::right), key(kb::right), key(kb::enter)},
         {cmdAbout}},
        {"a hot key while the menu is open", {key(kb::altD), key(kb::shiftDel)}, {cmdCutText}},
        {"a status line key closes the menu and is carried out",
         {key(kb::altD), key(kb::down), key(kb::f9)},
         {cmdStatusKey}},
    };
    expectCommands(cases);
}

TEST(MenuBar, DisabledItemsAreGreyedAndCannotBeChosen) {
    Harness h;
    // Disabled before the script runs, so the item is grey as soon as the box is drawn.
    DisabledCommand saveDisabled(cmdSaveText);
    // Greyed; Down passes over it; its letter, its hot key and a click on it do nothing.
    h.run({key(kb::altD), key(kb::f1), key(kb::down), key(kb::down), key(kb::f1), key('s'),
           press(5, 4), release(5, 4), key(kb::f1), key(kb::esc), key(kb::esc), key(kb::f2)});
    ASSERT_EQ(h.app.snapshots.size(), 3u);
    const Snapshot& s = h.app.snapshots[0];
    // In the first menu, items are on rows 2, 3, 4 and 6, with the separator on 5. Row 4 is the
    // disabled item: its hot letter loses its own colour, and the gap before the key text at
    // column 14 is grey too.
    EXPECT_EQ(s.attr(3, 4), aDisabled);
    EXPECT_EQ(s.attr(4, 4), aDisabled);
    EXPECT_EQ(s.attr(14, 4), aDisabled);
    // From the first item, two steps down reach row 6, since both the disabled item and the
    // separator are passed over.
    EXPECT_EQ(h.app.snapshots[1].attr(3, 6), aSelectedShortcut);  // "Beenden"
    // The mouse highlights it in the selected-disabled colour without choosing it.
    EXPECT_EQ(h.app.snapshots[2].attr(3, 4), aSelectedDisabled);
    EXPECT_EQ(h.app.snapshots[2].attr(4, 4), aSelectedDisabled);
    // The letter, the click and, with the menu closed, the hot key F2 have all been tried by now.
    EXPECT_TRUE(h.app.commands.empty());
    EXPECT_TRUE(h.menuClosed());
}

TEST(MenuBar, RedrawsWhenTheCommandSetChanges) {
    Harness h;
    DisabledCommand saveDisabled(cmdSaveText);
    // Runs at the first F1, after that snapshot was taken. No key that moves the highlight comes
    // between the two F1, so the new colour in the second snapshot is due to the changed command
    // set.
    h.app.onHelp = [] { View::enableCommand(cmdSaveText); };
    h.run({key(kb::altD), key(kb::f1), key(kb::f1), key(kb::esc), key(kb::esc)});
    ASSERT_EQ(h.app.snapshots.size(), 2u);
    EXPECT_EQ(h.app.snapshots[0].attr(3, 4), aDisabled);
    EXPECT_EQ(h.app.snapshots[1].attr(3, 4), aShortcut);
}

TEST(MenuBar, HotKeysProduceCommandsWithNoMenuOpen) {
    struct Case {
        uint16_t key;
        std::vector<uint16_t> commands;
    };
    // A hot key is looked for in the whole menu tree, however deep its item lies; F7 belongs to no
    // item and gives nothing.
    const Case cases[] = {
        {kb::f3, {cmdOpenText}},
        {kb::shiftDel, {cmdCutText}},
        {kb::altT, {cmdFormat}},  // from a submenu of a submenu
        {kb::f7, {}},
        {'s', {}},  // letters need an open menu
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Harness h;
        h.run({key(c.key)});
        EXPECT_EQ(h.app.commands, c.commands);
        EXPECT_TRUE(h.menuClosed());
    }
    // A new harness, because the ones in the loop are gone; with the command disabled its hot key
    // is without effect.
    Harness h;
    DisabledCommand openDisabled(cmdOpenText);
    h.run({key(kb::f3)});
    EXPECT_TRUE(h.app.commands.empty());
}

TEST(MenuBar, HelpContextFollowsTheHighlight) {
    Harness h;
    // Each key is followed by F1, which notes the context and leaves the menu as it was. Right on
    // "Öffnen..." has no submenu to open and so goes to the next title's box, giving 11. The three
    // Esc at the end undo one level each: submenu, box, bar. With the menu closed the context is
    // 0.
    h.run({key(kb::f10), key(kb::f1),    // title "Datei"
           key(kb::down), key(kb::f1),   // "Neu"
           key(kb::down), key(kb::f1),   // "Öffnen..."
           key(kb::right), key(kb::f1),  // "Ausschneiden"
           key(kb::end), key(kb::f1),    // the submenu item
           key(kb::right), key(kb::f1),  // first item of the submenu
           key(kb::esc), key(kb::f1),    // back on the submenu item
           key(kb::esc), key(kb::f1),    // title "Bearbeiten"
           key(kb::esc), key(kb::f1)});  // closed
    EXPECT_EQ(h.app.helpContexts, (std::vector<uint16_t>{1, 2, 3, 11, 50, 51, 50, 9, 0}));
}

TEST(MenuBar, MouseOpensMenusAndChoosesItems) {
    // The first box covers columns 1 to 18; the second starts at column 8 and has its submenu item
    // on row 4, from which the submenu opens to the right. Row 5 in that submenu is "Text
    // formatieren". In the last case the Enter shows that the menu stayed open after both clicks,
    // since it still chooses the first item.
    const ScriptCase cases[] = {
        {"click a title, then an item",
         {press(3, 0), release(3, 0), press(4, 3), release(4, 3)},
         {cmdOpenText}},
        {"press on a title, drag to an item, release",
         {press(3, 0), drag(4, 2), drag(4, 4), release(4, 4)},
         {cmdSaveText}},
        {"drag across to another title and down into its box",
         {press(3, 0), drag(3, 2), drag(12, 0), drag(12, 3), release(12, 3)},
         {cmdPasteText}},
        {"drag into a submenu",
         {press(10, 0), drag(10, 4), drag(41, 5), release(41, 5)},
         {cmdFormat}},
        {"click a title while another box is open",
         {press(3, 0), release(3, 0), press(22, 0), release(22, 0), press(23, 2), release(23, 2)},
         {cmdAbout}},
        {"F10, then a click on a title and an item",
         {key(kb::f10), press(22, 0), release(22, 0), press(23, 2), release(23, 2)},
         {cmdAbout}},
        {"a click outside closes",
         {press(3, 0), release(3, 0), press(40, 15), release(40, 15)},
         {}},
        {"releasing outside closes", {press(3, 0), drag(40, 15), release(40, 15)}, {}},
        {"a click on a separator or the frame does nothing",
         {press(3, 0), release(3, 0), press(4, 5), release(4, 5), press(1, 3), release(1, 3),
          key(kb::enter)},
         {cmdNewText}},
    };
    expectCommands(cases);
}

TEST(MenuBox, StaysInsideTheScreen) {
    // At column 8 a box of 31 columns would end at 39, beyond the 34 available, so it is moved
    // left to 34 - 31 = 3.
    Harness h(34);
    // "Bearbeiten" opens at column 8 but its box is 31 columns wide; its submenu would open
    // right of it.
    h.run({key(kb::altB), key(kb::f1), key(kb::end), key(kb::right), key(kb::f1), key(kb::esc),
           key(kb::esc), key(kb::esc)});
    ASSERT_EQ(h.app.snapshots.size(), 2u);
    EXPECT_EQ(h.app.snapshots[0].text(3, 1, 31),
              cp437::fromUtf8("┌─────────────────────────────┐"));
    const Snapshot& sub = h.app.snapshots[1];
    // The submenu is 27 columns wide and is likewise moved to 34 - 27 = 7, where it covers part of
    // its parent. Its frame starts on row 3, one above the item that opened it.
    EXPECT_EQ(sub.text(7, 3, 27), cp437::fromUtf8("┌─────────────────────────┐"));
    EXPECT_EQ(sub.text(7, 5, 27), cp437::fromUtf8("│ Text formatieren  Alt+T │"));
}

}  // namespace pelto

namespace pelto {

TEST(MenuItemState, DisabledFlagGreysItemsWhoseCommandCannotBeDisabled) {
    // Command 1000 lies outside the set of commands that can be disabled, so the item's own flag
    // is what greys it. No application is needed for this check.
    MenuItem item = MenuItem::item("~X~", 1000, 0, 0);
    EXPECT_TRUE(item.enabled());
    item.disabled = true;
    EXPECT_FALSE(item.enabled());
}

}  // namespace pelto
