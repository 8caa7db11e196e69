/*
 * Builds the menu bar, the status line with its keys, and the set of commands that need an editor.
 * Each menu function makes one pull-down from item calls, and makeMenuBar joins them under their
 * titles. The command number ties the parts together: a command may stand in a menu, in the status
 * line and in editorBoundCommands, and the handlers see only the number, whichever way it was
 * chosen.
 */
#include "app/menu_tree.hpp"

#include <algorithm>
#include <array>

#include "app/commands.hpp"
#include "editor/editor_commands.hpp"
#include "framework/help_viewer.hpp"
#include "framework/menu_view.hpp"
#include "framework/status_line.hpp"
#include "platform/cp437.hpp"
#include "platform/keys.hpp"

namespace pelto {

namespace {

// The help context comes before the key here, but after it in MenuItem::item. Both are uint16_t,
// so swapped arguments compile without a word. Key 0 gives an item without a shortcut.
MenuItem item(std::string_view name, uint16_t command, uint16_t helpCtx, uint16_t key = 0,
              std::string_view keyText = {}) {
    return MenuItem::item(name, command, key, helpCtx, keyText);
}

// An empty text makes an entry that shows nothing in the status line while its key still works.
StatusItem key(std::string_view text, uint16_t keyCode, uint16_t command) {
    return {std::string(text), keyCode, command};
}

Menu fileMenu() {
    // The letter between tildes is the one that picks the item. Literals with umlauts need _cp to
    // get into code page 437; plain ASCII is the same in both. The key text at the end is only
    // displayed, so it has to be changed along with the key code, and F2, F3 and Alt+X also in the
    // status line below.
    return Menu::of(item("~N~eu", cmdNew, 2), item("Ö~f~fnen..."_cp, cmdOpen, 3, kb::f3, "F3"),
                    item("~S~peichern", cmdSave, 4, kb::f2, "F2"),
                    item("Speichern ~u~nter...", cmdSaveAs, 5),
                    item("~Z~eichensatz...", cmdCharset, 60), item("~D~rucken", cmdPrint, 6),
                    MenuItem::separator(), item("D~O~S aufrufen", cmdDosShell, 7),
                    item("~B~eenden", cmdQuit, 8, kb::altX, "Alt+X"));
}

// Help contexts belong to the item and not to its place: the second item has 15, the third 11. An
// item that is moved keeps its number, or F1 shows the wrong topic.
Menu editMenu() {
    // The editors take Ctrl+U themselves; the menu only names it.
    return Menu::of(item("~R~ückgängig"_cp, cmdUndo, 10, kb::noKey, "Strg+U"),
                    item("~W~iederherstellen", cmdRedo, 15, kb::ctrlZ, "Strg+Z"),
                    item("~A~usschneiden", cmdCut, 11, kb::shiftDel, "Umschalt+Entf"),
                    item("~K~opieren", cmdCopy, 12, kb::ctrlIns, "Strg+Einfg"),
                    item("~E~infügen"_cp, cmdPaste, 13, kb::shiftIns, "Umschalt+Einfg"),
                    item("D~a~tei einfügen"_cp, cmdInsertFile, 14, kb::altA, "Alt+A"),
                    item("~L~öschen"_cp, cmdClear, 16, kb::ctrlDel, "Strg+Entf"),
                    item("~Z~wischenablage anzeigen", cmdShowClipboard, 19),
                    item("~Q~uote", cmdQuote, 17),
                    item("~T~ext formatieren", cmdFormatText, 18, kb::altT, "Alt+T"),
                    item("~I~nternet Adresse", cmdAddressBook, 20),
                    item("Zei~c~hen einfügen"_cp, cmdInsertChar, 21));
}

Menu searchMenu() {
    return Menu::of(item("S~u~chen nach...", cmdFind, 23, kb::altU, "Alt+U"),
                    item("~E~rsetzen...", cmdReplace, 24, kb::altE, "Alt+E"),
                    item("~W~eitersuchen", cmdSearchAgain, 25, kb::f7, "F7"));
}

// Special characters, check, suggestions, synonyms and the two learning commands are also in
// editorBoundCommands and start disabled. The commands for dictionary files and for removing a
// word are not, so they can be chosen with no text open.
Menu spellingMenu() {
    return Menu::of(item("~S~onderzeichen ersetzen", cmdReplaceSpecialChars, 27),
                    item("~R~echtschreibprüfung"_cp, cmdSpellCheck, 28, kb::f4, "F4"),
                    item("~V~orschläge..."_cp, cmdSuggestions, 38, kb::shiftF4, "Umschalt+F4"),
                    item("S~y~nonyme...", cmdSynonyms, 51, kb::ctrlF8, "Strg+F8"),
                    item("~N~eues Wörterbuch"_cp, cmdNewDictionary, 29),
                    item("Wörterbuch l~a~den..."_cp, cmdLoadDictionary, 30),
                    item("Wörterbuch s~p~eichern"_cp, cmdSaveDictionary, 31),
                    item("Wörterb. speich. ~u~nter..."_cp, cmdSaveDictionaryAs, 32),
                    item("Als Text spei~c~hern...", cmdSaveDictionaryAsText, 33),
                    item("Wörterbuch ~I~nfo"_cp, cmdDictionaryInfo, 34),
                    item("~T~ext lernen...", cmdLearnText, 35),
                    item("Wort ~l~ernen...", cmdLearnWord, 36, kb::altL, "Alt+L"),
                    item("Wort ~e~ntfernen...", cmdRemoveWord, 37));
}

// None of these commands is in editorBoundCommands, so the settings can be reached without an open
// text.
Menu optionMenu() {
    return Menu::of(item("~R~echtschreibung...", cmdSpellingOptions, 40),
                    item("S~y~stemwörterbuch..."_cp, cmdSystemDictionary, 50),
                    item("~E~ditor...", cmdEditorOptions, 41), item("~F~arben...", cmdColours, 42),
                    item("~T~ools...", cmdTools, 43), item("~S~peichern", cmdSaveOptions, 45));
}

Menu windowMenu() {
    // One help topic serves all four items, and makeMenuBar gives the same number 46 to the menu's
    // title; the two must be kept equal.
    constexpr uint16_t hcWindow = 46;
    return Menu::of(item("~N~ebeneinander", cmdTile, hcWindow),
                    item("Ü~b~erlappend"_cp, cmdCascade, hcWindow),
                    item("Nä~c~hstes"_cp, cmdNext, hcWindow, kb::f6, "F6"),
                    item("V~o~rheriges", cmdPrev, hcWindow, kb::ctrlF6, "Strg+F6"));
}

}  // namespace

// EditorApp disables this set at start-up, before any text is open. A new command that works on
// the focused text belongs in here, otherwise it is offered when there is nothing to work on.
// cmdAddressFromText and cmdAddressInsert stand in the set although no menu here has them;
// cmdAddressBook is left out, as the application also runs it without an editor.
CommandSet editorBoundCommands() {
    return {cmdPrint,         cmdInsertFile,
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
            cmdSuggestions,   cmdSynonyms,
            cmdCharset};
}

std::unique_ptr<MenuBar> makeMenuBar(const Rect& bounds) {
    // The number after a title is the help context of the title itself, mostly the one just before
    // those of its items: 9 for the edit menu, whose items have 10 to 21.
    Menu bar = Menu::of(MenuItem::submenu("~D~atei", 1, fileMenu()),
                        MenuItem::submenu("~B~earbeiten", 9, editMenu()),
                        MenuItem::submenu("~S~uchen", 22, searchMenu()),
                        MenuItem::submenu("~R~echtschr.", 26, spellingMenu()),
                        MenuItem::submenu("~O~ption", 39, optionMenu()),
                        MenuItem::submenu("~F~enster", 46, windowMenu()),
                        MenuItem::submenu("~I~nfo", 0, Menu::of(item("~C~opyright", cmdAbout, 0))));
    return std::make_unique<MenuBar>(bounds, std::move(bar));
}

std::unique_ptr<StatusLine> makeStatusLine(const Rect& bounds) {
    // The status line picks a definition by the current help context; this one covers everything
    // below the help window. Within it the order counts, because the first entry with a matching
    // key is used: the tool keys have to stay ahead of the standard keys.
    StatusDef program{0,
                      hcHelpWindow - 1,
                      {
                          key("~F1~ Hilfe", kb::f1, cmdHelp),
                          key("~F2~ Speichern", kb::f2, cmdSave),
                          key("~F3~ Öffnen"_cp, kb::f3, cmdOpen),
                          key("~Alt+F3~ Schließen"_cp, kb::altF3, cmdClose),
                          key("~Alt+X~ Beenden", kb::altX, cmdQuit),
                          key("", kb::f8, cmdTranslate),
                          key("", kb::shiftF5, cmdTool1),
                          key("", kb::shiftF6, cmdTool2),
                          key("", kb::shiftF7, cmdTool3),
                          key("", kb::shiftF8, cmdTool4),
                          key("", kb::shiftF9, cmdTool5),
                          key("", kb::shiftF10, cmdTool6),
                          // The framework's standard keys; Shift+F6 above wins over cmdPrev.
                          key("", kb::altX, cmdQuit),
                          key("", kb::f10, cmdMenu),
                          key("", kb::altF3, cmdClose),
                          key("", kb::f5, cmdZoom),
                          key("", kb::ctrlF5, cmdResize),
                          key("", kb::f6, cmdNext),
                          key("", kb::shiftF6, cmdPrev),
                      }};
    // Starts exactly where the first range ends and goes up to the largest 16-bit value, so each
    // context has one definition and no more. F1 therefore changes its meaning inside the help
    // window, from opening the help to showing its index.
    StatusDef help{hcHelpWindow,
                   0xFFFF,
                   {
                       key("~F1~ Hilfe-Übersicht"_cp, kb::f1, cmdHelpIndex),
                       key("~Alt+F1~ Vorheriges Thema", kb::altF1, cmdHelpPrevious),
                   }};
    return std::make_unique<StatusLine>(bounds, std::vector<StatusDef>{program, help});
}

}  // namespace pelto
