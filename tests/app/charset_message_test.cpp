// Every form a draft comes in, and every way a character gets into it: the saved bytes.

#include <fstream>

#include "app/app_fixture.hpp"
#include "app/edit_window.hpp"
#include "app/options.hpp"
#include "editor/editor_commands.hpp"
#include "editor/find_text.hpp"
#include "editor/search_replace.hpp"
#include "message/mail_editor.hpp"
#include "platform/keys.hpp"

namespace pelto {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
// statement, so the file is complete before a window opens it.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct Form {
    const char* name;
    std::string file;   // "Grüße" and a character only this form holds
    const char* label;  // on the frame
    // Counted in the loaded text, where a character takes one byte: "Grüße" has its ß at 3, and
    // the Windows form has it at 4 because the „ before it takes one position too.
    TextPos greeting;   // where "ße" stands in the text
};

// The order is part of the data: Typed::saved is indexed by it, and the closing test picks entries
// by number. The literals are split before an "e" because a hex escape would take that letter as a
// further digit.
const Form forms[] = {
    {"CP437",
     "Gr\x81\xE1"
     "e\r\n",
     "CP437 CRLF", 3},
    {"UTF-8",
     "Gr\xC3\xBC\xC3\x9F"
     "e \xE2\x82\xAC\n",
     "UTF-8 LF", 3},
    {"UTF-8 with a broken byte",
     "Gr\xC3\xBC\xC3\x9F"
     "e \xFF\n",
     "UTF-8 LF", 3},
    {"ISO-8859-1",
     "Gr\xFC\xDF"
     "e \xB0\n",
     "ISO-8859-1 LF", 3},
    {"ISO-8859-15",
     "Gr\xFC\xDF"
     "e \xA4\n",
     "ISO-8859-15 LF", 3},
    {"Windows-1252",
     "\x84Gr\xFC\xDF"
     "e\x93 \x80\n",
     "CP1252 LF", 4},
};

// A character typed or pasted at the text's start, and the bytes it is saved as in each form
// (in the order above); "" where the form has no stand-in for it.
struct Typed {
    const char* utf8;
    // One entry per form is needed. A row that is too short would be filled with null pointers,
    // and joining one to the file's bytes is undefined.
    const char* saved[std::size(forms)];
};

const Typed typedChars[] = {
    {"\xC3\xBC", {"\x81", "\xC3\xBC", "\xC3\xBC", "\xFC", "\xFC", "\xFC"}},            // ü
    {"\xE2\x82\xAC", {"EUR", "\xE2\x82\xAC", "\xE2\x82\xAC", "EUR", "\xA4", "\x80"}},  // €
    {"\xE2\x80\x9E", {",,", "\xE2\x80\x9E", "\xE2\x80\x9E", ",,", ",,", "\x84"}},      // „
    {"\xE2\x98\x83", {"", "\xE2\x98\x83", "\xE2\x98\x83", "", "", ""}},         // ☃, no stand-in
    {"\xE2\x94\x80", {"\xC4", "\xE2\x94\x80", "\xE2\x94\x80", "-", "-", "-"}},  // ─
};

struct CharsetMessages : test::AppFixture {
    // The initialisers of these two members run before the constructor body changes the directory
    // and the options, so they hold the values to put back.
    fs::path previousDir = fs::current_path();
    Options savedOptions = options();

    CharsetMessages() {
        fs::current_path(home);
        start();
        // On: it leaves a UTF-8 or 8-bit text alone.
        options().optEditorFlags |= editorWindowsConversion;
        // With specialWarnBeforeClose off, closing a CP437 text with umlauts asks nothing;
        // savedAfter() queues no key for such a question.
        options().optSpecialCharFlags = 0;
    }
    // Runs before the base destructor, so the process has left the home directory by the time that
    // is removed.
    ~CharsetMessages() override {
        fs::current_path(previousDir);
        options() = savedOptions;
    }
    // Writes the file anew, so a case does not see what the one before it saved. The cursor goes
    // to the start because the expected bytes are the entered character followed by the whole
    // file.
    MailEditor& open(const Form& form) {
        writeFile(file("m.txt"), form.file);
        window = openEditWindow(*app, "m.txt");
        window->editor->moveCursor(0, 0);
        return *window->editor;
    }
    // The callback only queues input; pump() then lets the program handle it before the save.
    // Closing the window ends the editor's use, so a caller needs open() again for the next case.
    std::string savedAfter(MailEditor& editor, const std::function<void()>& enter) {
        enter();
        pump(*app, terminal);
        EXPECT_TRUE(editor.saveFile());
        std::string saved = readFile(file("m.txt"));
        window->close();
        return saved;
    }
    EditWindow* window = nullptr;
};

TEST_F(CharsetMessages, ReadShownTypedPastedSearchedAndSavedInEachForm) {
    for (size_t f = 0; f < std::size(forms); ++f) {
        const Form& form = forms[f];
        SCOPED_TRACE(form.name);
        {
            MailEditor& editor = open(form);
            app->redrawAll();
            terminal.flush();
            EXPECT_TRUE(shows(std::string("Grüße")));
            EXPECT_TRUE(shows(form.label));
            // The search text is "ße" in CP437 for all the forms, since the editor holds its text
            // in that set whatever the file used.
            EXPECT_EQ(findSpan(editor, 0,
                               "\xE1"
                               "e",
                               0, {})
                          .at,
                      form.greeting);
            EXPECT_FALSE(editor.modified);
            // Untouched, every byte comes back.
            EXPECT_EQ(savedAfter(editor, [] {}), form.file);
        }
        for (const Typed& t : typedChars) {
            SCOPED_TRACE(t.utf8);
            // For "€" in the ISO-8859-15 form this is \xA4 and then the file's own bytes. For the
            // snowman in CP437 it is the file alone, as nothing is put in.
            const std::string expected = t.saved[f] + form.file;
            MailEditor& typedInto = open(form);
            EXPECT_EQ(savedAfter(typedInto, [&] { terminal.utf8(t.utf8); }), expected);
            MailEditor& pastedInto = open(form);
            EXPECT_EQ(savedAfter(pastedInto, [&] { terminal.paste(t.utf8); }), expected);
        }
    }
}

TEST_F(CharsetMessages, OnlyACp437TextAsksToSpellOutItsUmlautsBeforeClosing) {
    options().optSpecialCharFlags |= specialWarnBeforeClose;
    for (const Form& form : {forms[3], forms[4], forms[5]}) {
        SCOPED_TRACE(form.name);
        MailEditor& editor = open(form);
        // No key is queued for these 8-bit forms, so valid() has to agree without a question.
        EXPECT_TRUE(editor.valid(cmdClose));
        EXPECT_EQ(readFile(file("m.txt")), form.file);
        window->close();
    }
    MailEditor& cp437 = open(forms[0]);
    terminal.key(kb::esc);  // the question takes it
    cp437.valid(cmdClose);
    // An empty queue shows that the question came up, as nothing else here would have read the
    // escape key.
    EXPECT_TRUE(terminal.inputEmpty());
}

TEST_F(CharsetMessages, ReplaceAllPutsInWhatTheSetHoldsAndStandInsForTheRest) {
    // "EUR" replaced by "€" and "─": the euro sign where the set has it, the stand-ins elsewhere.
    const struct {
        Form form;
        const char* saved;
    } cases[] = {
        {{"ISO-8859-15", "5 EUR \xA4 f\xFCr\n", "", 0}, "5 \xA4- \xA4 f\xFCr\n"},
        {{"ISO-8859-1", "5 EUR f\xFCr\n", "", 0}, "5 EUR- f\xFCr\n"},
        {{"Windows-1252",
          "5 EUR \x84"
          "f\xFCr\x93\n",
          "", 0},
         "5 \x80- \x84"
         "f\xFCr\x93\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form.name);
        MailEditor& editor = open(c.form);
        findString = "EUR";
        findForeign.clear();
        // \xFE only holds the place of a character that CP437 lacks; the entry at position 0 in
        // replaceForeign says it is the euro sign. \xC4 is "─" itself. So "EUR" becomes \xA4 and
        // "-" in ISO-8859-15, but "EUR-" in ISO-8859-1.
        replaceString = "\xFE\xC4";
        replaceForeign = {{0, U'\u20AC'}};
        // Without efPromptOnReplace the command runs through with no question, so no answers need
        // to be queued.
        editorOptions = efReplaceAll | efDoReplace;
        command(cmdSearchAgain);
        EXPECT_EQ(savedAfter(editor, [] {}), c.saved);
    }
    // These are globals that outlive the fixture, so they are emptied here to keep later tests
    // from searching with them.
    findString.clear();
    replaceString.clear();
    replaceForeign.clear();
    editorOptions = efPromptOnReplace;
}

TEST_F(CharsetMessages, ZeichensatzReadsTheFileAnewInTheSetChosen) {
    // One letter decides nothing: CP437 ("ⁿ") without an 8-bit locale.
    MailEditor& editor = open({"short", "\xFC\r\n", "CP437 CRLF", 0});
    // A default MessageForm means CP437 with CRLF line ends.
    EXPECT_EQ(editor.form, MessageForm{});
    terminal.key(kb::down);  // from CP437 to ISO-8859-1
    terminal.key(kb::enter);
    command(cmdCharset);
    // The byte \xFC now counts as "ü", which the editor holds as \x81. Reading anew replaces the
    // text without leaving an undo step or a modified mark.
    EXPECT_EQ(textOf(editor), "\x81\r\n");
    EXPECT_EQ(editor.form, (MessageForm{.eightBit = EightBitSet::latin1}));
    EXPECT_FALSE(editor.modified);
    EXPECT_FALSE(editor.canUndo());
    app->redrawAll();
    terminal.flush();
    EXPECT_TRUE(shows("ISO-8859-1 CRLF"));
    terminal.utf8("\xC3\xA4");
    pump(*app, terminal);
    ASSERT_TRUE(editor.saveFile());
    // The typed "ä" goes out as \xE4, and the "ü" returns to the \xFC it was read from.
    EXPECT_EQ(readFile(file("m.txt")), "\xE4\xFC\r\n");
}

TEST_F(CharsetMessages, ZeichensatzWritesTheTextInAnotherSetWithStandIns) {
    MailEditor& editor = open({"UTF-8", "5 \xE2\x82\xAC f\xC3\xBCr\n", "UTF-8 LF", 0});
    terminal.key(kb::down);  // from UTF-8 to ISO-8859-1
    terminal.key(kb::down);
    terminal.key(kb::tab);
    terminal.key(kb::down);  // "Text darin speichern"
    terminal.key(kb::enter);
    command(cmdCharset);
    EXPECT_EQ(editor.form, (MessageForm{.lfLineEnds = true, .eightBit = EightBitSet::latin1}));
    // The text counts as changed because the file still holds the UTF-8 bytes until the save.
    EXPECT_TRUE(editor.modified);
    ASSERT_TRUE(editor.saveFile());
    EXPECT_EQ(readFile(file("m.txt")), "5 EUR f\xFCr\n");
}

}  // namespace
}  // namespace pelto
