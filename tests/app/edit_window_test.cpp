/*
 * Runs edit windows inside the whole program: numbering, titles, the clipboard window, loading and
 * saving, and the questions asked on the way. Dialogs are modal, so a test queues the keys and the
 * screen checks first and then makes the call that opens the dialog. The fixture works in the home
 * directory and afterwards restores the directory, the options and the history, which are shared
 * by the whole process. Some tests call the editor directly, others go through commands and typed
 * keys.
 */
#include "app/edit_window.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "app/app_fixture.hpp"
#include "app/commands.hpp"
#include "app/options.hpp"
#include "editor/editor_commands.hpp"
#include "framework/desktop.hpp"
#include "framework/history_block.hpp"
#include "message/mail_editor.hpp"
#include "platform/cp437.hpp"
#include "platform/keys.hpp"
#include "support/file_permissions_apply.hpp"

namespace pelto {
namespace {

namespace fs = std::filesystem;

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string fixture(const char* name) {
    return test::AppFixture::readFile(std::string(PELTO_FIXTURES_DIR) + "/" + name);
}

// Puts the text in directly, without key events, so nothing is wrapped or indented. The length
// goes through 16 bits and has to stay below 65536.
void typeInto(MailEditor& editor, const std::string& text) {
    editor.insertText(text.data(), static_cast<uint16_t>(text.size()), false);
}

// The program with the current directory in its home, so short names show as typed.
struct EditWindows : test::AppFixture {
    fs::path previousDir = fs::current_path();
    Options savedOptions = options();

    EditWindows() { fs::current_path(home); }
    // The directory is changed back before the base destructor removes home.
    ~EditWindows() override {
        fs::current_path(previousDir);
        options() = savedOptions;
        historyBlock().clear();  // the file dialogs recorded names
    }

    // Checks that the text shows when the next key is read, then sends the key.
    void answer(std::string expected, uint16_t key) {
        // The text is captured by value because the probe runs only when the dialog reads its key,
        // long after this call has returned.
        terminal.probe([this, expected] { EXPECT_TRUE(shows(expected)) << expected; });
        terminal.key(key);
    }
    EditWindow* open(const std::string& name) { return openEditWindow(*app, name); }
};

TEST_F(EditWindows, NumbersAreReusedAfterACloseAndKeptAfterARefusedOne) {
    start();
    EditWindow* w[4] = {open(""), open(""), open(""), nullptr};
    EXPECT_EQ(w[0]->number, 1);
    EXPECT_EQ(w[1]->number, 2);
    EXPECT_EQ(w[2]->number, 3);
    w[1]->close();
    w[1] = open("");
    // The new window takes the lowest free number, the 2 that the closed one gave back.
    EXPECT_EQ(w[1]->number, 2);

    typeInto(*w[2]->editor, "x");
    answer("Unbenannte Datei speichern?", kb::esc);
    w[2]->close();
    ASSERT_EQ(w[2]->owner, app->desktop) << "the window stays";
    w[3] = open("");
    // Escape refused the close, so 3 is still in use and the next number is 4.
    EXPECT_EQ(w[3]->number, 4);
    EXPECT_TRUE(terminal.probesDone());
}

TEST_F(EditWindows, ClipboardWindowOnlyHidesAndComesBackWithItsText) {
    start();
    EditWindow* clip = app->clipWindow;
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clipboardEditor, clip->editor);
    EXPECT_FALSE(clip->editor->recordUndo);
    EXPECT_FALSE(clip->getState(sfVisible));
    // The clipboard window takes no number of its own, so the user's windows begin at 1.
    EXPECT_EQ(clip->number, 0);
    typeInto(*clip->editor, "Ablage");

    command(cmdShowClipboard);
    EXPECT_TRUE(clip->getState(sfVisible));
    EXPECT_TRUE(shows("Zwischenablage"));
    terminal.key(kb::altF3);
    test::pump(*app, terminal);
    EXPECT_FALSE(clip->getState(sfVisible));
    // Closing only hid the window; it still belongs to the desktop, which is how its text can come
    // back.
    EXPECT_EQ(clip->owner, app->desktop);
    command(cmdShowClipboard);
    EXPECT_TRUE(clip->getState(sfVisible));
    EXPECT_EQ(textOf(*clip->editor), "Ablage");
    EXPECT_TRUE(shows("Ablage"));
}

TEST_F(EditWindows, TitlesSizeLimitsAndThePalette) {
    start();
    EditWindow* untitled = open("");
    EXPECT_EQ(untitled->getTitle(100), "Unbenannt");
    EditWindow* named = open("brief.txt");
    EXPECT_EQ(named->getTitle(100), home.string() + "/brief.txt");
    EXPECT_EQ(app->clipWindow->getTitle(100), "Zwischenablage");
    EditWindow* deep = open(std::string(90, 'd'));
    // The path is home plus 90 characters, and the title is cut to 80 although the caller allows
    // 200.
    EXPECT_EQ(deep->getTitle(200).size(), 80u);
    Point min, max;
    named->sizeLimits(min, max);
    EXPECT_EQ(min, (Point{23, 6}));
    EXPECT_EQ(named->getPalette(), "\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x80\x81\x8A");
}

TEST_F(EditWindows, SaveAsAsksBeforeOverwritingAndRetitlesTheWindow) {
    start();
    writeFile(file("da.txt"), "alt");
    EditWindow* w = open("");
    typeInto(*w->editor, "neu");
    // Queued ahead because saveFileAs() reads the name in its own dialog. The escape then declines
    // to overwrite, and the call must leave the file name, the old file and the title as they
    // were.
    typeKeys("da.txt");
    terminal.key(kb::enter);
    answer("Eine Datei dieses Namens existiert bereits! Überschreiben?", kb::esc);
    EXPECT_FALSE(w->editor->saveFileAs());
    EXPECT_EQ(w->editor->fileName, "");
    EXPECT_EQ(readFile(file("da.txt")), "alt");
    terminal.flush();
    EXPECT_NE(terminal.rowText(1).find(" Unbenannt "), std::string::npos) << terminal.rowText(1);

    typeKeys("neu.txt");
    terminal.key(kb::enter);
    EXPECT_TRUE(w->editor->saveFileAs());
    EXPECT_EQ(readFile(file("neu.txt")), "neu");
    EXPECT_EQ(w->getTitle(100), file("neu.txt"));
    EXPECT_TRUE(terminal.probesDone());
}

// A new window's editor takes the line length and the automatic indent from the options: typed
// text wraps at that margin, and the new line keeps the indent only when the option says so.
TEST_F(EditWindows, ANewEditorWrapsAndIndentsAsTheOptionsSay) {
    start();
    const struct {
        uint16_t flags;
        uint16_t lineLength;
        const char* secondLineStart;
    } cases[] = {
        {editorAutoIndent | editorInsertMode, 30, "  f"},
        {editorInsertMode, 40, "h"},
    };
    for (const auto& c : cases) {
        // Set before open(), since the editor takes these values when it is created.
        options().optEditorFlags = c.flags;
        options().optLineLength = c.lineLength;
        EditWindow* w = open("");
        typeKeys("  aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj");
        test::pump(*app, terminal);
        const std::string text = textOf(*w->editor);
        const size_t lineEnd = text.find("\r\n");
        ASSERT_NE(lineEnd, std::string::npos) << c.lineLength;
        EXPECT_LE(lineEnd, c.lineLength) << text;
        // A word and its blank take five columns, so a full line ends within five of the margin.
        // With 30, "  aaaa bbbb cccc dddd eeee" takes 26 and "ffff" would reach 31, so it wraps;
        // with 40 the line takes 36 and "hhhh" moves down.
        EXPECT_GT(lineEnd, c.lineLength - 5u) << text;
        EXPECT_EQ(text.substr(lineEnd + 2, 3).substr(0, std::string(c.secondLineStart).size()),
                  c.secondLineStart)
            << text;
        // Clearing the mark lets close() go through without the question about saving.
        w->editor->modified = false;
        w->close();
    }
}

TEST_F(EditWindows, AWriteProtectedFileIsNotSavedAndSaysSo) {
    start();
    writeFile(file("fest.txt"), "alt");
    chmod(file("fest.txt").c_str(), 0444);
    EditWindow* w = open("fest.txt");
    typeInto(*w->editor, "neu ");
    answer(file("fest.txt") + " kann nicht", kb::enter);
    // Mode bits such as 0444 do not stop root from writing, so this object stays alive through the
    // save.
    test::FilePermissionsApply asAUser;
    EXPECT_FALSE(w->editor->saveFile());
    // The mark stays after a failed save, so the text still counts as unsaved.
    EXPECT_TRUE(w->editor->modified);
    EXPECT_EQ(readFile(file("fest.txt")), "alt");
    EXPECT_TRUE(terminal.probesDone());
}

TEST_F(EditWindows, AFileThatCannotBeReadOpensNoWindow) {
    start();
    // A directory exists under the name but cannot be read as a file, for root either.
    fs::create_directory(home / "ordner");
    answer("Fehler beim Lesen der Datei ordner.", kb::enter);
    EXPECT_EQ(open("ordner"), nullptr);
    // The failed attempt must not keep a number; the next window gets 1.
    EXPECT_FALSE(app->windowNumberInUse[1]);
    EXPECT_EQ(open("")->number, 1);
    EXPECT_TRUE(terminal.probesDone());
}

TEST_F(EditWindows, WindowsUmlautsAreConvertedOnLoadingWithoutModifying) {
    start();
    options().optEditorFlags |= editorWindowsConversion;
    writeFile(file("w.txt"), fixture("windows.txt"));
    EditWindow* w = open("w.txt");
    const std::string text = textOf(*w->editor);
    EXPECT_NE(text.find("vielen Dank f\x81r Ihre"), std::string::npos);
    EXPECT_NE(text.find("\x9A"
                        "brigens: Gr\x94\xE1"
                        "e"),
              std::string::npos);
    // The conversion swaps one byte for one byte, so the length stays the same. \xE4, the Windows
    // "ä", must be gone.
    EXPECT_EQ(text.size(), fixture("windows.txt").size());
    EXPECT_EQ(text.find('\xE4'), std::string::npos);
    EXPECT_FALSE(w->editor->modified);
    EXPECT_EQ(w->editor->cursor, 0);
    // The conversion is no step: Ctrl+U finds nothing to take back, and the text stays unchanged.
    EXPECT_FALSE(w->editor->canUndo());
    w->editor->undoLast();
    EXPECT_FALSE(w->editor->modified);
    EXPECT_EQ(textOf(*w->editor), text);
}

TEST_F(EditWindows, ADrawingAsksBeforeTheConversion) {
    start();
    options().optEditorFlags |= editorWindowsConversion;
    const std::string boxes = fixture("boxes.txt");
    writeFile(file("b.txt"), boxes);
    const char* question = "Die Datei scheint Grafik-Zeichen zu enthalten !";
    // Escape leaves the text as it is in the file; the "J" further down converts it in spite of
    // the drawing.
    answer(question, kb::esc);
    EXPECT_EQ(textOf(*open("b.txt")->editor), boxes);
    answer(question, 'J');
    const std::string converted = textOf(*open("b.txt")->editor);
    EXPECT_EQ(converted.find('\xC4'), std::string::npos);
    // The byte \xC4 is a horizontal line in CP437 but "Ä" in Windows, so converting a drawing
    // turns its lines into \x8E, the "Ä" of CP437.
    EXPECT_NE(converted.find("\x8E\x8E\x8E"), std::string::npos);
    EXPECT_TRUE(terminal.probesDone());

    options().optEditorFlags &= ~editorWindowsConversion;
    EXPECT_EQ(textOf(*open("b.txt")->editor), boxes) << "no conversion, no question";
}

TEST_F(EditWindows, CursorStartsBehindTheHeaderLines) {
    start();
    options().optEditorFlags &= ~editorWindowsConversion;
    options().optSpecialCharFlags = 0;
    const std::string reply = fixture("reply.txt");
    // Lines starting with \x01 count as header too. In the second case the first line takes four
    // bytes and the second two, so the cursor ends at 6. In the third the first line is plain
    // text, so the later \x01 does not count and the cursor stays at 0.
    const struct {
        std::string text;
        size_t expected;
    } cases[] = {
        {reply, reply.find("\r\n\r\n") + 2},
        {"\x01"
         "a\r\n\x01"
         "b",
         6},
        {"Text\r\n\x01"
         "kein Kopf",
         0},
        {"", 0},
    };
    for (const auto& c : cases) {
        writeFile(file("r.txt"), c.text);
        EditWindow* w = open("r.txt");
        EXPECT_EQ(w->editor->cursor, static_cast<TextPos>(c.expected)) << c.text;
        EXPECT_FALSE(w->editor->modified);
        w->close();
    }
}

TEST_F(EditWindows, ClosingATextWithSpecialCharactersAsksToReplaceThem) {
    start();
    options().optSpecialCharFlags = specialWarnBeforeClose;
    writeFile(file("u.txt"),
              "Gr\x81\xE1"
              "e");
    const char* question = "u.txt enthält Sonderzeichen.";

    EditWindow* w = open("u.txt");
    answer(question, 'N');
    EXPECT_TRUE(w->editor->valid(cmdClose)) << "No closes without a further question";
    EXPECT_EQ(readFile(file("u.txt")),
              "Gr\x81\xE1"
              "e");

    answer(question, 'J');
    EXPECT_TRUE(w->editor->valid(cmdClose));
    // "ü" becomes "ue" and "ß" becomes "ss", and the result is already in the file when valid()
    // returns.
    EXPECT_EQ(readFile(file("u.txt")), "Gruesse");
    EXPECT_FALSE(w->editor->modified);
    EXPECT_TRUE(terminal.probesDone());

    // No answer is queued here, so valid() has to agree by itself even with an umlaut in the text.
    typeInto(*app->clipWindow->editor, "\x84");
    EXPECT_TRUE(app->clipWindow->editor->valid(cmdClose)) << "the clipboard is never asked";
}

TEST_F(EditWindows, ReplaceSpecialCharsCommandReplacesOrSaysThereAreNone) {
    start();
    options().optSpecialCharFlags = 0;
    EditWindow* w = open("");
    typeInto(*w->editor, "sch\x94n");
    command(cmdReplaceSpecialChars);
    EXPECT_EQ(textOf(*w->editor), "schoen");
    // The first run has left no umlaut, so only the second one brings up this message.
    answer("Keine deutschen Sonderzeichen gefunden", kb::enter);
    command(cmdReplaceSpecialChars);
    EXPECT_TRUE(terminal.probesDone());
}

}  // namespace
}  // namespace pelto
