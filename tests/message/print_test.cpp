/*
 * Checks what printText sends to a printer and what it asks when that fails. The environment
 * variables PELTO_LPT1 and PELTO_LPT2 stand in for the ports, pointing to a file, a directory or a
 * command. Questions go through the global editorQuery, replaced here by a function that takes its
 * replies from answers and notes the message texts in asked. The fixture resets these globals for
 * each test, so tests must fill answers after it is built.
 */
#include "message/print.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/editor_query.hpp"
#include "framework/commands.hpp"
#include "message/message_text_fixture.hpp"
#include "support/file_contents.hpp"
#include "support/temp_directory.hpp"

namespace pelto {
namespace {

std::vector<uint16_t> answers;  // given in turn to the queries
std::vector<std::string> asked;

uint16_t scriptedQuery(uint16_t code, void* info) {
    if (code == qryMessage) asked.emplace_back(static_cast<MessageQuery*>(info)->text);
    // With no answer left the reply is No, which ends a retry loop that asks more often than the
    // test planned for.
    if (answers.empty()) return cmdNo;
    const uint16_t answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}

using test::readFile;

const std::string notReady =
    "\x03"
    "Drucker ist nicht betriebsbereit.Druckvorgang wiederholen ?";

struct Printing : test::MessageTextFixture {
    test::TempDirectory dir;
    EditorQuery savedQuery = editorQuery;

    // 2 MiB of room, because the last test prints a text of 1 MiB.
    Printing() : MessageTextFixture(1 << 21) {
        editorQuery = scriptedQuery;
        answers.clear();
        asked.clear();
    }
    ~Printing() override {
        editorQuery = savedQuery;
        unsetenv("PELTO_LPT1");
        unsetenv("PELTO_LPT2");
    }
};

TEST_F(Printing, RangeGoesOutUnchangedFramedByLineBreaks) {
    setenv("PELTO_LPT2", (dir.dir() + "lpt2").c_str(), 1);
    setText(
        "\x01"
        "From: a\r\nGr\x81\xE1"
        "e\tTab");
    // The first number picks the port, 0 for LPT1 and 1 for LPT2; the second is 1 for the whole
    // text and 0 for the marked range. The marks 10 to 14 cover "Grüß", the end not included. The
    // second printout must follow the first in the file, not replace it.
    printText(editor, {1, 1});
    editor.setMarks(10, 14, false);
    printText(editor, {1, 0});
    EXPECT_EQ(readFile(dir.dir() + "lpt2"),
              "\r\n\x01"
              "From: a\r\nGr\x81\xE1"
              "e\tTab\r\n"
              "\r\nGr\x81\xE1\r\n");
    EXPECT_TRUE(asked.empty());
}

TEST_F(Printing, AUtf8TextGoesOutAsUtf8WithItsLineBreaks) {
    struct Utf8Editor : Editor {
        using Editor::Editor;
        bool utf8Text() const override { return true; }
    } utf8{Rect(0, 0, 60, 10), nullptr, nullptr, nullptr, 1 << 16};
    utf8.initStore();
    // 5 € „Grüße“ and a control byte, CR LF, 日本
    const std::string text =
        "5 \xFE \xFEGr\x81\xE1"
        "e\xFE \x01\r\n\xFE\xFE";
    // Each entry belongs to a 0xFE byte in the text at that position. Without it the character
    // could not be restored: the byte alone does not tell € from 日.
    const ForeignChar chars[] = {
        {2, U'\u20AC'}, {4, U'\u201E'}, {10, U'\u201C'}, {15, U'\u65E5'}, {16, U'\u672C'}};
    utf8.insertTextWithForeign(text.data(), static_cast<int32_t>(text.size()), chars, false);
    setenv("PELTO_LPT1", (dir.dir() + "lpt1").c_str(), 1);
    printText(utf8, {0, 1});
    EXPECT_EQ(readFile(dir.dir() + "lpt1"),
              "\r\n5 \xE2\x82\xAC \xE2\x80\x9EGr\xC3\xBC\xC3\x9F"
              "e\xE2\x80\x9C \x01\r\n\xE6\x97\xA5\xE6\x9C\xAC\r\n");
}

TEST_F(Printing, AnEightBitTextGoesOutInItsSet) {
    struct Latin9Editor : Editor {
        using Editor::Editor;
        EightBitSet eightBitSet() const override { return EightBitSet::latin9; }
    } latin9{Rect(0, 0, 60, 10), nullptr, nullptr, nullptr, 1 << 16};
    latin9.initStore();
    // Grüße 5 €, CR LF
    const std::string text =
        "Gr\x81\xE1"
        "e 5 \xFE\r\n";
    const ForeignChar euro[] = {{8, U'\u20AC'}};
    latin9.insertTextWithForeign(text.data(), static_cast<int32_t>(text.size()), euro, false);
    setenv("PELTO_LPT1", (dir.dir() + "lpt1").c_str(), 1);
    printText(latin9, {0, 1});
    // The text's own line break and the closing one both go out, hence two at the end. ISO 8859-15
    // has the euro sign at 0xA4.
    EXPECT_EQ(readFile(dir.dir() + "lpt1"),
              "\r\nGr\xFC\xDF"
              "e 5 \xA4\r\n\r\n");
}

TEST_F(Printing, PrinterNotReadyIsAskedAboutUntilNo) {
    setenv("PELTO_LPT1", dir.dir().c_str(), 1);  // a directory never takes the first byte
    setText("x");
    // Yes and Cancel both lead to another attempt; No alone stops. Three failed attempts give
    // three questions.
    answers = {cmdYes, cmdCancel, cmdNo};
    printText(editor, {0, 1});
    EXPECT_EQ(asked, (std::vector<std::string>(3, notReady)));
}

TEST_F(Printing, PrinterThatComesBackPrintsOnTheRetry) {
    const std::string lpt1 = dir.dir() + "later/lpt1";
    setenv("PELTO_LPT1", lpt1.c_str(), 1);
    setText("x");
    // Between the two attempts the user makes the printer ready.
    editorQuery = [](uint16_t code, void* info) {
        // The first attempt fails because the directory "later" does not exist. Creating it inside
        // the question lets the retry succeed, and the file then holds the text once, with no
        // trace of the failed attempt.
        std::filesystem::create_directory(
            std::filesystem::path(getenv("PELTO_LPT1")).parent_path());
        return scriptedQuery(code, info);
    };
    answers = {cmdYes};
    printText(editor, {0, 1});
    EXPECT_EQ(asked, (std::vector<std::string>{notReady}));
    EXPECT_EQ(readFile(lpt1), "\r\nx\r\n");
}

TEST_F(Printing, FailureAfterTheFirstByteIsReported) {
    // A value starting with "|" is a command that gets the output through a pipe. head quits early
    // and 1 MiB is more than a pipe usually holds, so the printout starts well and a later write
    // fails.
    setenv("PELTO_LPT1", "|head -c 1 >/dev/null", 1);
    const std::string text(1 << 20, 'x');
    setText(text);
    printText(editor, {0, 1});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0],
              "\x03"
              "Fehler beim Schreiben der Datei %s.");
}

}  // namespace
}  // namespace pelto
