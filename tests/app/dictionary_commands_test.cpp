/*
 * Runs the dictionary commands in the whole program and checks the loaded dictionary, its name in
 * the options and the files written. A test queues the answers first and then sends the command,
 * since the dialogs read the queue while the command is still running. expectThenKey() ties a
 * check of the screen to the key that answers it, and command() confirms that the queued checks
 * ran. Dictionary, options and history outlive a single program object, so the fixture puts back
 * the options and clears the history.
 */
#include "app/dictionary_commands.hpp"

#include <fstream>
#include <iterator>

#include "app/app_fixture.hpp"
#include "app/commands.hpp"
#include "app/edit_window.hpp"
#include "editor/options.hpp"
#include "framework/history_block.hpp"
#include "message/mail_editor.hpp"
#include "platform/cp437.hpp"
#include "platform/keys.hpp"
#include "spelling/dictionary.hpp"
#include "spelling/program_dictionary.hpp"
#include "spelling/suggestion_worker.hpp"

namespace pelto {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the CR LF pairs that the text export is compared with. A file that cannot be
// opened gives an empty string.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The program in its home as the current directory, with the dictionary of the options loaded.
struct DictionaryCommands : test::AppFixture {
    // Initialised before the constructor body changes the directory, so it holds the one to return
    // to.
    fs::path previousDir = fs::current_path();
    Options savedOptions = options();

    DictionaryCommands() { fs::current_path(home); }
    ~DictionaryCommands() override {
        // This runs before the base destructor, which removes home; by then home must no longer be
        // the current directory.
        fs::current_path(previousDir);
        options() = savedOptions;
        historyBlock().clear();
    }
    void startWith(const std::string& dictionaryName) {
        start();
        options().optDictionary = dictionaryName;
        // Runs the load that starting the program put off. The name has to be in the options
        // before this call, because the load takes it from there.
        finishDictionaryLoad();
    }
    // The screen's characters without blanks and frame lines, so a wrapped message reads as one.
    std::string screenLetters() {
        std::string out;
        for (int y = 0; y < 25; ++y)
            for (char c : terminal.rowText(y))
                if (c != ' ' && (static_cast<uint8_t>(c) < 0xB0 || static_cast<uint8_t>(c) > 0xDF))
                    out += c;
        return out;
    }
    // Checks, when the next key is read, that the text is on the screen, then sends the key.
    void expectThenKey(std::string_view utf8, uint16_t key) {
        // Blanks are dropped as in screenLetters(), so the text is also found where a message box
        // wraps it.
        std::string wanted;
        for (char c : cp437::fromUtf8(utf8))
            if (c != ' ') wanted += c;
        terminal.probe([this, wanted] {
            EXPECT_NE(screenLetters().find(wanted), std::string::npos) << wanted;
        });
        terminal.key(key);
    }
    void typeKeys(std::string_view text) {
        for (char c : text) terminal.key(static_cast<uint8_t>(c));
    }
    // Replaces the base version to add the check for leftover probes: an expectation that never
    // ran would otherwise pass unnoticed.
    void command(uint16_t cmd) {
        Event e = Event::command(cmd);
        app->handleEvent(e);
        test::pump(*app, terminal);
        EXPECT_TRUE(terminal.probesDone());
    }
    void saveWob(const fs::path& path, std::initializer_list<const char*> words) {
        Dictionary d;
        d.Reset(path.string());
        for (const char* w : words) d.Insert(w);
        // A failed ASSERT leaves only this function; the calling test goes on.
        ASSERT_EQ(d.Save(), 0);
    }
};

TEST_F(DictionaryCommands, FreshInstallationStartsEmptyAndSilent) {
    start();
    // No key is queued, so a message box at this point would find no answer.
    app->idle();
    EXPECT_EQ(options().optDictionary, "NONAME.WOB");
    EXPECT_EQ(dictionary().fileName, "NONAME.WOB");
    EXPECT_EQ(dictionary().GetInfo().wordCount, 0);
    EXPECT_FALSE(dictionary().modified);
}

TEST_F(DictionaryCommands, StartUpTriesProgramDirThenFallsBack) {
    saveWob(home / "DEUTSCH.WOB", {"Haus"});
    // The directory does not exist. The file is found by its bare name in home, and the options
    // then take the path where it was found.
    startWith("/nirgends/DEUTSCH.WOB");
    EXPECT_TRUE(dictionary().Contains("Haus"));
    EXPECT_EQ(options().optDictionary, file("DEUTSCH.WOB"));

    // start() builds the new program before the assignment destroys the old one, so the old one
    // has to go first.
    app.reset();
    // Queued before startWith(), because the load inside it shows the message and waits for the
    // key.
    expectThenKey("Fehler beim Lesen der Datei FEHLT.WOB.", kb::enter);
    startWith("/nirgends/FEHLT.WOB");
    EXPECT_TRUE(terminal.probesDone());
    EXPECT_EQ(dictionary().fileName, "NONAME.WOB");
    EXPECT_EQ(options().optDictionary, "NONAME.WOB");
    EXPECT_EQ(dictionary().GetInfo().wordCount, 0);
}

// Quitting at once, as a mail program's user often does, must not first load the dictionaries.
TEST_F(DictionaryCommands, QuittingRunsNoLoadThatIsStillWaiting) {
    start();
    bool loaded = false;
    // The flag is captured by reference, so the load must not outlive the test.
    // finishDictionaryLoad() below runs it, which also shows that the quit check left it waiting.
    deferDictionaryLoad([&] { loaded = true; });
    dictionaryQuitCheck();
    EXPECT_FALSE(loaded);
    finishDictionaryLoad();
    EXPECT_TRUE(loaded);
}

TEST_F(DictionaryCommands, UnnamedIsSavedThroughSaveAs) {
    startWith("NONAME.WOB");
    dictionary().Insert("Haus");
    // The name of the unnamed dictionary is refused in lower case too, and the dialog stays open
    // for the second name.
    typeKeys("noname.wob");
    terminal.key(kb::enter);
    typeKeys("deutsch.wob");
    expectThenKey("Speichern als", kb::enter);
    command(cmdSaveDictionary);
    EXPECT_FALSE(fs::exists(home / "noname.wob"));
    EXPECT_EQ(dictionary().fileName, file("deutsch.wob"));
    EXPECT_EQ(options().optDictionary, file("deutsch.wob"));
    EXPECT_FALSE(dictionary().modified);
    Dictionary again;
    ASSERT_EQ(again.Load("deutsch.wob"), 0);
    EXPECT_TRUE(again.Contains("Haus"));
}

TEST_F(DictionaryCommands, SaveAsOverAFileAsksFirst) {
    saveWob(home / "D.WOB", {"Alt"});
    startWith(file("D.WOB"));
    std::ofstream(home / "x.wob") << "alt";
    dictionary().Insert("Neu");
    // Esc and "n" both refuse: the file, the dictionary and its name stay as they were. The cast
    // gives both list elements one type, which the loop needs.
    for (uint16_t no : {kb::esc, uint16_t{'n'}}) {
        typeKeys("x.wob");
        terminal.key(kb::enter);
        expectThenKey(file("x.wob") + " existiert bereits ! Überschreiben ?", no);
        command(cmdSaveDictionaryAs);
        EXPECT_EQ(contents(home / "x.wob"), "alt");
        EXPECT_EQ(dictionary().fileName, file("D.WOB"));
    }
    typeKeys("x.wob");
    terminal.key(kb::enter);
    terminal.key('j');
    command(cmdSaveDictionaryAs);
    EXPECT_EQ(options().optDictionary, file("x.wob"));
    EXPECT_FALSE(dictionary().modified);
    EXPECT_NE(contents(home / "x.wob"), "alt");
}

TEST_F(DictionaryCommands, QuitAsksOnceAboutChanges) {
    saveWob(home / "D.WOB", {"Alt"});
    startWith(file("D.WOB"));
    dictionary().Insert("Neu");
    expectThenKey("Das derzeitige Wörterbuch mit Namen D.WOB wurde geändert ! Speichern?",
                  kb::enter);
    // valid() reads the answer in its own loop, so nothing has to be pumped here.
    EXPECT_TRUE(app->valid(cmdQuit));
    EXPECT_TRUE(terminal.probesDone());
    EXPECT_FALSE(dictionary().modified);
    // Unchanged now: no question (the scripted input would run out).
    EXPECT_TRUE(app->valid(cmdQuit));
    Dictionary again;
    ASSERT_EQ(again.Load(file("D.WOB")), 0);
    EXPECT_TRUE(again.Contains("Neu"));
}

TEST_F(DictionaryCommands, NewAfterUnnamedChangesWritesNoname) {
    startWith("NONAME.WOB");
    dictionary().Insert("Haus");
    // Yes writes the unnamed dictionary straight to NONAME.WOB, without the Save as dialog that
    // cmdSaveDictionary opens for it.
    terminal.key('j');
    expectThenKey("Neues Wörterbuch mit Namen NONAME.WOB wurde angelegt", kb::enter);
    command(cmdNewDictionary);
    EXPECT_TRUE(fs::exists(home / "NONAME.WOB"));
    EXPECT_EQ(dictionary().GetInfo().wordCount, 0);
    EXPECT_FALSE(dictionary().modified);
}

TEST_F(DictionaryCommands, LoadReplacesAndAFailedLoadKeeps) {
    saveWob(home / "A.WOB", {"Apfel"});
    std::ofstream(home / "kaputt.wob") << "kaputt";
    startWith("NONAME.WOB");
    dictionary().Insert("Haus");
    typeKeys("kaputt.wob");
    terminal.key(kb::enter);
    expectThenKey("Fehler beim Lesen der Datei kaputt.wob.", kb::enter);
    command(cmdLoadDictionary);
    // The failed load must not touch the words in memory or the name in the options.
    EXPECT_TRUE(dictionary().Contains("Haus"));
    EXPECT_EQ(options().optDictionary, "NONAME.WOB");

    typeKeys("A.WOB");
    terminal.key(kb::enter);
    expectThenKey("Name : A.WOB Zahl der Wörter : 1 Belegter Speicher : 6 Bytes", kb::enter);
    command(cmdLoadDictionary);
    EXPECT_FALSE(dictionary().Contains("Haus"));
    EXPECT_EQ(options().optDictionary, file("A.WOB"));
}

TEST_F(DictionaryCommands, SaveAsTextProposesTxt) {
    saveWob(home / "DEUTSCH.WOB", {"zebra", "Apfel"});
    startWith(file("DEUTSCH.WOB"));
    terminal.probe([this] { EXPECT_NE(screenLetters().find("DEUTSCH.txt"), std::string::npos); });
    terminal.key(kb::enter);
    command(cmdSaveDictionaryAsText);
    // The words come out sorted, with a capital first letter and CR LF: "zebra" went in first and
    // stands last as "Zebra".
    EXPECT_EQ(contents(home / "DEUTSCH.txt"), "Apfel\r\nZebra\r\n");
}

TEST_F(DictionaryCommands, RemoveWordNormalisesAndReports) {
    startWith("NONAME.WOB");
    dictionary().Insert("Haus");
    // The typed word is brought to the stored form before the search, so "HAUS" removes "Haus".
    typeKeys("HAUS");
    terminal.key(kb::enter);
    command(cmdRemoveWord);
    EXPECT_FALSE(dictionary().Contains("Haus"));
    typeKeys("Maus");
    terminal.key(kb::enter);
    expectThenKey("Dieses Wort ist im Wörterbuch nicht vorhanden", kb::enter);
    command(cmdRemoveWord);
}

TEST_F(DictionaryCommands, LearnWordOffersTheSelection) {
    startWith("NONAME.WOB");
    std::ofstream(home / "brief.txt") << "Ein Donaudampfschifffahrtsgesellschaftskapitaensmuetze.";
    EditWindow* w = openEditWindow(*app, "brief.txt");
    // The whole text is selected, yet only its first word is offered.
    w->editor->setMarks(0, w->editor->textLength, true);
    expectThenKey("Zu lernendes Wort : Ein", kb::enter);
    command(cmdLearnWord);
    EXPECT_TRUE(dictionary().Contains("Ein"));
    w->editor->setMarks(4, w->editor->textLength, true);
    terminal.key(kb::enter);
    command(cmdLearnWord);
    // The word has 50 letters and is learned as its first 36.
    EXPECT_TRUE(dictionary().Contains("Donaudampfschifffahrtsgesellschaftsk"));
}

TEST_F(DictionaryCommands, LearnTextCountsAndStopsOnEsc) {
    startWith("NONAME.WOB");
    options().optSpellFlags = spellSkipQuotes;
    std::ofstream(home / "brief.txt") << "eins zwei drei";
    openEditWindow(*app, "brief.txt");
    // The keys are used up in this order: Enter for the note about quote lines, Esc for the walk,
    // any key for the result, Enter for the word count.
    expectThenKey("Zeilen die Quote-Zeichen enthalten werden nicht berücksichtigt.", kb::enter);
    terminal.key(kb::esc);  // read by the walk after the first word
    expectThenKey("Lernvorgang beendet. Gelernte Wörter : 1 Taste drücken", 'x');
    expectThenKey("Zahl der Wörter : 1", kb::enter);
    command(cmdLearnText);
    EXPECT_TRUE(dictionary().Contains("Eins"));
    EXPECT_FALSE(dictionary().Contains("Zwei"));
}

// F4 starts computing the corrections of the word it selects; typing makes them worthless.
TEST_F(DictionaryCommands, TypingCancelsTheSuggestionsBeingComputed) {
    startWith("NONAME.WOB");
    std::ofstream(home / "brief.txt") << "Das ist falsh hier";
    EditWindow* w = openEditWindow(*app, "brief.txt");
    command(cmdSpellCheck);
    // "falsh" takes the offsets 8 to 12, and markEnd lies one past the last letter. "Das" and
    // "ist" are passed over although NONAME.WOB holds no words.
    EXPECT_EQ(w->editor->markStart, 8);
    EXPECT_EQ(w->editor->markEnd, 13);
    EXPECT_TRUE(suggestionWorker().isAskedFor("falsh"));
    terminal.key('x');
    test::pump(*app, terminal);
    EXPECT_FALSE(suggestionWorker().isAskedFor("falsh"));
}

TEST_F(DictionaryCommands, SpellingOptionsChangeOnlyOnOk) {
    startWith("NONAME.WOB");
    options().optSpecialCharFlags = specialWarnBeforeClose;
    options().optSpellFlags = spellSkipQuotes;
    // The blank toggles a box in the dialog only; Esc must drop that change.
    terminal.key(' ');
    expectThenKey("Rechtschreib-Optionen", kb::esc);
    command(cmdSpellingOptions);
    EXPECT_EQ(options().optSpecialCharFlags, specialWarnBeforeClose);
    EXPECT_EQ(options().optSpellFlags, spellSkipQuotes);

    // The first blank sets specialSkipQuotes beside the warning flag, which stays. The second
    // clears spellSkipQuotes, the only spelling flag set, and leaves 0.
    terminal.key(' ');  // Quotes ausnehmen of the special characters
    terminal.key(kb::tab);
    terminal.key(' ');  // Quotes ausnehmen of the spelling check
    terminal.key(kb::enter);
    command(cmdSpellingOptions);
    EXPECT_EQ(options().optSpecialCharFlags, specialWarnBeforeClose | specialSkipQuotes);
    EXPECT_EQ(options().optSpellFlags, 0);
}

}  // namespace
}  // namespace pelto
