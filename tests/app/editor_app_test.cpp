/*
 * Drives the German editor application through a scripted terminal and checks its menus, status
 * line, help, message boxes, option files and error reports. Most tests call start() and then
 * queue keys, mouse events and probes. The queue is used up later by app->run(), test::pump() or a
 * call that waits for an answer, such as messageBox(). A probe looks at the screen or the views
 * once the input queued ahead of it has been handled, so the answer to a box must be queued before
 * the call that opens it. The application, the terminal and the file paths come from the fixture.
 */
#include "app/editor_app.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/app_fixture.hpp"
#include "app/commands.hpp"
#include "app/edit_window.hpp"
#include "app/error_handlers.hpp"
#include "app/message_box.hpp"
#include "app/options.hpp"
#include "app/wait_box.hpp"
#include "colours/palette_presets.hpp"
#include "editor/editor_commands.hpp"
#include "framework/button.hpp"
#include "framework/desktop.hpp"
#include "framework/help_viewer.hpp"
#include "framework/menu_view.hpp"
#include "framework/status_line.hpp"
#include "platform/cp437.hpp"
#include "platform/keys.hpp"
#include "support/bound_socket.hpp"

namespace pelto {

namespace {

using test::TopicSource;

// One expected menu entry. The views point at string literals, so the table can keep them without
// owning any text. A key of 0 can stand beside a non-empty keyText, as for Strg+U, so the shown
// text and the key code are compared separately.
struct ItemRow {
    std::string_view label;  // UTF-8
    std::string_view keyText;
    uint16_t key;
    uint16_t command;
    uint16_t helpCtx;
};

// One expected pull-down menu, with its items in the order in which they appear on the screen.
struct MenuRow {
    std::string_view title;
    uint16_t helpCtx;
    std::vector<ItemRow> items;  // an empty label is a separator
};

// Builds the table on the first call and hands out the same one afterwards, so the reference stays
// valid. Tildes enclose the hot letter of a label. They are part of the stored name but are not
// drawn.
const std::vector<MenuRow>& expectedMenus() {
    static const std::vector<MenuRow> menus = {
        {"~D~atei",
         1,
         {{"~N~eu", "", 0, cmdNew, 2},
          {"Ö~f~fnen...", "F3", kb::f3, cmdOpen, 3},
          {"~S~peichern", "F2", kb::f2, cmdSave, 4},
          {"Speichern ~u~nter...", "", 0, cmdSaveAs, 5},
          {"~Z~eichensatz...", "", 0, cmdCharset, 60},
          {"~D~rucken", "", 0, cmdPrint, 6},
          {"", "", 0, 0, 0},
          {"D~O~S aufrufen", "", 0, cmdDosShell, 7},
          {"~B~eenden", "Alt+X", kb::altX, cmdQuit, 8}}},
        {"~B~earbeiten",
         9,
         {{"~R~ückgängig", "Strg+U", 0, cmdUndo, 10},
          {"~W~iederherstellen", "Strg+Z", kb::ctrlZ, cmdRedo, 15},
          {"~A~usschneiden", "Umschalt+Entf", kb::shiftDel, cmdCut, 11},
          {"~K~opieren", "Strg+Einfg", kb::ctrlIns, cmdCopy, 12},
          {"~E~infügen", "Umschalt+Einfg", kb::shiftIns, cmdPaste, 13},
          {"D~a~tei einfügen", "Alt+A", kb::altA, cmdInsertFile, 14},
          {"~L~öschen", "Strg+Entf", kb::ctrlDel, cmdClear, 16},
          {"~Z~wischenablage anzeigen", "", 0, cmdShowClipboard, 19},
          {"~Q~uote", "", 0, cmdQuote, 17},
          {"~T~ext formatieren", "Alt+T", kb::altT, cmdFormatText, 18},
          {"~I~nternet Adresse", "", 0, cmdAddressBook, 20},
          {"Zei~c~hen einfügen", "", 0, cmdInsertChar, 21}}},
        {"~S~uchen",
         22,
         {{"S~u~chen nach...", "Alt+U", kb::altU, cmdFind, 23},
          {"~E~rsetzen...", "Alt+E", kb::altE, cmdReplace, 24},
          {"~W~eitersuchen", "F7", kb::f7, cmdSearchAgain, 25}}},
        {"~R~echtschr.",
         26,
         {{"~S~onderzeichen ersetzen", "", 0, cmdReplaceSpecialChars, 27},
          {"~R~echtschreibprüfung", "F4", kb::f4, cmdSpellCheck, 28},
          {"~V~orschläge...", "Umschalt+F4", kb::shiftF4, cmdSuggestions, 38},
          {"S~y~nonyme...", "Strg+F8", kb::ctrlF8, cmdSynonyms, 51},
          {"~N~eues Wörterbuch", "", 0, cmdNewDictionary, 29},
          {"Wörterbuch l~a~den...", "", 0, cmdLoadDictionary, 30},
          {"Wörterbuch s~p~eichern", "", 0, cmdSaveDictionary, 31},
          {"Wörterb. speich. ~u~nter...", "", 0, cmdSaveDictionaryAs, 32},
          {"Als Text spei~c~hern...", "", 0, cmdSaveDictionaryAsText, 33},
          {"Wörterbuch ~I~nfo", "", 0, cmdDictionaryInfo, 34},
          {"~T~ext lernen...", "", 0, cmdLearnText, 35},
          {"Wort ~l~ernen...", "Alt+L", kb::altL, cmdLearnWord, 36},
          {"Wort ~e~ntfernen...", "", 0, cmdRemoveWord, 37}}},
        {"~O~ption",
         39,
         {{"~R~echtschreibung...", "", 0, cmdSpellingOptions, 40},
          {"S~y~stemwörterbuch...", "", 0, cmdSystemDictionary, 50},
          {"~E~ditor...", "", 0, cmdEditorOptions, 41},
          {"~F~arben...", "", 0, cmdColours, 42},
          {"~T~ools...", "", 0, cmdTools, 43},
          {"~S~peichern", "", 0, cmdSaveOptions, 45}}},
        {"~F~enster",
         46,
         {{"~N~ebeneinander", "", 0, cmdTile, 46},
          {"Ü~b~erlappend", "", 0, cmdCascade, 46},
          {"Nä~c~hstes", "F6", kb::f6, cmdNext, 46},
          {"V~o~rheriges", "Strg+F6", kb::ctrlF6, cmdPrev, 46}}},
        {"~I~nfo", 0, {{"~C~opyright", "", 0, cmdAbout, 0}}},
    };
    return menus;
}

// A window that refuses to close, as one with an unsaved text whose user chose Abbruch.
struct RefusingWindow : Window {
    // Size, title and number are arbitrary here, as the test looks just at the answer of valid().
    RefusingWindow() : Window(Rect(0, 0, 20, 8), "x", 0) {}
    // Refuses cmdQuit alone; for every other command, cmdClose included, the window agrees.
    bool valid(uint16_t command) override { return command != cmdQuit; }
};

}  // namespace

struct Shell : test::AppFixture {
    // The lines of the standard message box's text (screen rows 10 to 13, columns 23 to 57),
    // joined by blanks.
    std::string messageText() const {
        // Long messages wrap, so a test can compare the whole sentence without knowing where the
        // line breaks fall. The 39 characters of "Fehler beim Zugriff auf externes Gerät." do not
        // fit in 35 columns, for example, and come back as one sentence.
        std::string text;
        for (int y = 10; y < 14; ++y) {
            std::string line = terminal.text(23, y, 35);
            // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
            // line is erased and then skipped as empty.
            line.erase(line.find_last_not_of(' ') + 1);
            if (!line.empty()) text += (text.empty() ? "" : " ") + line;
        }
        return text;
    }
};

TEST_F(Shell, MenuBarHoldsTheGermanMenuTree) {
    start();
    const Menu& bar = *app->menuBar->menu;
    const auto& expected = expectedMenus();
    // The sizes are asserted before the loops index both lists in step; a plain EXPECT would go on
    // and read past the shorter one.
    ASSERT_EQ(bar.items.size(), expected.size());
    for (size_t m = 0; m < expected.size(); ++m) {
        const MenuItem& title = bar.items[m];
        // The table is UTF-8 like the source, while the menu keeps its names in CP437, so the
        // expected label is converted first. The key texts are plain ASCII and need no conversion.
        EXPECT_EQ(title.name, cp437::fromUtf8(expected[m].title));
        EXPECT_EQ(title.helpCtx, expected[m].helpCtx) << expected[m].title;
        // The next line dereferences subMenu, so a title without one has to end the test here.
        ASSERT_TRUE(title.subMenu);
        ASSERT_EQ(title.subMenu->items.size(), expected[m].items.size()) << expected[m].title;
        for (size_t i = 0; i < expected[m].items.size(); ++i) {
            const MenuItem& item = title.subMenu->items[i];
            const ItemRow& row = expected[m].items[i];
            // Names the item in every failure below, since the numbers alone would not tell which
            // row differs.
            SCOPED_TRACE(std::string(row.label));
            EXPECT_EQ(item.name, cp437::fromUtf8(row.label));
            EXPECT_EQ(item.keyText, row.keyText);
            EXPECT_EQ(item.keyCode, row.key);
            EXPECT_EQ(item.command, row.command);
            EXPECT_EQ(item.helpCtx, row.helpCtx);
        }
    }
    // The seven titles, each with two blanks before it and two after the last, fill exactly 64
    // columns. The tildes of the stored names must not show up here.
    EXPECT_EQ(terminal.rowText(0).substr(0, 64),
              "  Datei  Bearbeiten  Suchen  Rechtschr.  Option  Fenster  Info  ");
}

TEST_F(Shell, WithoutAnEditorItsCommandsAndTheMissingWorkAreGreyed) {
    start();
    // Asks for the command state itself rather than for menu items, which also covers commands
    // that have no item in the table, such as cmdAddressFromText and cmdAddressInsert.
    for (uint16_t c : {cmdPrint,         cmdInsertFile,
                       cmdLearnWord,     cmdLearnText,
                       cmdSpellCheck,    cmdReplaceSpecialChars,
                       cmdCut,           cmdCopy,
                       cmdPaste,         cmdUndo,
                       cmdClear,         cmdFormatText,
                       cmdQuote,         cmdSave,
                       cmdSaveAs,        cmdFind,
                       cmdReplace,       cmdSearchAgain,
                       cmdInsertChar,    cmdAddressFromText,
                       cmdAddressInsert, cmdRedo,
                       cmdSuggestions,   cmdSynonyms})
        EXPECT_FALSE(View::commandEnabled(c)) << c;
    // Item by item: which ones can be chosen now.
    std::vector<uint16_t> usable;
    // Collects in menu order, and the vectors are compared as a whole. A newly enabled item, a
    // missing one or a changed order therefore all fail. The separator must count as not enabled,
    // or its command 0 would turn up in the list.
    for (const MenuItem& title : app->menuBar->menu->items)
        for (const MenuItem& item : title.subMenu->items)
            if (item.enabled()) usable.push_back(item.command);
    // With no window open cmdNext and cmdPrev are absent, while cmdTile and cmdCascade can still
    // be chosen.
    EXPECT_EQ(usable, (std::vector<uint16_t>{cmdNew,
                                             cmdOpen,
                                             cmdDosShell,
                                             cmdQuit,
                                             cmdShowClipboard,
                                             cmdAddressBook,
                                             cmdNewDictionary,
                                             cmdLoadDictionary,
                                             cmdSaveDictionary,
                                             cmdSaveDictionaryAs,
                                             cmdSaveDictionaryAsText,
                                             cmdDictionaryInfo,
                                             cmdRemoveWord,
                                             cmdSpellingOptions,
                                             cmdSystemDictionary,
                                             cmdEditorOptions,
                                             cmdColours,
                                             cmdTools,
                                             cmdSaveOptions,
                                             cmdTile,
                                             cmdCascade,
                                             cmdAbout}));
    // A greyed item's key does nothing.
    Event e = Event::keyDown(kb::altT);
    // An item that can be chosen turns the key event into its command in place, as Ctrl+F6 does in
    // a later test. Here the event has to come back as the key press it was.
    app->menuBar->handleEvent(e);
    EXPECT_EQ(e.what, evKeyDown);
}

// Greyed as at the start, again once the last window is closed.
TEST_F(Shell, WindowCommandsAreGreyedWhileNoWindowIsOpen) {
    start();
    // Compares two colours on the status line instead of expecting a fixed attribute, so the check
    // does not depend on the palette. Columns 44 and 5 lie inside the two words.
    auto greyed = [&] {
        terminal.flush();
        // "Schließen" of "Alt+F3 Schließen" against "Hilfe", which is never greyed.
        return terminal.cell(44, 24).attr != terminal.cell(5, 24).attr;
    };
    const uint16_t windowCommands[] = {cmdClose, cmdNext, cmdPrev, cmdZoom, cmdResize};
    // Round 0 starts from the fresh program and round 1 from the state after the close, so the
    // same checks prove that the commands are switched off again.
    for (int round = 0; round < 2; ++round) {
        for (uint16_t c : windowCommands) EXPECT_FALSE(View::commandEnabled(c)) << round << c;
        EXPECT_TRUE(greyed()) << round;
        EditWindow* w = openEditWindow(*app, "");
        // The command states and the status line are read after the pump, when the application has
        // handled the new window.
        test::pump(*app, terminal);
        for (uint16_t c : windowCommands) EXPECT_TRUE(View::commandEnabled(c)) << round << c;
        EXPECT_FALSE(greyed()) << round;
        // The pointer is not used after this call, as the window is on its way out; the second
        // pump lets the application finish the close.
        w->close();
        test::pump(*app, terminal);
    }
}

TEST_F(Shell, StatusAndMenuKeysGiveTheirCommands) {
    start();
    // Alt+F3, F5, Ctrl+F5 and F6 belong to commands that are disabled without a window and would
    // not be delivered.
    openEditWindow(*app, "");  // the window commands need one
    const std::pair<uint16_t, uint16_t> statusKeys[] = {
        {kb::f1, cmdHelp},        {kb::altF3, cmdClose},   {kb::altX, cmdQuit},
        {kb::f8, cmdTranslate},   {kb::shiftF5, cmdTool1}, {kb::shiftF6, cmdTool2},
        {kb::shiftF7, cmdTool3},  {kb::shiftF8, cmdTool4}, {kb::shiftF9, cmdTool5},
        {kb::shiftF10, cmdTool6}, {kb::f10, cmdMenu},      {kb::f5, cmdZoom},
        {kb::ctrlF5, cmdResize},  {kb::f6, cmdNext},
    };
    for (auto [key, command] : statusKeys) {
        terminal.key(key);
        Event e;
        // The qualified call runs the base class version and bypasses the override of the editor
        // application, so the translated event can be examined.
        app->Application::getEvent(e);  // without the help window that F1 opens
        EXPECT_EQ(e.what, evCommand) << std::hex << key;
        EXPECT_EQ(e.message.command, command) << std::hex << key;
    }
    // Ctrl+F6 is not among the status keys above; the menu bar itself rewrites the key event into
    // the command.
    Event e = Event::keyDown(kb::ctrlF6);
    app->menuBar->handleEvent(e);
    EXPECT_EQ(e.message.command, cmdPrev);
    // In CP437 each umlaut and the ß take one byte, so 68 bytes are also 68 screen columns.
    EXPECT_EQ(
        terminal.rowText(24).substr(0, 68),
        cp437::fromUtf8(" F1 Hilfe  F2 Speichern  F3 Öffnen  Alt+F3 Schließen  Alt+X Beenden "));
}

TEST_F(Shell, F1InAMenuShowsTheHighlightedItemsTopicAndF1InHelpTheOverview) {
    // The contexts match the help numbers of the menu table: 2 belongs to "Neu" and 3 to "Öffnen".
    // Context 0 is the overview. The file has to be there before help is first asked for.
    test::writeHelpFile(
        file("pelto.hlp"),
        {{{0}, "Thema Index", {}}, {{2}, "Thema Neu", {}}, {{3}, "Thema Datei", {}}});
    start();
    // Counts the windows instead of looking for one, because F1 inside help must reuse the open
    // window.
    auto helpWindows = [this] {
        int n = 0;
        for (View* v : app->children()) n += dynamic_cast<HelpWindow*>(v) != nullptr;
        return n;
    };
    auto screenHas = [this](std::string_view text) {
        for (int y = 0; y < 25; ++y)
            if (terminal.rowText(y).find(text) != std::string::npos) return true;
        return false;
    };
    // Alt+D opens "Datei": the first usable item, "~N~eu", is highlighted.
    terminal.key(kb::altD);
    // The menu is still open, so the topic comes from its highlighted item and not from the
    // desktop.
    terminal.key(kb::f1);
    terminal.probe([&] {
        EXPECT_EQ(helpWindows(), 1);
        EXPECT_TRUE(screenHas("Thema Neu"));
    });
    terminal.key(kb::f1);  // inside help: the overview, no second window
    terminal.probe([&] {
        EXPECT_EQ(helpWindows(), 1);
        EXPECT_TRUE(screenHas("Thema Index"));
        // While help is open, the status line at the bottom offers the overview under F1 in place
        // of the normal hints.
        EXPECT_NE(terminal.rowText(24).find(cp437::fromUtf8("F1 Hilfe-Übersicht")),
                  std::string::npos);
    });
    // Esc closes just the help window. The menu under it is still active, so Down moves from "Neu"
    // to "Öffnen", whose context is 3.
    terminal.key(kb::esc);
    terminal.key(kb::down);
    terminal.key(kb::f1);
    terminal.probe([&] { EXPECT_TRUE(screenHas("Thema Datei")); });
    terminal.key(kb::esc);
    terminal.key(kb::esc);
    terminal.key(kb::altX);
    // Everything above was only queued and is played back here. The probes capture local lambdas
    // by reference, so the run has to happen inside this scope.
    app->run();
    // Expectations inside a probe that did not run would go unnoticed, so the test also demands
    // that all of them were reached.
    EXPECT_TRUE(terminal.probesDone());
}

TEST_F(Shell, AltF1WalksBackThroughTheVisitedTopics) {
    // Each page links to the next by its context number, which makes a chain 0, 1, 2 that Enter
    // can follow.
    test::writeHelpFile(file("pelto.hlp"), {{{0}, "Seite A nach B", {{"B", 1}}},
                                            {{1}, "Seite B nach C", {{"C", 2}}},
                                            {{2}, "Seite C", {}}});
    start();
    // Gives the context of the first help window found, or -1 when there is none. As no topic has
    // a negative context, -1 stands for closed help.
    auto shown = [this] {
        for (View* v : app->children())
            if (auto* w = dynamic_cast<HelpWindow*>(v))
                return static_cast<int>(w->viewer->currentContext());
        return -1;
    };
    std::vector<int> seen;
    auto record = [&] { seen.push_back(shown()); };
    terminal.key(kb::f1);
    terminal.probe(record);
    terminal.key(kb::enter);
    terminal.probe(record);
    terminal.key(kb::enter);
    terminal.probe(record);
    // One step more than there are pages to go back to, which tests the end of the history.
    for (int i = 0; i < 3; ++i) {
        terminal.key(kb::altF1);
        terminal.probe(record);
    }
    terminal.key(kb::esc);
    terminal.probe(record);
    terminal.key(kb::altX);
    app->run();
    // F1 and two links give 0, 1, 2. The three steps back give 1, 0 and again 0, as the first page
    // stays when nothing lies before it. Esc then gives -1. The length of the list also shows that
    // all seven probes ran.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 1, 0, 0, -1}));
}

TEST_F(Shell, MissingHelpFileShowsTheErrorBox) {
    start();
    // This test writes no help file, so the request for help ends in the error box.
    terminal.key(kb::f1);
    terminal.probe([&] {
        EXPECT_NE(terminal.rowText(10).find(cp437::fromUtf8("Konnte Hilfe-Datei nicht öffnen.")),
                  std::string::npos)
            << terminal.rowText(10);
        EXPECT_NE(terminal.rowText(8).find("Fehler"), std::string::npos);
    });
    terminal.key(kb::esc);
    terminal.key(kb::altX);
    app->run();
    EXPECT_TRUE(terminal.probesDone());
}

TEST_F(Shell, RightAndMiddleButtonsDoNothing) {
    start();
    // The clicks hit a menu title and a status item, two places where the left button would start
    // something.
    for (uint8_t buttons : {mbRightButton, mbMiddleButton}) {
        terminal.mouse(TerminalEvent::Kind::mouseDown, 3, 0, buttons);  // "Datei"
        terminal.mouse(TerminalEvent::Kind::mouseUp, 3, 0, 0);
        terminal.mouse(TerminalEvent::Kind::mouseDown, 28, 24, buttons);  // "F3 Öffnen"
        terminal.mouse(TerminalEvent::Kind::mouseUp, 28, 24, 0);
    }
    terminal.probe([&] {
        // The desktop still has the focus and no window or dialog has been opened on it.
        EXPECT_EQ(app->current, app->desktop);
        EXPECT_EQ(app->desktop->current, nullptr);
    });
    // The same spot without a button argument does open the menu. This control shows that the
    // clicks above failed because of their button and not because of their position.
    terminal.mouse(TerminalEvent::Kind::mouseDown, 3, 0);
    terminal.probe([&] { EXPECT_NE(dynamic_cast<MenuView*>(app->current), nullptr); });
    terminal.mouse(TerminalEvent::Kind::mouseUp, 3, 0, 0);
    terminal.key(kb::esc);
    terminal.key(kb::esc);
    terminal.key(kb::altX);
    app->run();
    EXPECT_TRUE(terminal.probesDone());
}

// After a menu has been opened and closed, by key or by mouse, a click on the desktop still
// reaches the window under it.
TEST_F(Shell, TheMouseStillWorksAfterAMenuWasClosed) {
    start();
    // One window for each round: every click on the close icon removes the one on top. A click
    // that got lost would leave a window number in use.
    openEditWindow(*app, "");
    openEditWindow(*app, "");
    for (bool byMouse : {false, true}) {
        if (byMouse) {
            terminal.mouse(TerminalEvent::Kind::mouseDown, 3, 0);
            terminal.mouse(TerminalEvent::Kind::mouseUp, 3, 0, 0);
        } else {
            terminal.key(kb::altD);
        }
        terminal.key(kb::esc);
        terminal.key(kb::esc);
        terminal.mouse(TerminalEvent::Kind::mouseDown, 3, 1);  // the close icon
        terminal.mouse(TerminalEvent::Kind::mouseUp, 3, 1, 0);
    }
    terminal.probe([&] {
        // Both numbers are free only if the click worked after the keyboard round and after the
        // mouse round.
        EXPECT_FALSE(app->windowNumberInUse[1]);
        EXPECT_FALSE(app->windowNumberInUse[2]);
    });
    terminal.key(kb::altX);
    app->run();
    EXPECT_TRUE(terminal.probesDone());
}

TEST_F(Shell, MessageBoxLayoutAndAnswers) {
    start();
    // Ja, Nein and Abbruch: three buttons of 10 with gaps of 2, centred in 40 columns.
    terminal.probe([&] {
        auto* box = dynamic_cast<Dialog*>(app->desktop->current);
        // ASSERT leaves just the lambda and not the test, but that is enough to keep the null
        // pointer from being used below.
        ASSERT_NE(box, nullptr);
        // Bounds count from the desktop, which begins below the menu bar, so top 7 is screen row
        // 8, where the title is found in other tests.
        EXPECT_EQ(box->getBounds(), Rect(20, 7, 60, 16));
        EXPECT_EQ(box->title, "Information");
        std::vector<Rect> buttons;
        // The child list runs from the last button to the first. Inserting at the front turns it
        // round, so the result reads from left to right.
        for (View* v : box->children())
            if (dynamic_cast<Button*>(v)) buttons.insert(buttons.begin(), v->getBounds());
        EXPECT_EQ(buttons,
                  (std::vector<Rect>{Rect(3, 6, 13, 8), Rect(15, 6, 25, 8), Rect(27, 6, 37, 8)}));
        EXPECT_NE(terminal.rowText(10).find("Datei x.txt"), std::string::npos)
            << terminal.rowText(10);
    });
    // Queued before the call because messageBox() returns only when it has an answer. Enter
    // presses the default button, here Ja.
    terminal.key(kb::enter);
    EXPECT_EQ(messageBox("%s %s", {std::string("Datei"), std::string("x.txt")},
                         mfInformation | mfYesButton | mfNoButton | mfCancelButton),
              cmdYes);
    // Esc answers Cancel whatever the buttons are.
    for (uint16_t flags : {0xB02, 0x401, 0x300, 0x301, 0xC00, 0x1000 | mfOnScreen}) {
        terminal.key(kb::esc);
        EXPECT_EQ(messageBox("Frage", {}, flags), cmdCancel) << std::hex << flags;
    }
}

TEST_F(Shell, AboutBoxShowsTheVersion) {
    start();
    terminal.probe([&] {
        std::string row = terminal.rowText(10);
        // The 17 characters of the text are centred in the 35 columns of the text area, with 9
        // blanks on either side.
        EXPECT_EQ(row.substr(23, 35), "         Pelto Version 1.4         ") << row;
        EXPECT_NE(terminal.rowText(8).find("Information"), std::string::npos);
    });
    terminal.key(kb::enter);
    Event e = Event::command(cmdAbout);
    // Returns after the queued Enter has closed the box. The event must then be cleared, so that
    // no other view handles the command again.
    app->handleEvent(e);
    EXPECT_EQ(e.what, evNothing);
    EXPECT_TRUE(terminal.probesDone());
}

TEST_F(Shell, SaveOptionsWritesTheOptionsFileByteForByte) {
    start();
    Event e = Event::command(cmdSaveOptions);
    app->handleEvent(e);
    // The length is given because the data contains zero bytes, at which a plain literal would
    // end. Bytes 8 and 9 are optLineLength, low byte first: 0x46 is 70.
    std::string expected("\xE8\x03\x02\x00\x01\x00\x0F\x00\x46\x00", 10);
    // The options file holds the first 137 entries; the program's own colours go elsewhere.
    std::string palette(presetPalette(ColourPreset::terMail, ScreenKind::colour).substr(0, 137));
    // A string is stored as a length byte and a fixed field of 255 bytes, padded with zeros: 1 +
    // 137 + 118 = 256 bytes. The dictionary name below has the same form with length 10, so the
    // whole file is 10 + 256 + 256 = 522 bytes.
    expected += static_cast<char>(palette.size()) + palette + std::string(255 - 137, '\0');
    expected += std::string("\x0ANONAME.WOB") + std::string(255 - 10, '\0');
    EXPECT_EQ(readFile(file("pelto.opt")), expected);
    // Saving the options writes the history file as well.
    EXPECT_EQ(readFile(file("history.dat")), std::string("\x01\x00\x00", 3));
}

TEST_F(Shell, EveryQuitAttemptWritesTheOptionsEvenWhenAWindowRefuses) {
    start();
    app->insertWindow(std::make_unique<RefusingWindow>());
    // Changed after start(), so finding 55 in the file proves that it was written by the quit
    // attempt and with the current values.
    pelto::options().optLineLength = 55;
    EXPECT_FALSE(app->valid(cmdQuit));
    // 55 is 0x37 and is stored low byte first.
    EXPECT_EQ(readFile(file("pelto.opt")).substr(8, 2), std::string("\x37\x00", 2));
    EXPECT_TRUE(app->valid(cmdClose));
}

TEST_F(Shell, OptionsFileColoursTheScreenAndHistoryIsLoaded) {
    // The options file must exist before start() reads it, so the test writes one by itself.
    Options stored;
    setDefaultOptions(stored);
    // In this palette every entry holds its own number, so the attribute of a screen cell tells
    // which entry coloured it.
    stored.optPalette = test::identityPalette(137);
    pelto::options() = stored;
    registerOptionsType();
    ASSERT_TRUE(saveOptions(home.string() + "/", [](std::string_view, uint16_t) {}));
    // Clears the global options again; the colours checked below can then come only from the file.
    pelto::options() = Options{};
    start();
    EXPECT_EQ(terminal.cell(0, 0).attr, 2);    // menu bar: entry 2
    EXPECT_EQ(terminal.cell(40, 10).attr, 1);  // desktop: entry 1
}

TEST_F(Shell, WaitBoxIsAFixedGrayBoxWithCentredText) {
    start();
    auto* box =
        app->insertWindow(std::make_unique<WaitBox>("\x03"
                                                    "Bitte warten..."));
    ASSERT_NE(box, nullptr);
    // No event loop runs in this test, so the box is drawn and sent to the terminal by hand.
    app->redrawAll();
    terminal.flush();
    EXPECT_EQ(box->getBounds(), Rect(25, 9, 55, 14));
    auto* dialog = static_cast<WaitBox*>(box);
    EXPECT_EQ(dialog->flags, 0);
    EXPECT_EQ(dialog->title, "");
    // Inside the frame the box is 28 columns wide. The 15 characters leave 13 blanks, split into 6
    // on the left and 7 on the right.
    EXPECT_EQ(terminal.text(26, 12, 28), "      Bitte warten...       ");
}

TEST_F(Shell, CriticalErrorsShowGermanBoxesAndFail) {
    start();
    const std::pair<int, const char*> cases[] = {
        {2, "Keine Diskette im Laufwerk /mnt"},
        {11, "Lesefehler auf Laufwerk /mnt"},
        {14, "Fehler beim Zugriff auf externes Gerät."},
        {15, "Unzulässiges Laufwerk"},
    };
    for (auto [code, text] : cases) {
        terminal.probe(
            [&, text = std::string(text)] { EXPECT_EQ(messageText(), cp437::fromUtf8(text)); });
        terminal.key(kb::enter);
        // Enter only dismisses these boxes; unlike the prompt further down they offer no retry, so
        // the result is a failure.
        EXPECT_EQ(criticalError(code, "/mnt"), criticalFail);
    }
    EXPECT_TRUE(terminal.probesDone());
    // The framework's prompt for other codes: Enter retries, Esc fails.
    terminal.probe([&] { EXPECT_NE(terminal.rowText(24).find("Retry"), std::string::npos); });
    terminal.key(kb::enter);
    // This prompt stands on the bottom row instead of in a box, which is why the probe reads row
    // 24.
    EXPECT_EQ(criticalError(0, "/mnt"), criticalRetry);
    terminal.key(kb::esc);
    EXPECT_EQ(criticalError(0, "/mnt"), criticalFail);
    failCriticalErrors = true;
    EXPECT_EQ(criticalError(2, "/mnt"), criticalFail);  // no box: no input is needed
    // The flag is global and would silence the boxes in later tests if it stayed set.
    failCriticalErrors = false;
}

// A socket opens with the error of a device that cannot be reached: the device box comes first,
// then the editor's own read error.
TEST_F(Shell, TheFileLayerReportsAFailedDeviceThroughTheCriticalErrorHandler) {
    start();
    // The object has to live until the open below has been tried, so it stays in the scope of the
    // test.
    test::BoundSocket device(file("geraet"));
    terminal.probe([&] {
        EXPECT_EQ(messageText(), cp437::fromUtf8("Fehler beim Zugriff auf externes Gerät."));
    });
    terminal.key(kb::enter);
    terminal.probe([&] {
        EXPECT_NE(messageText().find("Fehler beim Lesen der Datei"), std::string::npos)
            << messageText();
    });
    terminal.key(kb::enter);
    // Both boxes appear inside this one call, in the order in which their probes were queued.
    // After the second one the open gives up and returns no window.
    EXPECT_EQ(openEditWindow(*app, file("geraet")), nullptr);
    EXPECT_TRUE(terminal.probesDone());
}

TEST_F(Shell, AStreamErrorWhileRunningIsShownAndTheProgramGoesOn) {
    start();
    terminal.probe([&] {
        EXPECT_NE(terminal.rowText(11).find("Read beyond end of stream"), std::string::npos)
            << terminal.rowText(11);
    });
    terminal.key(kb::enter);
    MemoryIStream in(std::string("\x01", 1));
    // Four bytes are wanted and one is there. The error box opens from within this read, so the
    // Enter that closes it is already queued, and control comes back here with the error kept in
    // the status.
    in.read32();
    EXPECT_EQ(in.status(), streamReadError);
    EXPECT_TRUE(terminal.probesDone());
}

}  // namespace pelto
