#include "framework/cluster.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "dialog_fixture.hpp"
#include "framework/button.hpp"
#include "platform/keys.hpp"

namespace pelto {

namespace {

std::vector<std::string> threeItems() {
    return {"~A~nton", "~B~erta", "~C~aesar"};
}

struct ClusterTest : test::DialogFixture {
    // A dialog with the cluster at dialog (2,1), screen (2,2), then an OK button.
    template <class C>
    std::unique_ptr<Dialog> dialogWith(C*& cluster, Rect bounds, std::vector<std::string> items) {
        auto dialog = std::make_unique<Dialog>(Rect(0, 0, 60, 10), "");
        cluster = dialog->add(std::make_unique<C>(bounds, std::move(items)));
        dialog->insert(std::make_unique<Button>(Rect(2, 7, 12, 9), "O~K~", cmdOK, bfDefault));
        return dialog;
    }

    // Runs a dialog per case: the data word in, the keys, the data word out.
    struct KeyCase {
        uint16_t start;
        std::vector<uint16_t> keys;
        uint16_t result;
    };
    template <class C>
    void checkKeys(const std::vector<KeyCase>& cases) {
        for (const KeyCase& c : cases) {
            C* cluster;
            auto dialog = dialogWith(cluster, Rect(2, 1, 30, 4), threeItems());
            for (uint16_t k : c.keys) terminal.pushKey(k);
            uint16_t data = c.start;
            EXPECT_EQ(run(*dialog, &data), cmdOK);
            EXPECT_EQ(data, c.result) << "case " << &c - cases.data();
        }
    }
};

}  // namespace

TEST_F(ClusterTest, CheckBoxKeysChangeTheDataWord) {
    checkKeys<CheckBoxes>({
        {0, {kb::enter}, 0},
        {5, {' ', kb::enter}, 4},                           // Space toggles the focused item
        {0, {kb::down, ' ', kb::down, ' ', kb::enter}, 6},  // arrows move
        {0, {kb::up, ' ', kb::enter}, 4},                   // Up from the first wraps
        {1, {kb::altC, 'b', kb::enter}, 7},                 // hot letters, plain while focused
    });
}

TEST_F(ClusterTest, DisabledItemIsGreyedAndSkipped) {
    CheckBoxes* boxes;
    auto dialog = dialogWith(boxes, Rect(2, 1, 30, 4), threeItems());
    boxes->setButtonState(1 << 1, false);
    EXPECT_FALSE(boxes->buttonState(1));
    show(std::move(dialog));
    EXPECT_EQ(screen(2, 3, 12), " [ ] Berta  ");
    EXPECT_EQ(attr(7, 3), test::grayEntry(31));
    EXPECT_EQ(attr(8, 2), test::grayEntry(17));  // the focused item
    EXPECT_EQ(attr(7, 2), test::grayEntry(18));  // its shortcut
    EXPECT_EQ(attr(8, 4), test::grayEntry(16));
    // Down skips Berta; Alt+B and a click on Berta do nothing.
    keys({kb::down, kb::altB});
    type(" ");
    click(4, 3);
    test::pump(app, terminal);
    EXPECT_EQ(boxes->sel, 2);
    EXPECT_EQ(boxes->value, 4);
    // With every item disabled the cluster is no stop for Tab.
    boxes->setButtonState(0x7, false);
    EXPECT_FALSE(boxes->options & ofSelectable);
    boxes->setButtonState(0x4, true);
    EXPECT_TRUE(boxes->options & ofSelectable);
}

TEST_F(ClusterTest, ItemsGoOnInFurtherColumns) {
    // Four items in two rows: the second column starts behind the widest first-column text.
    RadioButtons* radio;
    auto dialog =
        dialogWith(radio, Rect(2, 1, 40, 3), {"~E~ins", "~Z~weiundzwanzig", "~D~rei", "~V~ier"});
    show(std::move(dialog));
    EXPECT_EQ(screen(2, 2, 30), " (\x07) Eins" + std::string(11, ' ') + " ( ) Drei ");
    EXPECT_EQ(screen(2, 3, 30), " ( ) Zweiundzwanzig  ( ) Vier ");
    // Right moves to the next column and, in radio buttons, chooses the item.
    keys({kb::right});
    test::pump(app, terminal);
    EXPECT_EQ(radio->value, 2);
    click(27, 3);  // "Vier"
    test::pump(app, terminal);
    EXPECT_EQ(radio->value, 3);
    EXPECT_EQ(terminal.cursorPosition(), (Point{24, 3}));
}

TEST_F(ClusterTest, RadioButtonDataIsTheChosenIndex) {
    checkKeys<RadioButtons>({
        {2, {kb::enter}, 2},
        {2, {kb::down, kb::enter}, 0},  // the focus starts on the chosen item
        {0, {kb::altB, kb::enter}, 1},
    });
}

}  // namespace pelto
