/*
 * Checks the handling of German umlauts and ß in message texts: spelling them with two letters,
 * finding them, telling Windows codes from line drawings, and converting those codes to CP437. The
 * editor tests write their texts in UTF-8 and convert them on the way in, so positions count CP437
 * bytes. Whether quote lines are left out depends on a global option, which the fixture saves and
 * restores. The last three tests work on plain bytes without an editor.
 */
#include "message/special_chars.hpp"

#include <gtest/gtest.h>

#include <string>

#include "editor/options.hpp"
#include "message/message_text_fixture.hpp"
#include "platform/cp437.hpp"

namespace pelto {
namespace {

struct SpecialChars : test::MessageTextFixture {
    Options saved = options();

    ~SpecialChars() override { options() = saved; }

    void setUtf8(const std::string& utf8) { setText(cp437::fromUtf8(utf8)); }
    // Overwrites the whole flag value rather than one bit, so a test starts from a known state
    // whatever was set before.
    void skipQuotes(bool on) { options().optSpecialCharFlags = on ? specialSkipQuotes : 0; }
};

TEST_F(SpecialChars, ReplacementSpellsEachCharacterWithTwoLetters) {
    const struct {
        const char* text;
        bool skip;
        const char* expected;
    } cases[] = {
        {"Grüße", false, "Gruesse"},
        {"ÄRGER über Öl, Übel", false, "AeRGER ueber Oel, Uebel"},
        {"ä\r\n\r\nö", false, "ae\r\n\r\noe"},
        {"ab > wäre\r\nschön", true, "ab > wäre\r\nschoen"},
        {"ab > wäre\r\nschön", false, "ab > waere\r\nschoen"},
        // ">" alone is too short for a quote line.
        {">ä\r\n>\r\nü", true, ">ä\r\n>\r\nue"},
    };
    // The letter after the first is small even in capitals, so "ÄRGER" gives "AeRGER". A text
    // without a replacement must stay unmodified; setText has cleared that mark beforehand, so a
    // set one comes from the replacement. A single undo has to bring back the whole text.
    for (const auto& c : cases) {
        skipQuotes(c.skip);
        setUtf8(c.text);
        replaceGermanSpecialChars(editor);
        EXPECT_EQ(text(), cp437::fromUtf8(c.expected)) << c.text;
        EXPECT_EQ(editor.modified, std::string(c.text) != c.expected) << c.text;
        // One step, however many places changed.
        if (editor.modified) {
            editor.undo();
            EXPECT_EQ(text(), cp437::fromUtf8(c.text)) << c.text;
        }
    }
}

TEST_F(SpecialChars, CharactersThatCP437LacksMoveWithTheirText) {
    const std::string placeholder(1, static_cast<char>(foreignPlaceholder));
    const std::string before =
        cp437::fromUtf8("ä") + placeholder + cp437::fromUtf8("üß") + placeholder;
    // Each replacement makes the text one byte longer. One lies before the first placeholder,
    // moving it from 1 to 2; three lie before the second, moving it from 4 to 7. If the stored
    // positions did not move along, the characters would lose their placeholders.
    const ForeignChar foreign[] = {{1, U'\u20ac'}, {4, U'\U0001F600'}};
    editor.insertTextWithForeign(before.data(), static_cast<int32_t>(before.size()), foreign,
                                 false);
    replaceGermanSpecialChars(editor);
    EXPECT_EQ(text(), "ae" + placeholder + "uess" + placeholder);
    EXPECT_EQ(editor.foreignIn(0, editor.textLength),
              (std::vector<ForeignChar>{{2, U'\u20ac'}, {7, U'\U0001F600'}}));
}

TEST_F(SpecialChars, TestFindsSpecialCharactersOutsideLeftOutQuoteLines) {
    const struct {
        const char* text;
        bool skip;
        bool expected;
    } cases[] = {
        {"", false, false},
        {"Hallo", false, false},
        {"Hallo\r\nMüller", false, true},
        {"ß", false, true},
        {"a> müde\r\nok", true, false},
        {"a> müde\r\nok", false, true},
        {"a> müde\r\nok ö", true, true},
        {">ä", true, false},
        {"\r\n\r\n", true, false},
    };
    // With quotes skipped, "a> müde" alone gives no hit, but an "ö" in the next line still counts:
    // leaving out a line must not end the search.
    for (const auto& c : cases) {
        skipQuotes(c.skip);
        setUtf8(c.text);
        EXPECT_EQ(containsGermanSpecialChars(editor), c.expected) << c.text << " " << c.skip;
    }
}

TEST_F(SpecialChars, QuoteLineNeedsAGreaterThanSignAndTwoCharacters) {
    setText(">\r\na>\r\nab\r\n");
    // Both ends of the range are included: 0 to 0 is the single ">", 3 to 4 is "a>" and 7 to 8 is
    // "ab".
    EXPECT_FALSE(isQuoteLine(editor, 0, 0));
    EXPECT_TRUE(isQuoteLine(editor, 3, 4));
    EXPECT_FALSE(isQuoteLine(editor, 7, 8));
    // A range running past the end is clipped to the text.
    EXPECT_TRUE(isQuoteLine(editor, 3, 100));
}

// 0xC4 and 0xDC are Ä and Ü in the Windows set but a line and a block in CP437, where drawings
// repeat them. Two equal neighbours are needed, so a single code or the mix C4 D6 C4 is no
// drawing. 0xCD draws a line too but is no umlaut code, so it does not count.
TEST(GraphicsTest, RunsOfEqualWindowsUmlautCodesLookLikeDrawings) {
    const struct {
        std::string bytes;
        bool expected;
    } cases[] = {
        {"\xC4\xC4", true},
        {"ab\xDC\xDC", true},
        {"\xCD\xCD\xCD", false},
        {"Wasser und Schiff", false},
        {"f\xFCr Gr\xFC\xDF"
         "e",
         false},
        {"\xC4", false},
        {"", false},
        {"\xC4\xD6\xC4", false},
    };
    for (const auto& c : cases) EXPECT_EQ(seemsToHoldGraphics(c.bytes), c.expected) << c.bytes;
}

// Long texts are passed over in stretches: a code at any place, across a stretch's end or in the
// rest after the last stretch, is still seen, among CP437 letters that are no such code ("ß"
// lies above the lowest of them, "ü" below).
TEST(GraphicsTest, CodesAreFoundAtEveryPlaceOfALongText) {
    std::string plain(200, 'a');
    for (size_t i = 5; i < plain.size(); i += 10) plain[i] = i % 20 == 5 ? '\xE1' : '\x81';
    // Pairs starting at 7, 63 and 127 straddle multiples of 8 and 64, and the one at 198 fills the
    // last two bytes. A single code must not count at any of these places, even next to 0xE1 or
    // 0x81.
    for (size_t at : {0, 7, 8, 62, 63, 64, 127, 130, 190, 198}) {
        std::string text = plain;
        text[at] = '\xC4';
        EXPECT_FALSE(seemsToHoldGraphics(text)) << at;
        text[at + 1] = '\xC4';
        EXPECT_TRUE(seemsToHoldGraphics(text)) << at;

        text = plain;
        text[at] = '\xFC';
        text[at + 1] = '\xE4';
        // Converts in place with the length unchanged, so the surrounding CP437 letters must come
        // out as they were.
        convertWindowsUmlauts(reinterpret_cast<uint8_t*>(text.data()), text.size());
        std::string expected = plain;
        expected[at] = '\x81';
        expected[at + 1] = '\x84';
        EXPECT_EQ(text, expected) << at;
    }
}

TEST(WindowsUmlautTest, TheSevenAnsiCodesBecomeCp437AndNothingElseChanges) {
    // None of the seven results is itself one of the seven source codes, which is why converting
    // twice does no harm. 0xE1 comes close, as it lies between 0xDF and 0xE4.
    const std::pair<uint8_t, uint8_t> converted[] = {{0xE4, 0x84}, {0xF6, 0x94}, {0xFC, 0x81},
                                                     {0xDF, 0xE1}, {0xC4, 0x8E}, {0xD6, 0x99},
                                                     {0xDC, 0x9A}};
    for (const auto& [ansi, cp] : converted) {
        EXPECT_EQ(convertWindowsUmlaut(ansi), cp);
        EXPECT_EQ(convertWindowsUmlaut(cp), cp) << "a second conversion changes nothing";
    }
    for (int b : {0, 1, 0x61, 0x84, 0xCD, 0xE5, 0xFF})
        EXPECT_EQ(convertWindowsUmlaut(static_cast<uint8_t>(b)), b);

    // Every byte value, inside a long text (tested many bytes at a time) and in its rest.
    for (int b = 0; b < 256; ++b) {
        std::string text(200, 'a');
        text[100] = text[199] = static_cast<char>(b);
        convertWindowsUmlauts(reinterpret_cast<uint8_t*>(text.data()), text.size());
        // The expected value is the byte itself unless the table lists it: 0xC4 gives 0x8E, 0xC5
        // stays 0xC5. Zero is tested too, so the conversion has to go by the length and not stop
        // at a zero byte.
        uint8_t expected = static_cast<uint8_t>(b);
        for (const auto& [ansi, cp] : converted)
            if (ansi == b) expected = cp;
        EXPECT_EQ(static_cast<uint8_t>(text[100]), expected) << b;
        EXPECT_EQ(static_cast<uint8_t>(text[199]), expected) << b;
    }
}

}  // namespace
}  // namespace pelto
