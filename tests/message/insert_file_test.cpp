/*
 * Inserts files into an editor and checks the resulting text, the positions of characters outside
 * CP437 and the questions put to the user. The first two tests call the line splitter directly on
 * a text in memory; the others write a temporary file and go through the whole insertion.
 * Questions pass through the global editorQuery, which the fixture points at a recorder with a
 * preset answer. That hook and the options are global, so the fixture saves both and puts them
 * back.
 */
#include "message/insert_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/editor_fixture.hpp"
#include "editor/editor_query.hpp"
#include "editor/options.hpp"
#include "framework/commands.hpp"
#include "message/message_text_fixture.hpp"
#include "support/temp_directory.hpp"

namespace pelto {
namespace {

using namespace std::string_literals;

// Kept outside the fixture because the recording function has no object to reach; the fixture's
// constructor empties it, or codes from an earlier test would still be there.
std::vector<uint16_t> queries;
uint16_t answer = cmdYes;

uint16_t recordingQuery(uint16_t code, void*) {
    queries.push_back(code);
    return answer;
}

struct InsertFile : test::MessageTextFixture {
    test::TempDirectory dir;
    Options savedOptions = options();
    // Member initializers run before the constructor's body, so this still holds the previous
    // function and not the recorder.
    EditorQuery savedQuery = editorQuery;

    InsertFile() {
        editorQuery = recordingQuery;
        queries.clear();
        answer = cmdYes;
    }
    ~InsertFile() override {
        editorQuery = savedQuery;
        options() = savedOptions;
    }
    std::string path(const std::string& bytes) {
        const std::string name = dir.dir() + "in.txt";
        // The unnamed stream is closed at the end of this statement, so the bytes are on file
        // before the name is returned. A further call overwrites the same file.
        std::ofstream(name, std::ios::binary) << bytes;
        return name;
    }
    // Assigns the whole flag word, which also clears the other editor flags for the test.
    void windowsConversion(bool on) { options().optEditorFlags = on ? editorWindowsConversion : 0; }
};

TEST(InsertedLines, EveryLineEndsWithCrLfAndHoldsAtMost255Characters) {
    // CR LF counts as one line end, a lone CR or LF as one each: "\n\r" gives two empty lines. A
    // last line without an end gets one, while an empty file stays empty. What exceeds 255
    // characters is dropped, not wrapped.
    const struct {
        std::string file;
        std::string inserted;
    } cases[] = {
        {"", ""},
        {"a\r\nb", "a\r\nb\r\n"},
        {"a\nb\n", "a\r\nb\r\n"},
        {"a\rb\r", "a\r\nb\r\n"},
        {"a\n\r\n\rb", "a\r\n\r\n\r\nb\r\n"},
        {"\r\n", "\r\n"},
        {"\n\r", "\r\n\r\n"},
        {std::string(300, 'x') + "\r\ny", std::string(255, 'x') + "\r\ny\r\n"},
        {"nul\0byte\x1A"s, "nul\0byte\x1A\r\n"s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(insertedLines({c.file, {}, {}}).text, c.inserted) << c.file;
}

TEST(InsertedLines, CharactersThatCp437LacksMoveWithTheirLines) {
    const std::string longLine = std::string(254, 'x') + "\xFE\xFE";  // the second one is cut
    // The long line starts at 5 and is 256 characters long, so its LF is at 5 + 256 and the last
    // line at 5 + 257.
    const MessageText file{
        "\xFE\na\xFE\n" + longLine + "\n\xFE",
        {{0, U'€'}, {3, U'„'}, {5 + 254, U'–'}, {5 + 255, U'—'}, {5 + 257, U'😀'}},
        {}};
    const MessageText lines = insertedLines(file);
    EXPECT_EQ(lines.text, "\xFE\r\na\xFE\r\n" + longLine.substr(0, 255) + "\r\n\xFE\r\n");
    // Every added CR moves what follows by one: 3 becomes 4, and the long line starts at 7 instead
    // of 5. The entry at 5 + 255 vanishes with its cut character. For the last line the third CR
    // and the cut cancel out, so 262 becomes 264.
    EXPECT_EQ(lines.foreign,
              (std::vector<ForeignChar>{{0, U'€'}, {4, U'„'}, {7 + 254, U'–'}, {7 + 257, U'😀'}}));
}

TEST_F(InsertFile, InsertsAtTheCursorAndReplacesMarkedText) {
    windowsConversion(false);
    setText("Anfang Ende");
    editor.setMarks(7, 7, false);
    insertFile(editor, path("neu\nzwei"));
    EXPECT_EQ(text(), "Anfang neu\r\nzwei\r\nEnde");
    // The insertion is 3 + 2 + 4 + 2 = 11 characters long and starts at 7, so the cursor ends
    // behind it at 18.
    EXPECT_EQ(editor.cursor, 18);
    EXPECT_TRUE(editor.modified);

    editor.setMarks(0, 7, true);
    insertFile(editor, path("X"));
    EXPECT_EQ(text(), "X\r\nneu\r\nzwei\r\nEnde");
    EXPECT_TRUE(queries.empty());
}

TEST_F(InsertFile, EmptyFileChangesNothingAndMissingFilesAreReported) {
    setText("abc");
    insertFile(editor, path(""));
    EXPECT_EQ(text(), "abc");
    EXPECT_FALSE(editor.modified);
    EXPECT_TRUE(queries.empty());

    insertFile(editor, dir.dir() + "missing.txt");
    insertFile(editor, dir.dir());  // a directory
    EXPECT_EQ(queries, (std::vector<uint16_t>{qryMessage, qryMessage}));
    EXPECT_EQ(text(), "abc");
}

TEST_F(InsertFile, WindowsUmlautsOfTheInsertedPartAreConverted) {
    windowsConversion(true);
    for (bool cursorAtStart : {true, false}) {
        setText("\xE4[alt]\xE4");
        // The marks cover "[alt]", with the cursor once at their start and once at their end. The
        // stretch to convert must come out the same both times, or one of the outer \xE4 bytes
        // would change.
        editor.setMarks(1, 6, cursorAtStart);
        insertFile(editor, path("Gr\xFC\xDF"
                                "e"));
        // The text around keeps its bytes; the inserted part is CP437.
        EXPECT_EQ(text(),
                  "\xE4Gr\x81\xE1"
                  "e\r\n\xE4")
            << cursorAtStart;
    }
    EXPECT_TRUE(queries.empty());
}

TEST_F(InsertFile, Utf8FileArrivesAsCp437WithoutWindowsConversion) {
    windowsConversion(true);
    const struct {
        std::string file;
        std::string inserted;
    } cases[] = {
        {"Gr\xC3\xBC\xC3\x9F"
         "e\nzwei\n",
         "Gr\x81\xE1"
         "e\r\nzwei\r\n"},
        // Box lines in UTF-8 are no Windows umlauts: no question, no change.
        {"\xE2\x94\x80\xE2\x94\x80 \xC3\xA4", "\xC4\xC4 \x84\r\n"},
    };
    for (const auto& c : cases) {
        setText("");
        insertFile(editor, path(c.file));
        EXPECT_EQ(text(), c.inserted) << c.file;
    }
    EXPECT_TRUE(queries.empty());
}

TEST_F(InsertFile, CharactersThatCp437LacksAreKeptInUtf8TextAndGetStandInsElsewhere) {
    const std::string file =
        "5 \xE2\x82\xAC \xE2\x80\x9Ex\xE2\x80\x9C \xE4\xB8\xAD\n";  // 5 € „x“ 中
    test::Utf8Editor utf8{Rect(0, 0, 60, 10), nullptr, nullptr, nullptr, 8192};
    utf8.initStore();
    insertFile(utf8, path(file));
    // Each character outside CP437 holds one place as \xFE, and the list beside the text says
    // which character it is. Here the places are 2, 4, 6 and 8.
    EXPECT_EQ(test::textOf(utf8), "5 \xFE \xFEx\xFE \xFE\r\n");
    EXPECT_EQ(utf8.foreignIn(0, utf8.textLength),
              (std::vector<ForeignChar>{{2, U'€'}, {4, U'„'}, {6, U'“'}, {8, U'中'}}));

    setText("");
    insertFile(editor, path(file));
    EXPECT_EQ(text(), "5 EUR ,,x\" ?\r\n");
    EXPECT_FALSE(editor.holdsForeign());
    EXPECT_TRUE(queries.empty());
}

TEST_F(InsertFile, DrawingAsksAndOnlyYesConverts) {
    windowsConversion(true);
    // The repeated \xC4 is a box line in CP437 but Ä in Windows, so the bytes alone can't decide
    // and the user is asked. No keeps everything, even the \xFC.
    const std::string boxes = "\xC4\xC4\xC4\xC4 \xFC";
    for (uint16_t reply : {cmdNo, cmdYes}) {
        setText("");
        answer = reply;
        insertFile(editor, path(boxes));
        // Answered Yes, the box lines become what their codes are in Windows: Ä.
        EXPECT_EQ(text(), reply == cmdYes ? "\x8E\x8E\x8E\x8E \x81\r\n" : boxes + "\r\n");
    }
    EXPECT_EQ(queries, (std::vector<uint16_t>{qryMessage, qryMessage}));

    queries.clear();
    // With the conversion off there is nothing to decide, so the same bytes go in without a
    // question.
    windowsConversion(false);
    setText("");
    insertFile(editor, path(boxes));
    EXPECT_EQ(text(), boxes + "\r\n");
    EXPECT_TRUE(queries.empty());
}

}  // namespace
}  // namespace pelto
