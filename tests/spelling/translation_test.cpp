#include "spelling/translation.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cp437.hpp"
#include "support/memory_table.hpp"

namespace pelto {
namespace {

using namespace std::string_literals;
using Strings = std::vector<std::string>;

TranslationResult lookup(const std::string& table, const std::string& word, size_t piece = 7) {
    return lookupTranslation(test::memoryTable(table, piece), word);
}

const std::string sample = "*Haus\r\nhouse\r\nhome\r\n*Baum\r\ntree\r\n";

TEST(Translation, KeywordsMatchAToZInEitherCaseAndTranslationsComeSortedOnce) {
    const struct {
        std::string table;
        std::string word;
        bool found;
        Strings translations;
    } cases[] = {
        {sample, "haus", true, {"home", "house"}},
        {sample, "HAUS", true, {"home", "house"}},
        {sample, "Haus", true, {"home", "house"}},
        {sample, "baum", true, {"tree"}},
        {sample, "Hau", false, {}},
        {sample, "", false, {}},
        // Umlauts compare exactly.
        {cp437::fromUtf8("*HÄUSER\r\nhouses\r\n"), cp437::fromUtf8("Häuser"), false, {}},
        {cp437::fromUtf8("*HÄUSER\r\nhouses\r\n"), cp437::fromUtf8("hÄuser"), true, {"houses"}},
        // A trailing blank belongs to the keyword.
        {"*Haus \r\nhouse\r\n", "Haus", false, {}},
        {"*Haus \r\nhouse\r\n", "haus ", true, {"house"}},
        // Empty lines are skipped and end nothing.
        {"*Haus\r\n\r\nhouse\r\n\r\nhome\r\n", "haus", true, {"home", "house"}},
        // The next keyword at once, or the end: found with nothing.
        {"*Haus\r\n*Baum\r\ntree\r\n", "haus", true, {}},
        {"*Haus", "haus", true, {}},
        // Only the first entry of a keyword counts; duplicates show once.
        {"*Haus\r\nhouse\r\nhouse\r\n*haus\r\nhome\r\n", "HAUS", true, {"house"}},
        // "*" alone is the keyword of the empty word.
        {"*\r\nnichts\r\n", "", true, {"nichts"}},
        // Lines before the first keyword are no translations of anything.
        {"Tabelle\r\n*Haus\r\nhouse\r\n", "tabelle", false, {}},
        // Lines ended by LF alone, byte order with capitals first.
        {"*Haus\nhouse\nHome\n\xE1x\nhome\n", "haus", true, {"Home", "home", "house", "\xE1x"}},
        {"", "haus", false, {}},
        {"house\r\nhome\r\n", "haus", false, {}},
        {"*Haus\r\n*Baum\r\n", "baum", true, {}},
        {"*Ha\0us\r\nnul\0byte\r\n"s, "HA\0US"s, true, {"nul\0byte"s}},
    };
    for (const auto& c : cases) {
        const TranslationResult r = lookup(c.table, c.word);
        EXPECT_EQ(r.found, c.found) << c.table << " / " << c.word;
        EXPECT_EQ(r.translations, c.translations) << c.table << " / " << c.word;
    }
}

TEST(Translation, LinesAreReadAsTheirFirst255Characters) {
    const std::string longWord(255, 'w');
    const std::string longLine = "*" + std::string(300, 'k') + "\r\nlang\r\n*" + longWord +
                                 "x\r\nkurz\r\n" + std::string(400, 't') + "\r\n";
    // "*" and 254 characters of the keyword are read; the rest of the line is passed over.
    TranslationResult r = lookup(longLine, std::string(254, 'k'));
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.translations, Strings{"lang"});
    r = lookup(longLine, longWord.substr(1));
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.translations, (Strings{"kurz", std::string(255, 't')}));
    // The same with the table arriving in one block.
    EXPECT_EQ(lookup(longLine, longWord.substr(1), 1 << 20).translations,
              (Strings{"kurz", std::string(255, 't')}));
}

TEST(Translation, ReadErrorEndsTheTableWhereItHappened) {
    size_t calls = 0;
    const std::string first = "*Haus\r\nhouse\r\n";
    const TranslationResult r = lookupTranslation(
        [&](char* dest, size_t) -> size_t {
            if (calls++ > 0) return 0;  // the disk fails after the first block
            std::memcpy(dest, first.data(), first.size());
            return first.size();
        },
        "haus");
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.translations, Strings{"house"});
}

}  // namespace
}  // namespace pelto
