#include "framework/dialog.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialog_fixture.hpp"
#include "framework/button.hpp"
#include "framework/cluster.hpp"
#include "framework/input_line.hpp"
#include "framework/label.hpp"
#include "platform/keys.hpp"

namespace pelto {

namespace {

#pragma pack(push, 1)
struct Record {
    uint8_t nameLen = 0;
    char name[20] = {};
    uint16_t boxes = 0;
    uint8_t cityLen = 0;
    char city[20] = {};

    std::string nameText() const { return std::string(name, nameLen); }
    std::string cityText() const { return std::string(city, cityLen); }
};
#pragma pack(pop)

// Refuses the text "falsch" on confirmation and counts how often it had to say so.
struct RefusingValidator : Validator {
    int* errors;
    explicit RefusingValidator(int* counter) : errors(counter) {}
    bool isValid(const std::string& text) override { return text != "falsch"; }
    void error() override {
        ++*errors;
        showValidatorMessage("Falsch!", 0x0401);
    }
};

struct DialogTest : test::DialogFixture {
    std::unique_ptr<Dialog> dialog = std::make_unique<Dialog>(Rect(0, 0, 50, 14), "Test");
    InputLine* name = nullptr;
    CheckBoxes* boxes = nullptr;
    InputLine* city = nullptr;
    int errors = 0;

    DialogTest() {
        name = dialog->add(std::make_unique<InputLine>(Rect(3, 2, 30, 3), 20));
        dialog->insert(std::make_unique<Label>(Rect(2, 1, 10, 2), "~N~ame", name));
        boxes = dialog->add(std::make_unique<CheckBoxes>(
            Rect(3, 4, 30, 6), std::vector<std::string>{"~E~ins", "~Z~wei"}));
        city = dialog->add(std::make_unique<InputLine>(
            Rect(3, 7, 30, 8), 20, std::make_unique<RefusingValidator>(&errors)));
        dialog->insert(std::make_unique<Label>(Rect(2, 6, 10, 7), "~O~rt", city));
        dialog->insert(std::make_unique<Button>(Rect(5, 10, 15, 12), "O~K~", cmdOK, bfDefault));
        dialog->insert(std::make_unique<Button>(Rect(17, 10, 27, 12), "Abbruch", cmdCancel, 0));
        dialog->insert(std::make_unique<Button>(Rect(29, 10, 39, 12), "~J~a", cmdYes, 0));
    }
    ~DialogTest() override { setValidatorMessageHook(nullptr); }
};

}  // namespace

TEST_F(DialogTest, DataRecordRunsInControlOrder) {
    EXPECT_EQ(dialog->dataSize(), sizeof(Record));
    Record in;
    in.nameLen = 4;
    std::memcpy(in.name, "Otto", 4);
    in.boxes = 2;
    in.cityLen = 3;
    std::memcpy(in.city, "Ulm", 3);
    Record out = in;
    keys({kb::enter});
    EXPECT_EQ(run(*dialog, &out), cmdOK);
    EXPECT_EQ(out.nameText(), "Otto");
    EXPECT_EQ(int{out.boxes}, 2);
    EXPECT_EQ(out.cityText(), "Ulm");
}

TEST_F(DialogTest, TabAndShiftTabFollowInsertionOrder) {
    Record r;
    // Name, Tab to the boxes (Space ticks "Eins"), Tab to the city, Shift+Tab back to the boxes
    // (Down, Space ticks "Zwei"), Tab, Tab past the city to OK.
    type("Anna");
    keys({kb::tab});
    type(" ");
    keys({kb::tab});
    type("Bonn");
    keys({kb::shiftTab, kb::down});
    type(" ");
    keys({kb::tab, kb::tab});
    type(" ");
    EXPECT_EQ(run(*dialog, &r), cmdOK);
    EXPECT_EQ(r.nameText(), "Anna");
    EXPECT_EQ(int{r.boxes}, 3);
    EXPECT_EQ(r.cityText(), "Bonn");
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonOrTheFocusedOne) {
    struct Case {
        std::vector<uint16_t> keys;
        uint16_t result;
    };
    const std::vector<Case> cases = {
        {{kb::enter}, cmdOK},                                  // from the input line
        {{kb::tab, kb::enter}, cmdOK},                         // from the check boxes
        {{kb::shiftTab, kb::shiftTab, kb::enter}, cmdCancel},  // Abbruch focused
        {{kb::shiftTab, kb::enter}, cmdYes},                   // Ja focused
    };
    for (const Case& c : cases) {
        name->select();
        for (uint16_t k : c.keys) terminal.pushKey(k, k == kb::shiftTab ? kb::leftShift : 0);
        EXPECT_EQ(run(*dialog), c.result);
    }
}

TEST_F(DialogTest, EscCancelsAndLeavesTheRecordAlone) {
    Record r;
    r.nameLen = 1;
    r.name[0] = 'A';
    type("Neu");
    keys({kb::esc});
    EXPECT_EQ(run(*dialog, &r), cmdCancel);
    EXPECT_EQ(r.nameText(), "A");
}

TEST_F(DialogTest, HotLettersOfButtonsLabelsAndClusterItems) {
    Record r;
    // Alt+Z ticks "Zwei" from the name line; Alt+O focuses the city line through its label; a
    // plain "n" there is typed; Alt+N goes back to the name; Alt+J presses "Ja".
    keys({kb::altZ, kb::altO});
    type("n");
    keys({kb::altN});
    type("x");
    keys({kb::altJ});
    EXPECT_EQ(run(*dialog, &r), cmdYes);
    EXPECT_EQ(int{r.boxes}, 2);
    EXPECT_EQ(r.cityText(), "n");
    EXPECT_EQ(r.nameText(), "x");
}

TEST_F(DialogTest, PlainHotLetterActsOnlyWhenTheFocusedControlLeavesIt) {
    Record r;
    // In the name line "j" is text; on the check boxes "e" ticks "Eins" and "j" presses "Ja".
    type("j");
    keys({kb::tab});
    type("e");
    type("j");
    EXPECT_EQ(run(*dialog, &r), cmdYes);
    EXPECT_EQ(r.nameText(), "j");
    EXPECT_EQ(int{r.boxes}, 1);
}

TEST_F(DialogTest, RefusedInputKeepsTheDialogOpenWithTheFocusOnThatLine) {
    std::vector<std::string> messages;
    setValidatorMessageHook([&](std::string_view text, uint16_t) { messages.emplace_back(text); });
    Record r;
    // The city says "falsch"; OK is refused and the focus jumps from the name line to the city
    // line with its text selected, so typing replaces it.
    keys({kb::tab, kb::tab});
    type("falsch");
    keys({kb::shiftTab, kb::shiftTab}, kb::leftShift);
    keys({kb::enter});
    type("richtig");
    keys({kb::enter});
    EXPECT_EQ(run(*dialog, &r), cmdOK);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(messages, std::vector<std::string>{"Falsch!"});
    EXPECT_EQ(r.cityText(), "richtig");
    EXPECT_EQ(r.nameText(), "");
}

TEST_F(DialogTest, CancelDoesNotValidate) {
    keys({kb::tab, kb::tab});
    type("falsch");
    keys({kb::esc});
    EXPECT_EQ(run(*dialog), cmdCancel);
    EXPECT_EQ(errors, 0);
}

TEST_F(DialogTest, PaletteFollowsTheScheme) {
    struct Case {
        WindowScheme scheme;
        int first;
    };
    for (Case c : {Case{WindowScheme::gray, 32}, Case{WindowScheme::blue, 64},
                   Case{WindowScheme::cyan, 96}}) {
        dialog->scheme = c.scheme;
        Palette p = dialog->getPalette();
        ASSERT_EQ(p.size(), 32u);
        EXPECT_EQ(static_cast<uint8_t>(p[0]), c.first);
        EXPECT_EQ(static_cast<uint8_t>(p[31]), c.first + 31);
    }
}

TEST_F(DialogTest, LabelLightsWhileItsControlHasTheFocus) {
    show(std::move(dialog));
    // Label "Name" at dialog (2,1): text from column 3, screen row 2.
    EXPECT_EQ(screen(3, 2, 4), "Name");
    EXPECT_EQ(attr(4, 2), test::grayEntry(8));  // highlighted
    EXPECT_EQ(attr(3, 2), test::grayEntry(9));  // its shortcut
    EXPECT_EQ(attr(4, 7), test::grayEntry(7));  // "Ort", normal
    keys({kb::altO});
    test::pump(app, terminal);
    EXPECT_EQ(attr(4, 2), test::grayEntry(7));
    EXPECT_EQ(attr(4, 7), test::grayEntry(8));
}

}  // namespace pelto
