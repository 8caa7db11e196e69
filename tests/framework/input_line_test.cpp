#include "framework/input_line.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <vector>

#include "dialog_fixture.hpp"
#include "platform/cp437.hpp"
#include "platform/keys.hpp"

namespace pelto {

namespace {

struct Key {
    uint16_t code;
    uint8_t shift = 0;
};

constexpr uint8_t withShift = kb::leftShift;

struct InputLineTest : test::DialogFixture {
    // Borrowed from the dialog made last; each showLine call replaces it.
    InputLine* line = nullptr;

    // A dialog at the desktop's corner with the line at dialog (2,1), screen (2,2).
    InputLine* showLine(int width, int maxLen, std::string_view text,
                        std::unique_ptr<Validator> validator = nullptr) {
        auto dialog = std::make_unique<Dialog>(Rect(0, 0, 40, 6), "");
        line = dialog->add(
            std::make_unique<InputLine>(Rect(2, 1, 2 + width, 2), maxLen, std::move(validator)));
        // The text is set before the dialog is shown, so the field comes up with it selected.
        line->setText(text);
        show(std::move(dialog));
        return line;
    }
    void press(const std::vector<Key>& keys) {
        // The whole sequence is queued first and then handled in one pump.
        for (Key k : keys) terminal.pushKey(k.code, k.shift);
        test::pump(app, terminal);
    }
};

// Digits only; counts the checks made while deleting.
struct DigitValidator : Validator {
    // The counter belongs to the test, since the validator itself is handed over to the input line
    // and out of the test's reach.
    int* deletions;
    explicit DigitValidator(int* counter) : deletions(counter) {}
    bool isValidInput(std::string& text, bool noAutoFill) override {
        // The flag is set when the check follows a deletion, so counting it tells deletions from
        // typed characters.
        if (noAutoFill) ++*deletions;
        return text.find_first_not_of("0123456789") == std::string::npos;
    }
};

// Completes what is typed to capitals.
struct UpperValidator : Validator {
    bool isValidInput(std::string& text, bool noAutoFill) override {
        // The text is passed by reference, so changing it here changes what the field takes over.
        // Deletions are left alone. The cast to unsigned char is needed because toupper is
        // undefined for negative values other than EOF.
        if (!noAutoFill)
            for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return true;
    }
};

}  // namespace

TEST_F(InputLineTest, EditingKeys) {
    struct Case {
        const char* start;
        // These keys are sent before the characters in typed, so a case first moves or selects and
        // then types.
        std::vector<Key> keys;
        std::string typed;
        std::string text;
        int cursor;
    };
    // In the fifth case End and Left put the cursor at 4; Backspace then removes the "l" before
    // it, leaving "Halo" and cursor 3. In the case with two Shift+Left, "lo" is selected and "X"
    // takes its place, giving "HalX" and cursor 4. The ten-letter case meets the maximum length of
    // 10, so the extra character is refused.
    const std::vector<Case> cases = {
        {"Hallo", {{kb::end}}, "!", "Hallo!", 6},
        {"Hallo", {}, "x", "x", 1},  // the whole text was selected: typing replaces it
        {"Hallo", {{kb::home}, {kb::del}}, "", "allo", 0},
        {"Hallo", {{kb::home}, {kb::back}}, "", "Hallo", 0},
        {"Hallo", {{kb::end}, {kb::left}, {kb::back}}, "", "Halo", 3},
        {"Hallo",
         {{kb::home}, {kb::right, withShift}, {kb::right, withShift}, {kb::back}},
         "",
         "llo",
         0},
        {"Hallo", {{kb::end}, {kb::left, withShift}, {kb::left, withShift}}, "X", "HalX", 4},
        {"Hallo", {{kb::home}, {kb::end, withShift}, {kb::del}}, "", "", 0},
        {"Hallo", {{kb::ins}, {kb::home}}, "J", "Jallo", 1},  // overwrite
        {"Hallo", {{kb::ins}, {kb::end}}, "!", "Hallo!", 6},  // overwrite appends at the end
        {"Hallo", {{kb::ctrlY}}, "neu", "neu", 3},
        {"", {}, "M\x84rz", "M\x84rz", 4},  // CP437 umlauts are typed like any letter
        {"abcdefghij", {{kb::end}}, "x", "abcdefghij", 10},  // maximum length reached
        // Ctrl+Left/Right go to the start of the word before and after.
        {"ab  cd ef", {{kb::end}, {kb::ctrlLeft}, {kb::ctrlLeft}}, "X", "ab  Xcd ef", 5},
        {"ab  cd ef", {{kb::home}, {kb::ctrlRight}}, "X", "ab  Xcd ef", 5},
        {"ab  cd ef", {{kb::home}, {kb::ctrlRight, withShift}, {kb::del}}, "", "cd ef", 0},
    };
    for (const Case& c : cases) {
        showLine(20, 10, c.start);
        for (Key k : c.keys) terminal.pushKey(k.code, k.shift);
        type(c.typed);
        test::pump(app, terminal);
        EXPECT_EQ(line->text(), c.text) << "start " << c.start << " typed " << c.typed;
        EXPECT_EQ(line->cursorPos(), c.cursor) << "start " << c.start << " typed " << c.typed;
        // The dialog is taken away so that the next case starts with its own dialog alone on the
        // desktop.
        app.desktop->remove(app.desktop->current);
    }
}

TEST_F(InputLineTest, CharactersThatCp437LacksComeAsStandInsOrABeep) {
    showLine(20, 20, "");
    terminal.pushUtf8("5 \u20ac \u201eja\u201c \u4e2d!");  // 5 € „ja“ 中!
    test::pump(app, terminal);
    EXPECT_EQ(line->text(), "5 EUR ,,ja\" !");
    EXPECT_EQ(terminal.beepCount(), 1);
}

TEST_F(InputLineTest, APasteGivesItsFirstLineAsTyped) {
    showLine(20, 20, "alt");  // all selected: the paste replaces it
    terminal.pushPaste("M\xc3\xa4rz \xe2\x82\xac\tx\r\nzweite Zeile");
    test::pump(app, terminal);
    // The tab is dropped and the paste ends at the line break. The umlaut counts as one byte and
    // the euro sign as three, so the cursor stands at 9.
    EXPECT_EQ(line->text(), "M\x84rz EURx");
    EXPECT_EQ(line->cursorPos(), 9);
}

TEST_F(InputLineTest, ShiftKeysMoveOneEndOfTheSelection) {
    showLine(20, 20, "abcdef");  // all selected, cursor at the end
    press({{kb::left, withShift}});
    EXPECT_EQ(line->selectionStart(), 0);
    EXPECT_EQ(line->selectionEnd(), 5);
    // Home drops the selection and sets the cursor to 0. Two steps right and one left with Shift
    // then leave 0 to 1 selected: one end stays put while the other follows the cursor.
    press({{kb::home}, {kb::right, withShift}, {kb::right, withShift}, {kb::left, withShift}});
    EXPECT_EQ(line->selectionStart(), 0);
    EXPECT_EQ(line->selectionEnd(), 1);
    press({{kb::right}});
    EXPECT_EQ(line->selectionStart(), line->selectionEnd());
}

TEST_F(InputLineTest, ScrollsSidewaysWithArrowsAtTheSides) {
    // 8 columns: text in columns 1-6, arrows in 0 and 7; at the end the cursor stands in 7.
    showLine(8, 20, "abcdefghij");
    press({{kb::end}});
    // Six columns are left for text, so with the cursor behind the tenth character the view starts
    // at 10 - 6 = 4. The cursor is then in the field's column 7, which is screen column 2 + 7 = 9.
    EXPECT_EQ(line->firstPos(), 4);
    EXPECT_EQ(screen(2, 2, 8),
              "\x11"
              "efghij ");
    EXPECT_EQ(attr(2, 2), test::grayEntry(21));
    EXPECT_EQ(attr(3, 2), test::grayEntry(19));
    EXPECT_EQ(terminal.cursorPosition(), (Point{9, 2}));
    press({{kb::home}});
    EXPECT_EQ(screen(2, 2, 8), " abcdef\x10");
    EXPECT_EQ(terminal.cursorPosition(), (Point{3, 2}));
    press({{kb::end, withShift}});
    EXPECT_EQ(attr(4, 2), test::grayEntry(20));  // selected text
}

TEST_F(InputLineTest, MouseClickPlacesTheCursorAndDragSelects) {
    showLine(20, 20, "abcdef");
    click(5, 2);  // column 3 of the line: between "b" and "c"
    test::pump(app, terminal);
    EXPECT_EQ(line->cursorPos(), 2);
    EXPECT_EQ(line->selectionStart(), line->selectionEnd());
    // Text starts in the field's column 1, so a screen column minus 3 is the position: 4 gives 1
    // and 7 gives 4, which selects "bcd".
    terminal.pushMouse(TerminalEvent::Kind::mouseDown, 4, 2);
    terminal.pushMouse(TerminalEvent::Kind::mouseMove, 7, 2);
    terminal.pushMouse(TerminalEvent::Kind::mouseUp, 7, 2);
    test::pump(app, terminal);
    EXPECT_EQ(line->selectionStart(), 1);
    EXPECT_EQ(line->selectionEnd(), 4);
}

TEST_F(InputLineTest, ValidatorFiltersEachEdit) {
    int deletions = 0;
    showLine(20, 10, "", std::make_unique<DigitValidator>(&deletions));
    // The letters are refused one by one, leaving "123"; Backspace then makes it "12" and is the
    // one deletion counted.
    type("1a2b3");
    press({{kb::back}});
    EXPECT_EQ(line->text(), "12");
    EXPECT_EQ(deletions, 1);

    showLine(20, 10, "", std::make_unique<UpperValidator>());
    type("abc");
    test::pump(app, terminal);
    EXPECT_EQ(line->text(), "ABC");
}

TEST_F(InputLineTest, DataRecordIsALengthByteAndMaxLenBytes) {
    InputLine l(Rect(0, 0, 10, 1), 10);
    EXPECT_EQ(l.dataSize(), 11u);
    unsigned char in[11] = {3, 'A', 'b', 'c', 'x', 'x'};
    l.setData(in);
    EXPECT_EQ(l.text(), "Abc");
    unsigned char out[11];
    // Filling with 0xFF first shows that getData clears the bytes behind the text as well, since
    // the expected record is zero there.
    std::memset(out, 0xFF, sizeof out);
    l.getData(out);
    const unsigned char expected[11] = {3, 'A', 'b', 'c'};
    EXPECT_EQ(std::memcmp(out, expected, sizeof out), 0);
    // A stored length beyond the maximum is cut to it.
    unsigned char tooLong[11] = {200, '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
    // The length byte says 200, but the field holds at most 10 characters, so that many are taken.
    l.setData(tooLong);
    EXPECT_EQ(l.text(), "0123456789");
}

// A line that keeps such characters shows them, and its CP437 record gets their stand-ins, cut to
// the record's length, never the placeholder byte.
TEST_F(InputLineTest, AKeptCharacterReachesTheRecordAsItsStandIn) {
    showLine(20, 8, "");
    line->setKeepsForeign(true);
    terminal.pushUtf8("\u20ac \u4e2d \u201eab");  // € 中 „ab
    test::pump(app, terminal);
    EXPECT_EQ(line->foreign(),
              (std::vector<ForeignChar>{{0, U'\u20ac'}, {2, U'\u4e2d'}, {4, U'\u201e'}}));
    // Written out in full this would be "EUR ? ,,ab", ten characters; the limit of 8 cuts the last
    // two.
    EXPECT_EQ(line->textWithStandIns(), "EUR ? ,,");
    unsigned char out[9];
    line->getData(out);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out + 1), out[0]), "EUR ? ,,");
}

// A character is a grapheme cluster: a letter with its mark, a flag, a joined emoji family are
// one step of the cursor, one Backspace, and the cells terminals give them.
TEST_F(InputLineTest, ACharacterOfSeveralCodePointsIsOneStepOneDeletionAndItsCells) {
    // Widths as under a UTF-8 terminal.
    const std::string savedLocale = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C.UTF-8");
    const struct {
        const char* typed;
        int bytes;  // positions the character takes in the line
        int cells;
    } cases[] = {
        {"e\u0301", 2, 1},
        {"\U0001F1E9\U0001F1EA", 2, 2},
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467", 5, 2},
        {"\u65E5", 1, 2},
    };
    for (const auto& c : cases) {
        showLine(20, 30, "");
        line->setKeepsForeign(true);
        terminal.pushUtf8(std::string("a") + c.typed + "b");
        test::pump(app, terminal);
        ASSERT_EQ(static_cast<int>(line->text().size()), c.bytes + 2) << c.typed;
        // The line's first cell is at screen column 3; "b" follows the character's cells.
        EXPECT_EQ(terminal.cell(4 + c.cells, 2).ch, 'b') << c.typed;
        EXPECT_EQ(terminal.cursorPosition().x, 5 + c.cells) << c.typed;
        press({{kb::left}, {kb::left}});
        EXPECT_EQ(line->cursorPos(), 1) << c.typed;
        EXPECT_EQ(terminal.cursorPosition().x, 4) << c.typed;
        press({{kb::del}});
        EXPECT_EQ(line->text(), "ab") << c.typed;
        EXPECT_TRUE(line->foreign().empty()) << c.typed;
        EXPECT_EQ(terminal.cell(4, 2).ch, 'b') << c.typed;
        terminal.pushUtf8(c.typed);
        test::pump(app, terminal);
        press({{kb::back}});
        EXPECT_EQ(line->text(), "ab") << c.typed;
        EXPECT_EQ(terminal.cell(4, 2).ch, 'b') << c.typed;
    }
    // A letter with one mark is drawn as the letter with the mark over it.
    showLine(20, 30, "");
    line->setKeepsForeign(true);
    terminal.pushUtf8("e\u0301");
    test::pump(app, terminal);
    EXPECT_EQ(terminal.cell(3, 2).ch, 'e');
    EXPECT_EQ(terminal.cell(3, 2).mark, U'\u0301');
    std::setlocale(LC_CTYPE, savedLocale.c_str());
}

}  // namespace pelto
