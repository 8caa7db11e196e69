#include "framework/history_view.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dialog_fixture.hpp"
#include "framework/button.hpp"
#include "framework/foreign_history.hpp"
#include "framework/history_block.hpp"
#include "framework/input_line.hpp"
#include "platform/keys.hpp"

namespace pelto {

namespace {

constexpr uint8_t searchList = 10;

struct HistoryTest : test::DialogFixture {
    // The find dialog's layout: the line at (3,3)-(32,4), screen row 4; its history button at
    // (32,3)-(35,4); the list drops down over the line, its first entry on screen row 4.
    std::unique_ptr<Dialog> dialog = std::make_unique<Dialog>(Rect(0, 0, 38, 12), "Suchen");
    // Borrowed from the dialog, which owns the line.
    InputLine* line;

    HistoryTest() {
        historyBlock().clear();
        // The order of the calls matters: "neu" is added last and so comes first in the list. The
        // entry in list 11 is there to show that the other list stays untouched.
        historyBlock().add(searchList, "alt");
        historyBlock().add(11, "anderes");
        historyBlock().add(searchList, "neu");
        line = dialog->add(std::make_unique<InputLine>(Rect(3, 3, 32, 4), 80));
        dialog->insert(std::make_unique<HistoryView>(Rect(32, 3, 35, 4), line, searchList));
        dialog->insert(std::make_unique<Button>(Rect(7, 9, 17, 11), "O~K~", cmdOK, bfDefault));
        dialog->insert(std::make_unique<Button>(Rect(21, 9, 31, 11), "Abbruch", cmdCancel, 0));
    }
    ~HistoryTest() override { historyBlock().clear(); }

    std::string runForText(uint16_t expected) {
        // One length byte and the 80 characters the line may hold. It starts zeroed, so a dialog
        // that writes nothing back yields a length of 0.
        unsigned char record[81] = {};
        EXPECT_EQ(run(*dialog, record), expected);
        return std::string(reinterpret_cast<char*>(record + 1), record[0]);
    }
};

}  // namespace

TEST_F(HistoryTest, ButtonDrawsAnArrowBetweenHalfBlocks) {
    show(std::move(dialog));
    // In CP437 these are the right half block, the down arrow and the left half block.
    EXPECT_EQ(screen(32, 4, 3), "\xDE\x19\xDD");
    EXPECT_EQ(attr(32, 4), test::grayEntry(23));
    EXPECT_EQ(attr(33, 4), test::grayEntry(22));
}

TEST_F(HistoryTest, DownInTheLineOpensTheListNewestFirst) {
    // Down opens the list on "neu"; Down again and Enter choose "alt"; Enter confirms the dialog,
    // which makes "alt" the newest entry of the list.
    keys({kb::down, kb::down, kb::enter, kb::enter});
    EXPECT_EQ(runForText(cmdOK), "alt");
    // The confirmed text was already in the list, so it moves to the front and the count stays at
    // 2.
    EXPECT_EQ(historyBlock().count(searchList), 2);
    EXPECT_EQ(historyBlock().entry(searchList, 0), "alt");
    EXPECT_EQ(historyBlock().entry(11, 0), "anderes");
}

TEST_F(HistoryTest, ClickOpensTheListAndADoubleClickChooses) {
    // The first click opens the list; the two on row 5 form the double click on its second entry,
    // "alt".
    click(33, 4);
    click(10, 5);  // the second entry
    click(10, 5);
    keys({kb::enter});
    EXPECT_EQ(runForText(cmdOK), "alt");
}

TEST_F(HistoryTest, EscOrAClickOutsideLeaveTheLineAlone) {
    for (bool byMouse : {false, true}) {
        // The same dialog runs twice, so the line has to be made the current view again before
        // typing.
        line->select();
        type("eigen");
        keys({kb::down});
        if (byMouse)
            click(60, 20);
        else
            keys({kb::esc});
        // Esc and the outside click close the list but leave the dialog running, so this Enter is
        // still needed to confirm it.
        keys({kb::enter});
        EXPECT_EQ(runForText(cmdOK), "eigen");
    }
}

TEST_F(HistoryTest, OnlyAConfirmedDialogRecordsTheText) {
    type("abgebrochen");
    keys({kb::esc});
    EXPECT_EQ(runForText(cmdCancel), "");
    EXPECT_EQ(historyBlock().count(searchList), 2);
    line->select();
    type("gesucht");
    keys({kb::enter});
    EXPECT_EQ(runForText(cmdOK), "gesucht");
    // The cancelled run added nothing, so the confirmed text is the third entry.
    EXPECT_EQ(historyBlock().count(searchList), 3);
    EXPECT_EQ(historyBlock().entry(searchList, 0), "gesucht");
}

TEST_F(HistoryTest, AnEntryShowsTheCharactersCp437LacksNotItsStandIns) {
    historyBlock().add(searchList, rememberForeignEntry(searchList, "\xFE\xFE \x84",
                                                        {{{0, U'\u65E5'}, {1, U'\u672C'}}}));
    auto list = std::make_unique<Dialog>(Rect(0, 0, 20, 5), "");
    list->insert(std::make_unique<HistoryViewer>(Rect(1, 1, 19, 4), nullptr, searchList));
    show(std::move(list));
    // The newest entry on screen row 2 from column 2 (in the tests' C locale a character that
    // CP437 lacks takes one cell, its placeholder's).
    EXPECT_EQ(terminal.cell(2, 2).foreign, U'\u65E5');
    EXPECT_EQ(terminal.cell(3, 2).foreign, U'\u672C');
    EXPECT_EQ(screen(4, 2, 2), " \x84");
    EXPECT_EQ(screen(2, 3, 3), "neu");
}

}  // namespace pelto
