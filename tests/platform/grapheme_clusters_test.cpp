#include "platform/grapheme_clusters.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pelto {
namespace {

// Each line of the Unicode Consortium's test file: code points in hex, "÷" where a cluster
// starts (or the text ends), "×" where none does.
TEST(GraphemeClusters, BoundariesPassTheUnicodeTestFile) {
    std::ifstream file("/usr/share/unicode/auxiliary/GraphemeBreakTest.txt");
    ASSERT_TRUE(file) << "the package unicode-data holds the test file";
    const std::string breakMark = "\xC3\xB7";  // ÷
    const std::string joinMark = "\xC3\x97";   // ×
    std::string line;
    int tested = 0;
    while (std::getline(file, line)) {
        line = line.substr(0, line.find('#'));
        if (line.empty()) continue;
        std::istringstream words(line);
        std::string word;
        std::vector<char32_t> codes;
        std::vector<bool> starts;  // before each code
        bool pendingBreak = false;
        while (words >> word) {
            if (word == breakMark || word == joinMark) {
                pendingBreak = word == breakMark;
            } else {
                codes.push_back(static_cast<char32_t>(std::stoul(word, nullptr, 16)));
                starts.push_back(pendingBreak);
            }
        }
        grapheme::ClusterBreaker breaker;
        for (size_t i = 0; i < codes.size(); ++i)
            EXPECT_EQ(breaker.startsCluster(codes[i]), starts[i]) << line << " at " << i;
        ++tested;
    }
    EXPECT_GT(tested, 600);
}

TEST(GraphemeClusters, WidthsAndWhetherTerminalsAgreeOnThem) {
    const struct {
        std::u32string codes;
        int cells;
        bool certain;
    } cases[] = {
        {U"a", 1, true},
        {U"中", 2, true},
        {U"😀", 2, true},
        {U"u\u0308", 1, true},                                      // a letter with its mark
        {U"\u0308", 1, false},                                      // a mark with nothing before it
        {U"\U0001F468\u200D\U0001F469\u200D\U0001F467", 2, false},  // family
        {U"\U0001F1E9\U0001F1EA", 2, false},                        // flag
        {U"\U0001F44D\U0001F3FD", 2, false},                        // skin tone
        {U"\u2764\uFE0F", 2, false},                                // emoji presentation
        {U"\u2764", 1, true},
    };
    for (const auto& c : cases) {
        grapheme::ClusterWidth width;
        for (char32_t code : c.codes) width.add(code, grapheme::codeWidth(code));
        EXPECT_EQ(width.cells(), c.cells) << static_cast<uint32_t>(c.codes[0]);
        EXPECT_EQ(width.certain(), c.certain) << static_cast<uint32_t>(c.codes[0]);
    }
}

TEST(GraphemeClusters, AWalkBackStopsOnlyWhereEveryContextBreaks) {
    EXPECT_TRUE(grapheme::startsSurely(U'a', U'b'));
    EXPECT_TRUE(grapheme::startsSurely(U'中', U'文'));
    EXPECT_FALSE(grapheme::startsSurely(U'u', 0x0308));
    EXPECT_FALSE(grapheme::startsSurely(0x1F1E9, 0x1F1EA));  // depends on the indicators before
    EXPECT_FALSE(grapheme::startsSurely(0x200D, 0x1F467));   // depends on what the joiner follows
}

}  // namespace
}  // namespace pelto
