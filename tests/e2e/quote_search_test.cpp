#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../support/file_contents.hpp"
#include "app/options.hpp"
#include "pty_session.hpp"
#include "xterm_keys.hpp"

namespace pelto::e2e {
namespace {

namespace fs = std::filesystem;

using test::readFile;

struct ReplyDirectory : ::testing::Test {
    fs::path dir;
    fs::path previous = fs::current_path();

    ReplyDirectory() {
        std::string pattern = (fs::temp_directory_path() / "pelto-reply-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        fs::current_path(dir);
    }
    ~ReplyDirectory() override {
        fs::current_path(previous);
        fs::remove_all(dir);
    }

    // Options with a line length of 40, put into the program's home before it starts.
    void saveOptionsWithLineLength40() {
        Options saved = options();
        registerOptionsType();
        setDefaultOptions(options());
        options().optLineLength = 40;
        ASSERT_TRUE(saveOptions((dir / "").string(), [](std::string_view, uint16_t) {}));
        options() = saved;
    }
    std::vector<std::string> startArguments(const char* file) const {
        return {"-c", "cp \"$0/pelto.opt\" \"$PELTO_HOME/\" && exec \"$1\" \"$2\"", dir.string(),
                PELTO_BINARY, file};
    }
};

// Lines 2 and 3, marked whole, quoted with " > " through "Bearbeiten" / "Quote", then marked again
// and reformatted with Alt+T; each step waits for a text that it shows.
void quoteAndReformatLines2And3(PtySession& s, const char* quoted, const char* reformatted) {
    for (const char* key : {down, shiftDown, shiftDown, altB}) s.send(key);
    ASSERT_TRUE(s.waitForText("Quote")) << s.screenText();
    s.send("q");
    ASSERT_TRUE(s.waitForText("Quote Zeichen")) << s.screenText();
    s.send(enter);
    ASSERT_TRUE(s.waitForText(quoted)) << s.screenText();
    for (const char* key : {home, up, shiftDown, shiftDown, altT}) s.send(key);
    ASSERT_TRUE(s.waitForText(reformatted)) << s.screenText();
}

// From the start of the text, every real "■" replaced by "X" without questions (Alt+E).
void replaceEveryBoxByX(PtySession& s) {
    s.send(ctrlPgUp);
    s.send(altE);
    ASSERT_TRUE(s.waitForText("Text ersetzen")) << s.screenText();
    s.send("■\tX");
    for (const char* key : {altB, altA, enter}) s.send(key);
    ASSERT_TRUE(s.waitForText("und X.")) << s.screenText();
}

// A UTF-8 draft with LF line ends and characters that CP437 lacks.
constexpr const char* utf8Reply =
    "Erika schrieb:\n> Das kostet 5 € „netto“ – sagt sie 😀.\n> Zweite Zeile mit € und ■.\n\n"
    "Antwort\n";

// In utf8Reply: its quoted lines quoted again and reformatted, then "■" replaced by "X".
void quoteReformatAndReplaceInTheUtf8Reply(PtySession& s) {
    ASSERT_TRUE(s.waitForText("Erika schrieb:")) << s.screenText();
    ASSERT_NO_FATAL_FAILURE(quoteAndReformatLines2And3(s, " > > Zweite", ". Zweite Zeile"));
    ASSERT_NO_FATAL_FAILURE(replaceEveryBoxByX(s));
}

// A user answers a message: quotes the old text, reformats it to 40 columns, looks through it
// for a word with F7 and replaces with questions, then saves.
TEST_F(ReplyDirectory, QuoteReformatSearchAndReplaceEndUpInTheSavedFile) {
    std::ofstream(dir / "message.txt", std::ios::binary)
        << "Erika schrieb:\r\nDas ist ein langer Satz, der umbrochen werden muss.\r\n"
           "Eine Zeile.\r\n\r\nAntwort\r\n";
    saveOptionsWithLineLength40();
    PtySession s("/bin/sh", startArguments("message.txt"));
    ASSERT_TRUE(s.waitForText("Erika schrieb:")) << s.screenText();

    ASSERT_NO_FATAL_FAILURE(
        quoteAndReformatLines2And3(s, " > Eine Zeile.", " > umbrochen werden muss. Eine Zeile."));

    // "ein" with Alt+U, then F7 until it is found no more.
    s.send(ctrlPgUp);  // to the start
    s.send(altU);
    ASSERT_TRUE(s.waitForText("Text suchen")) << s.screenText();
    s.send("ein");
    for (const char* key : {enter, f7, f7}) s.send(key);
    ASSERT_TRUE(s.waitForText("Suchtext wurde nicht gefunden.")) << s.screenText();
    s.send(enter);

    // "er" by "ER" everywhere with questions: Yes, No, then Cancel.
    s.send(ctrlPgUp);  // to the start
    s.send(altE);
    ASSERT_TRUE(s.waitForText("Text ersetzen")) << s.screenText();
    s.send("er\tER");
    s.send(altA);
    s.send(enter);
    ASSERT_TRUE(s.waitForText("Dieses Vorkommen ersetzen?")) << s.screenText();
    s.send("j");
    ASSERT_TRUE(s.waitForText("ERika")) << s.screenText();
    s.send("n");
    s.send(esc);
    // A lone Esc is told from the start of a key sequence by the pause after it.
    s.waitForText("(a text that never shows)", 300);

    s.send(f2);
    s.send(altX);
    EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
    EXPECT_EQ(readFile(dir / "message.txt"),
              "ERika schrieb:\r\n"
              " > Das ist ein langer Satz, der \r\n"
              " > umbrochen werden muss. Eine Zeile.\r\n"
              "\r\n"
              "Antwort\r\n");
}

// The same in a UTF-8 draft with LF line ends: the characters that CP437 lacks are quoted,
// reformatted and passed over by the replacement of a real "■", and saved as they were.
TEST_F(ReplyDirectory, CharactersThatCP437LacksSurviveQuotingReformattingAndReplacing) {
    std::ofstream(dir / "draft.txt", std::ios::binary) << utf8Reply;
    saveOptionsWithLineLength40();
    PtySession s("/bin/sh", startArguments("draft.txt"));
    ASSERT_NO_FATAL_FAILURE(quoteReformatAndReplaceInTheUtf8Reply(s));
    s.send(f2);
    s.send(altX);
    EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
    EXPECT_EQ(readFile(dir / "draft.txt"),
              "Erika schrieb:\n"
              " > > Das kostet 5 € „netto“ – sagt sie \n"
              " > > 😀. Zweite Zeile mit € und X.\n"
              "\n"
              "Antwort\n");
}

// Quoting, reformatting and a replace-all in a UTF-8 reply, saved; Ctrl+U three times takes all
// three back, and saving again writes the file's original bytes.
TEST_F(ReplyDirectory, UndoTakesQuotingReformattingAndReplacingBackToTheOriginalBytes) {
    const std::string original = utf8Reply;
    std::ofstream(dir / "draft.txt", std::ios::binary) << original;
    saveOptionsWithLineLength40();
    PtySession s("/bin/sh", startArguments("draft.txt"));
    ASSERT_NO_FATAL_FAILURE(quoteReformatAndReplaceInTheUtf8Reply(s));
    s.send(f2);
    // Saving shows nothing: the file itself tells when it is done.
    for (int i = 0; i < 50 && readFile(dir / "draft.txt") == original; ++i)
        s.waitForText("(a text that never shows)", 100);
    ASSERT_NE(readFile(dir / "draft.txt"), original) << s.screenText();

    for (int i = 0; i < 3; ++i) s.send(ctrlU);
    ASSERT_TRUE(s.waitForText("> Zweite Zeile mit € und ■.")) << s.screenText();
    s.send(f2);
    s.send(altX);
    EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
    EXPECT_EQ(readFile(dir / "draft.txt"), original);
}

}  // namespace
}  // namespace pelto::e2e
