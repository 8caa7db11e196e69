/*
 * Tests a list box of twenty items in five rows together with its scroll bar, covering keys,
 * wheel, clicks, colours and the data record. Two positions are followed: the focused item and the
 * first item shown. The bar's value goes with the focused item, while the wheel moves just the
 * view. A list announces a chosen item by broadcast; if no view clears that event, Enter goes on
 * to the dialog's default button, and separate tests cover the two outcomes.
 */
#include "framework/list_viewer.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dialog_fixture.hpp"
#include "framework/button.hpp"
#include "framework/scroll_bar.hpp"
#include "platform/keys.hpp"

namespace pelto {

namespace {

// Answers the selection of a list and notes which item it was.
struct SelectionListener : View {
    std::vector<int> chosen;
    // The view is empty because it draws nothing. Broadcasts are added to its mask so that it
    // takes part in them.
    SelectionListener() : View(Rect(0, 0, 0, 0)) { eventMask |= evBroadcast; }
    void handleEvent(Event& event) override {
        if (event.what == evBroadcast && event.message.command == cmdListItemSelected) {
            // The broadcast carries the list itself in infoPtr, and the item is read from its
            // focus.
            chosen.push_back(static_cast<ListViewer*>(event.message.infoPtr)->focused);
            // Clearing the event marks it as answered, so Enter does not press the default button.
            clearEvent(event);
        }
    }
};

struct ListBoxTest : test::DialogFixture {
    // Declared before the dialog so that it is destroyed after it: the list is given a pointer to
    // this vector.
    std::vector<std::string> items;
    std::unique_ptr<Dialog> dialog = std::make_unique<Dialog>(Rect(0, 0, 40, 12), "Liste");
    ScrollBar* bar;
    ListBox* list;

    // Twenty entries in five rows at dialog (2,2), screen (2,3) to (21,7); the bar at column 22.
    ListBoxTest() {
        for (int i = 0; i < 20; ++i) items.push_back("Eintrag " + std::to_string(i));
        // The bar is made first because the list's constructor takes it.
        bar = dialog->add(std::make_unique<ScrollBar>(Rect(22, 2, 23, 7)));
        list = dialog->add(std::make_unique<ListBox>(Rect(2, 2, 22, 7), bar));
        list->newList(&items);
        dialog->insert(std::make_unique<Button>(Rect(26, 8, 36, 10), "O~K~", cmdOK, bfDefault));
    }
};

}  // namespace

TEST_F(ListBoxTest, KeysMoveTheFocusAndTheScrollBarFollows) {
    struct Case {
        std::vector<uint16_t> keys;
        int focused;
        int top;
    };
    // With five rows the last possible top is 20 - 5 = 15. Five steps down move the focus to 5,
    // one past the rows shown, so the top goes to 1. Page down, Down and Page up run through 5, 6
    // and 1, and the top returns to 0.
    const std::vector<Case> cases = {
        {{kb::down}, 1, 0},
        {{kb::up}, 0, 0},
        {{kb::end}, 4, 0},  // the last row shown
        {{kb::down, kb::down, kb::home}, 0, 0},
        {{kb::pgDn}, 5, 5},  // a page on, the focus keeps its row
        {{kb::pgDn, kb::down, kb::pgUp}, 1, 0},
        {{kb::ctrlPgDn}, 19, 15},
        {{kb::ctrlPgDn, kb::ctrlPgUp}, 0, 0},
        {{kb::ctrlPgDn, kb::pgDn}, 19, 15},
        {{kb::down, kb::down, kb::down, kb::down, kb::down}, 5, 1},
    };
    View* shown = show(std::move(dialog));
    for (const Case& c : cases) {
        // One dialog serves all the cases, so the focus, and the view with it, is brought back to
        // the start each time.
        list->focusItem(0);
        for (uint16_t k : c.keys) terminal.pushKey(k);
        test::pump(app, terminal);
        EXPECT_EQ(list->focused, c.focused) << "case " << &c - cases.data();
        EXPECT_EQ(list->topItem, c.top) << "case " << &c - cases.data();
        EXPECT_EQ(bar->value, c.focused);
    }
    EXPECT_EQ(shown, app.desktop->current);
}

TEST_F(ListBoxTest, DrawsTheFocusedItemInItsColour) {
    show(std::move(dialog));
    EXPECT_EQ(screen(2, 3, 12), " Eintrag 0  ");
    EXPECT_EQ(attr(2, 3), test::grayEntry(27));  // focused item of the focused list
    EXPECT_EQ(attr(2, 4), test::grayEntry(26));
    EXPECT_EQ(screen(2, 7, 10), " Eintrag 4");
    keys({kb::tab});  // to OK: the item now shows as selected
    test::pump(app, terminal);
    EXPECT_EQ(attr(2, 3), test::grayEntry(28));
}

TEST_F(ListBoxTest, TheWheelScrollsThreeItemsANotchAndLeavesTheFocus) {
    show(std::move(dialog));
    terminal.pushWheel(5, 4, 1);
    test::pump(app, terminal);
    EXPECT_EQ(screen(2, 3, 10), " Eintrag 3");
    EXPECT_EQ(list->focused, 0);
    // Ten notches of three would be 30 items, but the view stops at 15. The focus stays on item 0
    // although that is out of sight.
    for (int i = 0; i < 9; ++i) terminal.pushWheel(5, 4, 1);  // stops at the last page
    test::pump(app, terminal);
    EXPECT_EQ(list->topItem, 15);
    terminal.pushWheel(30, 4, -1);  // beside the list: nothing moves
    test::pump(app, terminal);
    EXPECT_EQ(list->topItem, 15);
}

TEST_F(ListBoxTest, ScrollBarMovesTheFocus) {
    show(std::move(dialog));
    // The bar covers screen rows 3 to 7, so its bottom cell is on row 7.
    click(22, 7);  // the bar's down arrow
    test::pump(app, terminal);
    EXPECT_EQ(list->focused, 1);
}

TEST_F(ListBoxTest, DoubleClickSpaceAndEnterSelect) {
    // The listener has to join the dialog before show takes the dialog over.
    auto* listener = dialog->add(std::make_unique<SelectionListener>());
    show(std::move(dialog));
    click(5, 5);  // the third row
    click(5, 5);  // a double click there
    keys({kb::down});
    type(" ");
    keys({kb::enter});
    test::pump(app, terminal);
    // The double click on screen row 5 reports item 5 - 3 = 2. Down moves to item 3, which Space
    // and Enter then report once each.
    EXPECT_EQ(listener->chosen, (std::vector<int>{2, 3, 3}));
}

TEST_F(ListBoxTest, EnterThatNobodyAnswersPressesTheDefaultButton) {
    keys({kb::down, kb::enter});
    // The keys are already queued, but the record is loaded before they are handled: the focus
    // starts at 6 and Down makes it 7.
    ListBoxRecord record{&items, 6};
    EXPECT_EQ(run(*dialog, &record), cmdOK);
    EXPECT_EQ(record.items, &items);
    EXPECT_EQ(record.focused, 7);
}

TEST_F(ListBoxTest, DataRecordHoldsTheListAndTheFocusedItem) {
    EXPECT_EQ(list->dataSize(), sizeof(ListBoxRecord));
    std::vector<std::string> other = {"a", "b", "c"};
    ListBoxRecord in{&other, 2};
    list->setData(&in);
    // The range follows the new list, and the focus comes from the record.
    EXPECT_EQ(list->range, 3);
    EXPECT_EQ(list->getText(2, 80), "c");
    EXPECT_EQ(list->getText(1, 0), "");
    ListBoxRecord out;
    list->getData(&out);
    EXPECT_EQ(out.items, &other);
    EXPECT_EQ(out.focused, 2);
}

}  // namespace pelto
