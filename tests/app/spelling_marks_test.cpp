// The marks of unknown words while typing, on the whole program with a small system dictionary.
#include <chrono>
#include <fstream>
#include <thread>

#include "app/app_fixture.hpp"
#include "app/commands.hpp"
#include "app/edit_window.hpp"
#include "editor/options.hpp"
#include "message/message_commands.hpp"
#include "platform/keys.hpp"
#include "spelling/mark_checker.hpp"
#include "spelling/program_dictionary.hpp"
#include "spelling/suggestion_worker.hpp"

namespace pelto {
namespace {

namespace fs = std::filesystem;

// The "TerMail" colour of "Unbekanntes Wort": light red on black.
constexpr uint8_t unknownColour = 0x0C;

struct SpellingMarksApp : test::AppFixture {
    fs::path previousDir = fs::current_path();
    Options savedOptions = options();
    EditWindow* window = nullptr;

    SpellingMarksApp() {
        fs::current_path(home);
        std::ofstream(home / "klein.aff") << "SET UTF-8\n";
        std::ofstream(home / "klein.dic") << "5\nDas\nist\nhier\nund\nfalsch\n";
        std::ofstream(home / "systemwb.txt") << "klein\n";
    }
    ~SpellingMarksApp() override {
        fs::current_path(previousDir);
        options() = savedOptions;
    }
    void open(const char* text) {
        std::ofstream(home / "brief.txt") << text;
        start();
        window = openEditWindow(*app, "brief.txt");
        finishDictionaryLoad();
        settle();
    }
    // Runs idle moments until the dictionaries are loaded and the checker has answered.
    void settle() {
        for (int i = 0; i < 200; ++i) {
            Event e;
            app->getEvent(e);
            if (e.what != evNothing) app->handleEvent(e);
            if (dictionariesLoaded() && !markChecker().busy() && e.what == evNothing && i > 2)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        terminal.flush();
    }
    // Whether the text's columns from..to-1 of a row of the window (its first line by default)
    // are drawn as an unknown word.
    bool marked(int from, int to, int row = 0) {
        for (int x = from; x < to; ++x) {
            const Cell c = terminal.cell(1 + x, 2 + row);
            if (c.attr != unknownColour || !c.underline) return false;
        }
        return true;
    }
    bool plain(int from, int to) {
        for (int x = from; x < to; ++x)
            if (terminal.cell(1 + x, 2).underline) return false;
        return true;
    }
};

TEST_F(SpellingMarksApp, UnknownWordsAreMarkedAndTheWordAtTheCursorOnlyOnceLeft) {
    open("Das ist falsh und flasch hier");
    // The cursor starts on "Das", a known word.
    EXPECT_TRUE(marked(8, 13)) << "falsh";
    EXPECT_TRUE(marked(18, 24)) << "flasch";
    EXPECT_TRUE(plain(0, 8) && plain(13, 18) && plain(24, 29));
    MailEditor& editor = *window->editor;
    editor.moveCursor(13, 0);  // right behind "falsh"
    settle();
    EXPECT_TRUE(plain(8, 13));
    EXPECT_TRUE(marked(18, 24));
    // Typing at the word makes it another one, checked anew once the cursor has left it.
    terminal.key('x');
    terminal.key(kb::right);
    settle();
    EXPECT_TRUE(marked(8, 14)) << "falshx";
}

// The cursor leaving the word being typed later, with no key typed since, has it checked.
TEST_F(SpellingMarksApp, TheWordBeingTypedIsCheckedWhenTheCursorLeavesItLater) {
    open("Das ist falsh und flasch hier");
    MailEditor& editor = *window->editor;
    editor.moveCursor(13, 0);
    terminal.key('x');
    settle();
    EXPECT_TRUE(plain(8, 14)) << "falshx, being typed";
    terminal.key(kb::right);
    settle();
    EXPECT_TRUE(marked(8, 14)) << "falshx, left";
}

// Letters typed into the word at the cursor, an idle moment after each, move the other marks of
// the line along; the word is marked once the cursor leaves it.
TEST_F(SpellingMarksApp, TypingInsideTheWordAtTheCursorLeavesTheOtherMarksWhereTheyBelong) {
    open("Das ist falsh und flasch hier");
    window->editor->moveCursor(7, 0);  // right behind "ist"
    for (const char c : {'x', 'y'}) {
        terminal.key(c);
        settle();
    }
    EXPECT_TRUE(plain(0, 10)) << "istxy, being typed";
    EXPECT_TRUE(marked(10, 15)) << "falsh";
    EXPECT_TRUE(plain(15, 20));
    EXPECT_TRUE(marked(20, 26)) << "flasch";
    terminal.key(kb::end);
    settle();
    EXPECT_TRUE(marked(4, 9)) << "istxy, left";
}

// Lines scrolled into sight while a word is being typed are checked all the same.
TEST_F(SpellingMarksApp, LinesScrolledIntoSightAreCheckedWhileAWordIsBeingTyped) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "Das ist hier\n";
    open((text + "falsh und hier\n").c_str());
    MailEditor& editor = *window->editor;
    editor.moveCursor(3, 0);  // right behind the first "Das"
    terminal.key('x');
    settle();
    editor.scrollView(0, 40);  // as far as it goes
    settle();
    ASSERT_GT(editor.scrollLine, 20);
    EXPECT_TRUE(marked(0, 5, 40 - editor.scrollLine)) << "falsh";
}

// A blank typed inside the word being typed ends a word there, which is checked at once.
TEST_F(SpellingMarksApp, ABlankTypedInsideTheWordAtTheCursorSplitsIt) {
    open("Das ist falsh und flasch hier");
    MailEditor& editor = *window->editor;
    editor.moveCursor(13, 0);
    terminal.key('x');
    settle();
    EXPECT_TRUE(plain(8, 14)) << "falshx, being typed";
    terminal.key(kb::left);
    terminal.key(kb::left);
    settle();
    terminal.key(' ');
    settle();
    EXPECT_TRUE(marked(8, 12)) << "fals";
    EXPECT_TRUE(plain(12, 15)) << "hx, at the cursor";
}

// The box shows the marks on, as a system dictionary is loaded; unticked, they are off for good.
TEST_F(SpellingMarksApp, TheSpellingOptionsSwitchTheMarksOff) {
    open("Das ist falsh");
    EXPECT_TRUE(marked(8, 13));
    options().optSpellFlags = spellSkipQuotes;
    terminal.key(kb::tab);   // to the spelling check's boxes
    terminal.key(kb::down);  // "Während der Eingabe prüfen"
    terminal.key(' ');
    terminal.key(kb::enter);
    command(cmdSpellingOptions);
    EXPECT_EQ(options().optSpellFlags, spellSkipQuotes | spellMarksChosen);
    settle();
    EXPECT_TRUE(plain(0, 13));
    options().optSpellFlags |= spellMarksOn;
    settle();
    EXPECT_TRUE(marked(8, 13));
}

// Right behind a word, as after typing it, Umschalt+F4 offers the corrections of that word.
TEST_F(SpellingMarksApp, SuggestionsAreForTheWordRightBeforeTheCursor) {
    open("Das ist falsh");
    window->editor->moveCursor(13, 0);
    // Ready before the command, so that no wait box reads the keys.
    suggestionWorker().request(systemDictionary(), "falsh");
    while (!suggestionWorker().take("falsh"))
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    terminal.probe([this] { EXPECT_TRUE(shows("falsch")); });
    terminal.key(kb::enter);
    command(cmdSuggestions);
    EXPECT_EQ(textOf(*window->editor), "Das ist falsch");
}

}  // namespace
}  // namespace pelto
