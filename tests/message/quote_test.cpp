/*
 * Puts a quote string in front of the marked lines of a buffer and compares text and cursor
 * afterwards. Texts are written in a small notation: square brackets enclose the marked part
 * before the call, and "|" shows the cursor after it. Three kinds of situation are covered: ample
 * room, a buffer too small for all strings, and texts with characters outside CP437, whose
 * recorded positions must move along with the inserted strings.
 */
#include "message/quote.hpp"

#include <gtest/gtest.h>

#include <string>

#include "editor/editor_fixture.hpp"
#include "editor/foreign_text.hpp"
#include "platform/cp437.hpp"

namespace pelto {
namespace {

using test::FixedBuffer;
using test::loadMarked;
using test::markedText;

std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(QuoteMarkedLines, EveryLineWithAMarkedCharacterGetsTheStringAtItsFirstColumn) {
    struct Case {
        const char* name;
        std::string quote;
        std::string before;
        std::string after;
    };
    // A line counts as soon as one of its characters is marked, even from the middle, but a mark
    // that ends at a line's start leaves that line alone. The cursor ends behind the string of the
    // last quoted line.
    const Case cases[] = {
        {"middle to middle three lines on", " > ", "ei[ns\r\nzwei\r\ndrei\r\nvi]er\r\nfuenf",
         " > eins\r\n > zwei\r\n > drei\r\n > |vier\r\nfuenf"},
        {"whole lines, empty ones too", " > ", "[a\r\n\r\nb\r\n]c", " > a\r\n > \r\n > |b\r\nc"},
        {"many short and empty lines", ">", "[" + repeated("x\r\n\r\n", 50) + "]y",
         repeated(">x\r\n>\r\n", 49) + ">x\r\n>|\r\ny"},
        {"last line without a line break", " > ", "[a\r\nb]", " > a\r\n > |b"},
        {"quote levels add up", " > ", "[> a]", " > |> a"},
        {"another string", "Erika> ", "x[y]", "Erika> |xy"},
        {"long lines stay as they are", " > ", "[" + std::string(300, 'w') + "]",
         " > |" + std::string(300, 'w')},
        {"an empty string only moves the cursor", "", "x[a\r\nb]c", "xa\r\n|bc"},
    };
    for (const Case& c : cases) {
        FixedBuffer b(1 << 12);
        loadMarked(b, c.before);
        quoteMarkedLines(b, c.quote);
        EXPECT_EQ(markedText(b), c.after) << c.name;
        EXPECT_EQ(b.modified, !c.quote.empty()) << c.name;
    }
}

TEST(QuoteMarkedLines, WithoutMemoryItReportsOnceAndKeepsWhatWasQuoted) {
    // Room for two of the three strings.
    FixedBuffer b(15);
    // The text has 7 characters. Two strings of three bring it to 13; the third would need 16 and
    // the buffer holds 15.
    loadMarked(b, "[a\r\nb\r\nc]");
    quoteMarkedLines(b, " > ");
    EXPECT_EQ(b.text(), " > a\r\n > b\r\nc");
    EXPECT_EQ(b.outOfMemoryReports, 1);
}

TEST(QuoteMarkedLines, CharactersThatCP437LacksStayInTheirPlaces) {
    struct Case {
        const char* name;
        const char* before;
        const char* after;
    };
    // \xFE is the real square in CP437 and also the placeholder for characters outside it, so the
    // last case checks that the two aren't mixed up.
    const Case cases[] = {
        {"whole lines", "[„x“ – 😀\r\n€ a\r\n]b", " > „x“ – 😀\r\n > |€ a\r\nb"},
        {"from and to the middle of lines", "5 [€ „x“\r\n\r\n–] 😀", " > 5 € „x“\r\n > \r\n > |– 😀"},
        {"a real square stays one", "[■ €\r\n€ ■]", " > ■ €\r\n > |€ ■"},
    };
    for (const Case& c : cases) {
        FixedBuffer b(1 << 12);
        test::loadMarkedUtf8(b, c.before);
        quoteMarkedLines(b, " > ");
        EXPECT_EQ(test::markedTextUtf8(b), c.after) << c.name;
    }
    // The store of a file's text grows to take the strings in.
    test::GrowableBuffer growing;
    // 1600 lines of 5 characters fill the 8000 exactly, so the 4800 characters of the strings fit
    // only if the store grows.
    growing.resizeStore(8000);
    test::loadMarkedUtf8(growing, "[" + repeated("€ x\r\n", 1600) + "]");
    quoteMarkedLines(growing, " > ");
    EXPECT_EQ(test::markedTextUtf8(growing), repeated(" > € x\r\n", 1599) + " > |€ x\r\n");
    // Quoted one line after the other, for want of memory for all at once.
    FixedBuffer b(13);
    // Again 7 characters, and 13 has room for exactly two strings. The first two lines must keep
    // their characters at the shifted positions although the third fails.
    test::loadMarkedUtf8(b, "[€\r\n😀\r\n„]");
    quoteMarkedLines(b, " > ");
    // Takes the marks away and sets the cursor to 0, which is why the expected text begins with
    // "|".
    b.setMarks(0, 0, false);
    EXPECT_EQ(test::markedTextUtf8(b), "| > €\r\n > 😀\r\n„");
    EXPECT_EQ(b.outOfMemoryReports, 1);
}

}  // namespace
}  // namespace pelto
