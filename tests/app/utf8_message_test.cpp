/*
 * Opens UTF-8 files in the editor and checks the text it holds, the bytes it saves and what the
 * window shows. In memory the text is CP437 with CR LF; the form kept with the editor says how to
 * write it back, as UTF-8 with LF for these files. The tests follow files through load, edit and
 * save and compare the exact bytes. Other tests check the label on the window frame that names the
 * form, and file names that CP437 cannot show.
 */
#include <fstream>
#include <iterator>

#include "app/app_fixture.hpp"
#include "app/edit_window.hpp"
#include "app/options.hpp"
#include "editor/editor_indicator.hpp"
#include "message/mail_editor.hpp"
#include "platform/paths.hpp"

namespace pelto {
namespace {

namespace fs = std::filesystem;

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Messages handed over by Linux mail programs: UTF-8 with LF line ends.
struct Utf8Messages : test::AppFixture {
    fs::path previousDir = fs::current_path();
    // A copy of the program-wide options, taken before the constructor body changes them. The
    // destructor puts it back, or tests that run later would inherit the changed flags.
    Options savedOptions = options();

    Utf8Messages() {
        fs::current_path(home);
        start();
        // The conversion of Windows umlauts is on: it must leave UTF-8 files alone.
        options().optEditorFlags |= editorWindowsConversion;
        options().optSpecialCharFlags = 0;
    }
    ~Utf8Messages() override {
        fs::current_path(previousDir);
        options() = savedOptions;
    }
    // A bare name is enough, because the constructor has made home the current directory.
    MailEditor& open(const char* name) { return *openEditWindow(*app, name)->editor; }
};

TEST_F(Utf8Messages, AMailProgramsDraftLoadsWithItsUmlautsAndSavesBackByteForByte) {
    const std::string draft = readFile(std::string(PELTO_FIXTURES_DIR) + "/utf8-reply.txt");
    writeFile(file("draft.txt"), draft);
    MailEditor& editor = open("draft.txt");
    EXPECT_EQ(editor.form, (MessageForm{.lfLineEnds = true, .utf8 = true}));
    const std::string text = textOf(editor);
    // In CP437 "ö" is 0x94, "ü" 0x81 and "ß" 0xE1. The second literal is split because the "e"
    // after \xE1 would otherwise be read as another hex digit.
    EXPECT_NE(text.find("> k\x94nnen wir uns"), std::string::npos);
    EXPECT_NE(text.find("> Gr\x81\xE1"
                        "e aus K\x94ln \xFE\r\n"),
              std::string::npos);
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << "every LF a CR LF";
    // Characters without a CP437 byte are listed in text order with their own code points, which
    // the save below must write back unchanged.
    std::vector<char32_t> foreign;
    for (const ForeignChar& f : editor.foreignIn(0, editor.textLength)) foreign.push_back(f.code);
    EXPECT_EQ(foreign, (std::vector<char32_t>{U'€', U'–', U'„', U'“', 0x1F60A}));
    app->redrawAll();
    terminal.flush();
    EXPECT_TRUE(shows("> können wir uns am Donnerstag"));
    EXPECT_FALSE(editor.modified);

    // Removed first, so the bytes compared afterwards can only come from the save and not from the
    // file written above.
    fs::remove(file("draft.txt"));
    ASSERT_TRUE(editor.saveFile());
    EXPECT_EQ(readFile(file("draft.txt")), draft);
}

TEST_F(Utf8Messages, TypedTextIsSavedAsUtf8WithLfAndSaveAsKeepsTheForm) {
    writeFile(file("a.txt"), "> K\xC3\xB6nnen wir?\n");
    MailEditor& editor = open("a.txt");
    // An empty selection at the end of the text, so the insertion goes after the line that was
    // loaded.
    editor.setMarks(editor.textLength, editor.textLength, false);
    const std::string typed =
        "Gr\x81\xE1"
        "e\r\n";
    // Goes in as CP437 with CR LF and must come out converted: 0x81 as C3 BC, 0xE1 as C3 9F, and
    // CR LF as a single LF.
    editor.insertText(typed.data(), static_cast<uint16_t>(typed.size()), false);
    ASSERT_TRUE(editor.saveFile());
    const std::string expected =
        "> K\xC3\xB6nnen wir?\nGr\xC3\xBC\xC3\x9F"
        "e\n";
    EXPECT_EQ(readFile(file("a.txt")), expected);

    // Only the name changes; the form stays with the editor, so the second file gets the same
    // bytes as the first.
    editor.fileName = file("b.txt");
    ASSERT_TRUE(editor.saveToFile());
    EXPECT_EQ(readFile(file("b.txt")), expected);
}

TEST_F(Utf8Messages, BoxLinesInAUtf8FileAskNoGraphicsQuestionAndStayAsTheyAre) {
    // "──" reads as two CP437 bytes 0xC4, which in a CP437 file would ask the question.
    writeFile(file("box.txt"), "\xE2\x94\x80\xE2\x94\x80 \xC3\xA4\n");
    MailEditor& editor = open("box.txt");
    EXPECT_EQ(textOf(editor), "\xC4\xC4 \x84\r\n");
    EXPECT_TRUE(terminal.probesDone());
}

TEST_F(Utf8Messages, TheFrameShowsHowTheFileIsWritten) {
    writeFile(file("u.txt"), "\xC3\xA4\n");
    // A lone 0x84 is not valid UTF-8, so this file is taken as CP437.
    writeFile(file("d.txt"), "\x84\r\n");
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {{"u.txt", "UTF-8 LF"}, {"d.txt", "CP437 CRLF"}};
    for (const auto& [name, shown] : cases) {
        open(name);
        app->redrawAll();
        // shows() looks at the terminal, so the redrawn windows have to be flushed to it first.
        terminal.flush();
        EXPECT_TRUE(shows(shown)) << name;
    }
}

TEST_F(Utf8Messages, TheFormOnTheFrameIsDrawnLikeTheIndicatorWhileTheWindowIsDragged) {
    writeFile(file("u.txt"), "x\n");
    EditWindow* window = openEditWindow(*app, "u.txt");
    const View& label = *window->editor->formLabel;
    const View& indicator = *window->editor->posIndicator;
    for (const bool dragging : {true, false}) {
        window->setState(sfDragging, dragging);
        app->redrawAll();
        terminal.flush();
        // Both views are placed by their own origin on the screen, from which the cells are then
        // counted. The last cell of the label is a piece of the frame line: single (0xC4) while
        // dragging, double (0xCD) otherwise.
        const Point l = label.makeGlobal({0, 0});
        const Point i = indicator.makeGlobal({0, 0});
        const Cell lineCell = terminal.cell(l.x + label.size.x - 1, l.y);
        EXPECT_EQ(lineCell.ch, dragging ? 0xC4 : 0xCD) << dragging;
        EXPECT_EQ(lineCell.attr, terminal.cell(i.x + 1, i.y).attr) << dragging;
        // The text of the label must have the same colour as the line beside it.
        EXPECT_EQ(terminal.cell(l.x + 2, l.y).attr, lineCell.attr) << dragging;
    }
}

// The file system gets the name's own bytes; only the title shows a stand-in.
TEST_F(Utf8Messages, NamesThatCp437CannotShowKeepTheirBytes) {
    // The three bytes of "€" are one character and give one "?". FC DF is not valid UTF-8, so each
    // of the two bytes gives its own.
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {{"x\xE2\x82\xACy.txt", "x?y.txt"}, {"gr\xFC\xDF.txt", "gr??.txt"}};
    for (const auto& [name, expectedShown] : cases) {
        SCOPED_TRACE(name);
        writeFile(file(name), "Hallo\n");
        const std::string shown = pathFromSystem(name);
        EXPECT_EQ(shown, expectedShown);
        // The shown name has lost the original bytes, yet opening by it must reach the real file.
        MailEditor& editor = open(shown.c_str());
        EXPECT_EQ(textOf(editor), "Hallo\r\n");
        editor.insertText("!", 1, false);
        ASSERT_TRUE(editor.saveFile());
        EXPECT_EQ(readFile(file(name)), "!Hallo\n");
        // Saving must not have created a second file with real question marks in its name.
        EXPECT_FALSE(fs::exists(home / shown));
    }
}

}  // namespace
}  // namespace pelto
