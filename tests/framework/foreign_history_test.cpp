#include "framework/foreign_history.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "framework/history_block.hpp"
#include "support/file_contents.hpp"
#include "support/temp_directory.hpp"

namespace pelto {

namespace {

constexpr uint8_t searchList = 10;
constexpr uint8_t fileList = 1;
constexpr uint8_t placeholder = foreignPlaceholder;

// "日本 €" as an input line holds it.
const std::string japanEuro =
    std::string{char(placeholder), char(placeholder), ' ', char(placeholder)};
const std::vector<ForeignChar> japanEuroChars = {{0, U'\u65E5'}, {1, U'\u672C'}, {3, U'\u20AC'}};

}  // namespace

TEST(ForeignHistory, EntriesComeBackFromTheirFileByTheStandInsTheBlockHolds) {
    test::TempDirectory home;
    HistoryBlock block;
    const std::string shown = rememberForeignEntry(searchList, japanEuro, japanEuroChars);
    EXPECT_EQ(shown, "?? EUR");
    block.add(searchList, shown);
    block.add(fileList, rememberForeignEntry(fileList, "a*b?.txt", {}));
    ASSERT_TRUE(saveForeignHistory(home.dir(), block));
    EXPECT_EQ(test::readFile(home.dir() + "history.utf8"), "10\t?? EUR\t\u65E5\u672C \u20AC\n");

    // A new session knows only the block; a plain entry of the same form forgets the old one.
    EXPECT_EQ(rememberForeignEntry(searchList, shown, {}), shown);
    EXPECT_EQ(foreignEntry(searchList, shown), nullptr);
    // Lines the block does not hold, and damaged ones, are passed over.
    std::ofstream(home.dir() + "history.utf8", std::ios::app) << "10\tEUR\t\u20AC\n"
                                                              << "x\t?\t\u00DF\n"
                                                              << "300\t?\t\u65E5\n"
                                                              << "10 ?? EUR\n";
    loadForeignHistory(home.dir(), block);
    const ForeignEntry* entry = foreignEntry(searchList, shown);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text, japanEuro);
    EXPECT_EQ(entry->foreign, japanEuroChars);
    EXPECT_EQ(foreignEntry(searchList, "EUR"), nullptr);
}

}  // namespace pelto
