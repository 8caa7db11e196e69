/*
 * Checks the search in a text buffer: findMatch for the position of a hit, findSpan for its start
 * and end. Tables of cases are loaded into a FixedBuffer, and two of the three tests repeat each
 * case with the gap moved through the text, because the result must not depend on where the gap
 * lies. Positions count one per stored character, also for a character that CP437 lacks, which the
 * buffer holds as a placeholder byte and a side entry.
 */
#include "editor/find_text.hpp"

#include <gtest/gtest.h>

#include <string>

#include "editor/search_replace.hpp"
#include "editor/text_buffer_fakes.hpp"
#include "foreign_text.hpp"
#include "platform/cp437.hpp"

namespace pelto {
namespace {

using test::FixedBuffer;

struct FindCase {
    const char* name;
    std::string text;
    std::string find;
    uint16_t options;
    TextPos from;
    TextPos expected;  // -1: not found
};

// Every case is searched with the gap at every position of the text, so matches on either side
// of it and across it are all met.
TEST(FindText, MatchesWithCaseFoldingWholeWordsAndTheGapAnywhere) {
    const std::string eighty(80, 'x');
    // Some expected positions rest on a rejected candidate. In "Wortes Wort" the hit at 0 runs on
    // into "es", so 7 is right. "@" and "`" differ only in the bit that separates capitals from
    // small letters; folding by that bit alone would find "@X" at 0 instead of 3. In the last case
    // 6 characters and 40 dots precede the word: 46.
    const FindCase cases[] = {
        {"folds a-z", "ein wort", "WORT", 0, 0, 4},
        {"folds capitals", "Ein Wort", "wORT", 0, 0, 4},
        {"exact case skips", "wort Wort", "Wort", efCaseSensitive, 0, 5},
        {"exact case misses", "wort", "Wort", efCaseSensitive, 0, -1},
        {"umlauts never fold", std::string("viel ärger"_cp), std::string("ÄRGER"_cp), 0, 0, -1},
        {"umlauts match themselves", std::string("viel ärger"_cp), std::string("äRGER"_cp), 0, 0,
         5},
        {"whole word not in Wortes", "Wortes Wort", "Wort", efWholeWordsOnly, 0, 7},
        {"whole word not in Kennwort", "Kennwort", "Wort", efWholeWordsOnly, 0, -1},
        {"umlaut is a word letter", std::string("Wortä"_cp), "Wort", efWholeWordsOnly, 0, -1},
        {"hyphen ends a word", "Wort-Bildung", "Wort", efWholeWordsOnly, 0, 0},
        {"digit is no word letter", "1Wort1", "Wort", efWholeWordsOnly, 0, 1},
        {"match at the very end", "abc Ende", "Ende", 0, 0, 4},
        {"longer than the rest", "abc Ende", "Ende", 0, 5, -1},
        {"starts at from", "aXa", "a", 0, 1, 2},
        {"one character", "xyz", "Z", 0, 0, 2},
        {"eighty characters", "ab" + eighty + "x", eighty, 0, 0, 2},
        {"overlapping candidates", "aaab", "aab", 0, 0, 1},
        {"line break inside", "Zeile\r\nzwei", "e\r\nz", 0, 0, 4},
        {"folding leaves @ and `", "`x @x", "@X", 0, 0, 3},
        {"empty text at from", "abc", "", 0, 2, 2},
        {"far into a long text", std::string(150, '-') + "wORt", "WORT", 0, 0, 150},
        {"whole word after rejected ones", "Worte " + std::string(40, '.') + "Wort.", "wort",
         efWholeWordsOnly, 0, 46},
    };
    for (const FindCase& c : cases) {
        // The end is included: there the whole text lies before the gap.
        for (TextPos gap = 0; gap <= static_cast<TextPos>(c.text.size()); ++gap) {
            FixedBuffer b(512);
            b.load(c.text);
            b.setMarks(gap, gap, false);
            EXPECT_EQ(findMatch(b, c.from, c.find, c.options), c.expected)
                << c.name << ", gap at " << gap;
        }
    }
}

// A "■" typed into the search text is a real one; a character that CP437 lacks holds the same
// byte in the text but never matches it.
TEST(FindText, ARealBlackSquareNeverMatchesACharacterThatCP437Lacks) {
    struct Case {
        const char* name;
        const char* text;
        const char* find;
        uint16_t options;
        TextPos expected;
    };
    // "€" takes one position like "■", so in "5 € oder ■" the square stands at 9, and a hit at 2
    // would be the euro's placeholder.
    const Case cases[] = {
        {"the square alone skips the euro", "5 € oder ■", "■", 0, 9},
        {"inside a longer text", "a€b a■b", "a■b", efCaseSensitive, 4},
        {"case folded", "A€B a■b", "a■B", 0, 4},
        {"only foreign characters", "„x“ – 😀", "■", 0, -1},
        {"only foreign characters, longer text", "x„x“", "x■x", 0, -1},
        {"whole words", "x€ x■", "x■", efWholeWordsOnly, 3},
        {"a text without the square still meets them", "€uro", "uro", 0, 1},
    };
    for (const Case& c : cases) {
        // The pattern is passed as plain CP437 bytes without side entries, so its "■" counts as a
        // real one.
        const std::string find = cp437::fromUtf8(c.find);
        // The longest text has 10 characters, so the bound covers the end of every case; beyond it
        // the marks lie past the text.
        for (TextPos gap = 0; gap <= 12; ++gap) {
            FixedBuffer b(512);
            test::loadMarkedUtf8(b, c.text);
            b.setMarks(gap, gap, false);
            EXPECT_EQ(findMatch(b, 0, find, c.options), c.expected) << c.name << ", gap at " << gap;
        }
    }
}

// Canonically equal text is equal: a decomposed "ü" (u and U+0308) is found for "ü" and the other
// way round, and the match covers the whole characters.
TEST(FindText, DecomposedAndComposedFormsFindEachOther) {
    struct Case {
        const char* name;
        const char* text;  // UTF-8
        const char* find;  // UTF-8
        uint16_t options;
        // end is the position behind the last character of the match; at is -1 where nothing is
        // found.
        TextPos at, end;
    };
    // The combining mark has a position of its own, so a match may differ in length from the
    // pattern: the five characters of "Grüße" cover 6 to 12 in the first case, and six cover 2 to
    // 7 in the second. In the last, "u" with its mark is one character, so a plain "u" must not
    // match.
    const Case cases[] = {
        {"composed finds decomposed",
         "Liebe Gru\xCC\x88\xC3\x9F"
         "e",
         "Grüße", 0, 6, 12},
        {"decomposed finds composed", "€ Grüße",
         "Gru\xCC\x88\xC3\x9F"
         "e",
         0, 2, 7},
        {"folded", "€ GRU\xCC\x88SSE", "grüsse", 0, -1, -1},  // Ü is no folded ü
        {"folded a-z", "€ gru\xCC\x88sse", "GRüSSE", 0, 2, 9},
        {"whole word", "€ Gru\xCC\x88ße Gru\xCC\x88ßen", "Grüßen", efWholeWordsOnly, 9, 16},
        {"a mark never matches half",
         "€ u\xCC\x88"
         "ber",
         "uber", 0, -1, -1},
    };
    for (const Case& c : cases) {
        FixedBuffer b(512);
        test::loadMarkedUtf8(b, c.text);
        // The pattern goes through a buffer too, because CP437 lacks U+0308: its bytes alone would
        // show a placeholder, and foreignIn supplies the codes that findSpan needs beside them.
        FixedBuffer pattern(512);
        test::loadMarkedUtf8(pattern, c.find);
        std::string bytes(static_cast<size_t>(pattern.textLength), ' ');
        pattern.copyOut(bytes.data(), 0, pattern.textLength - 1);
        const TextMatch match =
            findSpan(b, 0, bytes, c.options, pattern.foreignIn(0, pattern.textLength));
        EXPECT_EQ(match.at, c.at) << c.name;
        if (c.at >= 0) {
            EXPECT_EQ(match.end, c.end) << c.name;
        }
    }
}

}  // namespace
}  // namespace pelto
