#include "platform/foreign_runs.hpp"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace pelto {
namespace {

// Everything the list holds, by visiting it whole.
std::map<int32_t, char32_t> contents(const ForeignRuns& runs) {
    std::map<int32_t, char32_t> all;
    runs.visit(INT32_MIN, INT32_MAX, [&](ForeignChar c) { all[c.pos] = c.code; });
    return all;
}

// Pushes and pops at random against a map, asking every question on the way: runs that grow,
// break and empty, blocks of the stack filled and emptied, more codes than the table numbers
// (70,000 CJK and emoji codes) and codes beyond Unicode.
TEST(ForeignRuns, KeepsWhatAMapKeepsThroughPushesAndPops) {
    std::mt19937 random(29);
    ForeignRuns runs;
    std::map<int32_t, char32_t> model;
    int32_t top = -1;
    char32_t nextCode = 0x4E00;
    size_t hint = 0;
    for (int round = 0; round < 400000; ++round) {
        const unsigned dice = random() % 100;
        if (dice < 60 || model.empty()) {
            top += dice % 4 == 0 ? 1 + static_cast<int32_t>(random() % 70000) : 1;
            char32_t code = dice < 30 ? nextCode++ : 0x4E00 + random() % 2000;
            if (dice == 7) code = 0x110000 + random() % 50;
            runs.push_back({top, code});
            model[top] = code;
        } else {
            ASSERT_EQ(runs.back(), (ForeignChar{model.rbegin()->first, model.rbegin()->second}));
            runs.pop_back();
            model.erase(std::prev(model.end()));
            top = model.empty() ? top : model.rbegin()->first;
        }
        ASSERT_EQ(runs.size(), model.size());
        const int32_t key = top - static_cast<int32_t>(random() % 300);
        const auto it = model.find(key);
        const char32_t expected = it != model.end() ? it->second : 0;
        ASSERT_EQ(runs.find(key), expected) << key;
        ASSERT_EQ(runs.find(key, hint), expected) << key;
        if (round % 1000 == 0) {
            ASSERT_EQ(contents(runs), model);
            const int32_t to = key + 500;
            ASSERT_EQ(runs.count(key, to), static_cast<size_t>(std::distance(
                                               model.lower_bound(key), model.lower_bound(to))));
        }
    }
    EXPECT_GT(nextCode - 0x4E00, 65536u);
}

TEST(ForeignRuns, FindsWithAHintWhereverTheLastKeyWas) {
    ForeignRuns runs;
    // Runs of three with a key left out between them.
    for (int32_t key = 0; key < 4000; ++key)
        if (key % 4 != 3) runs.push_back({key, 0x3000 + static_cast<char32_t>(key)});
    size_t hint = 0;
    for (int32_t key : {0, 1, 3, 4, 9, 2000, 1999, 5, 3998, 3999, 4000, 0, -1}) {
        const char32_t expected =
            key >= 0 && key < 4000 && key % 4 != 3 ? 0x3000 + static_cast<char32_t>(key) : 0;
        EXPECT_EQ(runs.find(key, hint), expected) << key;
        EXPECT_EQ(runs.find(key), expected) << key;
    }
}

}  // namespace
}  // namespace pelto
