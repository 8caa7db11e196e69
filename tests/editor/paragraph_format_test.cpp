/*
 * Runs reformatParagraphs over marked-up texts and compares each result as one string, and checks
 * how much of a line's start quotePrefix takes as its quote prefix. In the texts [ and ] stand
 * around the selection and | at the cursor, so these three characters can't be part of a text
 * itself. loadMarked turns such a string into a buffer and markedText writes the buffer back, so a
 * single comparison covers text, selection and cursor. The available memory comes from a function
 * that the tests pass in, and the shortage test also swaps the global editorQuery, which it has to
 * put back.
 */
#include "editor/paragraph_format.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor_query.hpp"
#include "editor_fixture.hpp"
#include "foreign_text.hpp"

namespace pelto {
namespace {

using test::FixedBuffer;
using test::loadMarked;
using test::markedText;

// The 1 is widened before the shift, since shifting a 32-bit int by 40 is undefined. The result is
// far above the size of the largest text here.
uint64_t plentyOfMemory() {
    return uint64_t{1} << 40;
}

// Takes and returns marked text. The store is fixed at 1,048,576 bytes, so a text must fit before
// and after wrapping; the largest one here, 100,000 lines of 9 bytes, takes 900,000.
std::string reformatted(const std::string& before, uint16_t width) {
    FixedBuffer b(1 << 20);
    b.wrapColumn = width;
    loadMarked(b, before);
    reformatParagraphs(b, plentyOfMemory);
    return markedText(b);
}

std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// The expected texts have no brackets left: reformatting drops the selection and leaves the cursor
// at the end of the block. If the block ended with a line break, the cursor stops in front of that
// break.
TEST(ReformatParagraphs, BreaksKeepsPrefixesAndTheTextAroundTheBlock) {
    struct Case {
        const char* name;
        uint16_t width;
        std::string before;
        std::string after;
    };
    // 30 words in 149 characters. At width 20 a line takes four times "wort " (20 characters with
    // the last space), which gives seven full lines and two words over; at width 200 everything
    // fits on one line.
    const std::string words = repeated("wort ", 29) + "wort";
    // A break leaves its space at the end of the upper line. "Wir treffen uns am " has 19
    // characters and would fit in 20, but then the next line would start with "14. " like a list
    // item, so "am" moves down too. In "Name123>" the > is the eighth character, which makes it a
    // prefix; in "Name1234>" it is the ninth, so the line is plain text and its > is wrapped like
    // a word.
    const Case cases[] = {
        {"a word that does not fit moves down", 20, "[> Dies ist ein\r\n> langer Satz.\r\n]Rest",
         "> Dies ist ein \r\n> langer Satz.|\r\nRest"},
        {"a link longer than the width stays whole", 20,
         "[eins https://example.org/termine/2026/dezember.html zwei]",
         "eins \r\nhttps://example.org/termine/2026/dezember.html \r\nzwei|"},
        {"no break at punctuation without a space", 20, "[eins,zwei;drei.vier:fuenf!sechs+7?]",
         "eins,zwei;drei.vier:fuenf!sechs+7?|"},
        {"numbers and abbreviations stay whole", 20,
         "[Wir treffen uns in Raum 3.105 z.B. um 10:30 Uhr.]",
         "Wir treffen uns in \r\nRaum 3.105 z.B. um \r\n10:30 Uhr.|"},
        {"no line starts like a list item", 20, "[Wir treffen uns am 14. Dezember]",
         "Wir treffen uns \r\nam 14. Dezember|"},
        {"list items keep their lines", 30,
         "[Offene Punkte:\r\n- Kosten klaeren\r\n* Termin festlegen\r\n1. Erstens\r\n"
         "2) Zweitens\r\na) drei\r\n\x07 vier\r\n]",
         "Offene Punkte:\r\n- Kosten klaeren\r\n* Termin festlegen\r\n1. Erstens\r\n"
         "2) Zweitens\r\na) drei\r\n\x07 vier|\r\n"},
        {"continuation lines stay with their item", 20,
         "[- Kosten klaeren und\r\n  das Budget\r\n  festlegen\r\nDanach\r\n]",
         "- Kosten klaeren \r\n  und das Budget \r\n  festlegen\r\nDanach|\r\n"},
        {"a quoted item and its continuation", 30, "[> 2) erstens\r\n>    weiter\r\n> Text\r\n]",
         "> 2) erstens weiter\r\n> Text|\r\n"},
        {"a line of spaces ends a paragraph", 70, "[eins\r\n   \r\nzwei\r\n]",
         "eins\r\n   \r\nzwei|\r\n"},
        {"spaces typed at the end are kept", 70, "[eins\r\nzwei  \r\n]", "eins zwei  |\r\n"},
        {"a quoted flowed paragraph", 20,
         "[> Dies ist ein langer Satz, der umbricht.\r\n>\r\n> Gruss\r\n]",
         "> Dies ist ein \r\n> langer Satz, der \r\n> umbricht.\r\n>\r\n> Gruss|\r\n"},
        {"quoted and unquoted stay apart", 70, "[> a\r\n> b\r\nc\r\nd\r\n]", "> a b\r\nc d|\r\n"},
        {"block inside lines", 70, "vorher [eins zwei\r\ndrei] nachher",
         "vorher \r\neins zwei drei\r\n| nachher"},
        {"block ending inside a word", 70, "[wir t]reffen uns", "wir treffen\r\n| uns"},
        {"block ending before a word", 70, "[wir ]treffen uns", "wir \r\n|treffen uns"},
        {"block inside quoted lines", 70, "> vorher [eins\r\n> zwei] nachher",
         "> vorher \r\n> eins zwei\r\n>| nachher"},
        {"block inside a list item's text", 70, "- vorher [eins\r\n  zwei]",
         "- vorher \r\n  eins zwei|"},
        // Empty lines stay empty: a line of one space would join paragraphs in flowed text.
        {"empty line between other prefixes", 70, "[> a\r\n\r\n>> b\r\n]", "> a\r\n\r\n>> b|\r\n"},
        {"empty line between unquoted paragraphs", 70, "[eins\r\n\r\nzwei\r\n]",
         "eins\r\n\r\nzwei|\r\n"},
        {"empty line between quoted paragraphs", 70, "[> a\r\n\r\n> b\r\n]", "> a\r\n\r\n> b|\r\n"},
        {"a line of the prefix alone", 70, "[> a\r\n>\r\n> b\r\n> \r\n> c\r\n]",
         "> a\r\n>\r\n> b\r\n> \r\n> c|\r\n"},
        {"nested and initials prefixes alone", 70, "[> > a\r\n> >\r\nHM> b\r\nHM>\r\nHM> c\r\n]",
         "> > a\r\n> >\r\nHM> b\r\nHM>\r\nHM> c|\r\n"},
        {"a signature", 70, "[Gruss\r\nHans\r\n-- \r\nHans Muster\r\nTel. 123\r\n]",
         "Gruss Hans\r\n-- \r\nHans Muster\r\nTel. 123|\r\n"},
        {"a quoted signature, then the answer", 70,
         "[> Erika\r\n> -- \r\n> Erika Mustermann\r\n> Musterstadt\r\n\r\nDanke\r\nvielmals\r\n]",
         "> Erika\r\n> -- \r\n> Erika Mustermann\r\n> Musterstadt\r\n\r\nDanke vielmals|\r\n"},
        {"a signature separator on the last line", 70, "[> a\r\n> -- ]", "> a\r\n> -- |"},
        {"last line of another level", 70, "[eins\r\n> zwei]", "eins\r\n> zwei|"},
        {"only empty lines", 70, "[\r\n\r\n]x", "\r\n|\r\nx"},
        {"tabs go, spaces shrink", 70, "[a\tb   c\r\n]", "ab c|\r\n"},
        {"eight characters before >", 70, "[Name123> eins\r\nName123> zwei\r\n]",
         "Name123> eins zwei|\r\n"},
        {"nine characters before >", 70, "[Name1234> eins\r\nName1234> zwei\r\n]",
         "Name1234> eins Name1234> zwei|\r\n"},
        {"width 20", 20, "[" + words + "]", repeated("wort wort wort wort \r\n", 7) + "wort wort|"},
        {"width 200", 200, "[" + words + "]", words + "|"},
    };
    for (const Case& c : cases) EXPECT_EQ(reformatted(c.before, c.width), c.after) << c.name;
}

// A character that CP437 lacks takes one column and belongs to its word.
TEST(ReformatParagraphs, CharactersThatCP437LacksMoveWithTheirWords) {
    struct Case {
        const char* name;
        uint16_t width;
        const char* before;
        const char* after;
    };
    // Width counts characters, not UTF-8 bytes: "> „Dies“ ist ein € " takes 19 columns although it
    // has 25 bytes. The space at a break counts as well: with width 12, "€> eins zwei" would fill
    // the line exactly, but its space would be the 13th character, so "zwei" moves down. "€> drei
    // vier" ends the block without a space and fits.
    const Case cases[] = {
        {"words move to other lines", 20,
         "[> „Dies“ ist ein € Test – mit 😀\r\n> und mehr.\r\n]Rest",
         "> „Dies“ ist ein € \r\n> Test – mit 😀 und \r\n> mehr.|\r\nRest"},
        {"a long word stays whole", 10, "[ab x€€€€€€€€€€y]", "ab \r\nx€€€€€€€€€€y|"},
        {"the bullet starts a list item", 20, "[• eins\r\n  zwei\r\n• drei]",
         "• eins zwei\r\n• drei|"},
        {"in the prefix, repeated on every line", 12, "[€> eins zwei drei\r\n€> vier]",
         "€> eins \r\n€> zwei \r\n€> drei vier|"},
        {"in the prefix after a block ending inside a line", 20, "[€> ab] cd", "€> ab\r\n€>| cd"},
        {"a prefix that differs only there starts a paragraph", 20, "[€> a\r\n■> b\r\n„> c]",
         "€> a\r\n■> b\r\n„> c|"},
    };
    for (const Case& c : cases) {
        FixedBuffer b(1 << 12);
        b.wrapColumn = c.width;
        // In the store €, „ and ■ are the same byte; only the list kept beside the text tells the
        // first two from a real ■. Comparing prefixes by their bytes alone would join the lines of
        // the last case into one paragraph.
        test::loadMarkedUtf8(b, c.before);
        reformatParagraphs(b, plentyOfMemory);
        EXPECT_EQ(test::markedTextUtf8(b), c.after) << c.name;
    }
}

// 9,090 full lines take 199,980 words. The 20 left over make the last line: nine times "ab cd "
// and a final "ab cd" without a space. A 23rd word would bring a line to 71 characters with its
// space, one over the width.
TEST(ReformatParagraphs, AHundredThousandQuotedLinesBecomeOneParagraph) {
    const std::string out = reformatted("[" + repeated("> ab cd\r\n", 100000) + "]", 70);
    // 200,000 words; 22 of them fill a line of 68 characters.
    const std::string full = "> " + repeated("ab cd ", 11);
    EXPECT_EQ(out, repeated(full + "\r\n", 9090) + "> " + repeated("ab cd ", 9) + "ab cd|\r\n");
}

// Stands in for editorQuery and keeps the message texts. The hook receives no object, so the list
// is static and has to be cleared before use. info is cast only for qryMessage, because the code
// decides what it points to; every query is answered with cmdOK.
struct MessageLog {
    static inline std::vector<std::string> texts;
    static uint16_t query(uint16_t code, void* info) {
        if (code == qryMessage) texts.emplace_back(static_cast<MessageQuery*>(info)->text);
        return cmdOK;
    }
};

// Less than the 33 bytes of the block in the test below, so even one copy of it doesn't fit.
uint64_t littleMemory() {
    return 10;
}

// The block must still be selected afterwards, with the cursor at its end: markedText writes the
// cursor before the closing bracket, hence "|]". Exactly one message is expected, and the text
// must not count as modified.
TEST(ReformatParagraphs, WithoutMemoryForTheCopiesItSaysSoAndChangesNothing) {
    const EditorQuery saved = editorQuery;
    editorQuery = MessageLog::query;
    MessageLog::texts.clear();
    FixedBuffer b(256);
    b.wrapColumn = 20;
    loadMarked(b, "[eins zwei drei vier fuenf sechs\r\n]");
    reformatParagraphs(b, littleMemory);
    // The hook is global; left in place, it would also answer the queries of later tests.
    editorQuery = saved;
    EXPECT_EQ(markedText(b), "[eins zwei drei vier fuenf sechs\r\n|]");
    EXPECT_EQ(MessageLog::texts, std::vector<std::string>{"Not enough memory for this operation."});
    EXPECT_FALSE(b.modified);
}

// The second > in "Erika> a > b" is the tenth character, so the prefix ends at the first one. The
// search also stops at the end of the line: in "ab\r\n>" the > is only the fifth byte but belongs
// to the next line. Spaces before and between the > signs are part of the prefix.
TEST(QuotePrefix, IsUpToTheLastGreaterThanAmongTheFirstEightCharacters) {
    const std::pair<const char*, const char*> cases[] = {
        {"> a", ">"},
        {">> a", ">>"},
        {"Erika> a > b", "Erika>"},
        {"1234567> a", "1234567>"},
        {"12345678> a", ""},
        {"a", ""},
        {"", ""},
        {"ab\r\n>", ""},
        {" > > x", " > >"},
    };
    for (const auto& [line, prefix] : cases) {
        FixedBuffer b(64);
        b.load(line);
        EXPECT_EQ(quotePrefix(b, 1), prefix) << line;
    }
}

}  // namespace
}  // namespace pelto
