/*
 * Checks the thesaurus from the file search up to the list offered to the user. The lookup tests
 * read the installed German data, while the others build their input in a temporary directory or
 * in memory. Lookup yields groups of words, one per meaning; the synonym tests feed such groups in
 * by hand, so they need no installed files. The last test covers whether a word opens a sentence.
 */
#include "spelling/thesaurus.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "spelling/synonyms.hpp"
#include "support/temp_directory.hpp"

namespace pelto {
namespace {

// Debian's mythes-de, which scripts/setup installs.
std::unique_ptr<Thesaurus> german() {
    // The reason for a failure is dropped here; callers see only the null pointer and must check
    // it before use.
    Thesaurus::Trouble trouble = Thesaurus::Trouble::none;
    std::string file;
    return Thesaurus::open({"/usr/share/mythes/"}, trouble, file);
}

TEST(Thesaurus, GroupsTheSynonymsOfAWordByMeaningInAnyLetterCase) {
    const auto thesaurus = german();
    ASSERT_NE(thesaurus, nullptr);
    for (const char* word : {"schnell", "Schnell"}) {
        const std::vector<SynonymGroup> groups = thesaurus->lookup(word);
        // Asserted rather than expected, because groups[0] below would be out of range on an empty
        // result.
        ASSERT_GE(groups.size(), 2u) << word;
        EXPECT_EQ(groups[0].words.front(), "schnell (Hauptform)");
        const auto& first = groups[0].words;
        EXPECT_NE(std::find(first.begin(), first.end(), "rasch"), first.end());
    }
    // Umlauts in capitals find their small index entry.
    EXPECT_FALSE(thesaurus
                     ->lookup("\xC3\x9C"
                              "bermut")
                     .empty());  // Übermut
    EXPECT_TRUE(thesaurus->lookup("Xyzzyq").empty());
}

TEST(Thesaurus, AMissingThesaurusOrOneThatIsNoRegularFileIsRefused) {
    test::TempDirectory dir;
    Thesaurus::Trouble trouble = Thesaurus::Trouble::none;
    std::string file;
    EXPECT_EQ(Thesaurus::open({dir.dir()}, trouble, file), nullptr);
    EXPECT_EQ(trouble, Thesaurus::Trouble::missing);
    // A pipe would hold the load for ever, waiting for a writer.
    std::ofstream(dir.dir() + "th_de_DE_v2.idx") << "UTF-8\n1\nhaus|0\n";
    // Mode 0600 lets the owner read the pipe, so the refusal comes from the file type and not from
    // permissions.
    ASSERT_EQ(mkfifo((dir.dir() + "th_de_DE_v2.dat").c_str(), 0600), 0);
    // The second directory does not rescue the call: the unusable file in the first one ends the
    // search and is the one reported.
    EXPECT_EQ(Thesaurus::open({dir.dir(), "/usr/share/mythes/"}, trouble, file), nullptr);
    EXPECT_EQ(trouble, Thesaurus::Trouble::unreadable);
    EXPECT_EQ(file, dir.dir() + "th_de_DE_v2.dat");
}

// Brackets go together with the blank beside them, wherever they stand: "(sehr) in Eile (sein)"
// loses both ends and leaves "in Eile".
TEST(Synonyms, EntriesGoIntoTheTextWithoutTheirRemarks) {
    const struct {
        const char* entry;
        const char* written;
    } cases[] = {
        {"rasch", "rasch"},
        {"Bude (ugs.)", "Bude"},
        {"behänd(e)", "behänd"},
        {"(eingeschossiges) Haus", "Haus"},
        {"in lebhafter Fortbewegungsweise (ugs., ironisch)", "in lebhafter Fortbewegungsweise"},
        {"Haus...", "Haus"},
        {"(sehr) in Eile (sein)", "in Eile"},
    };
    for (const auto& c : cases) EXPECT_EQ(synonymAsWritten(c.entry), c.written) << c.entry;
}

TEST(Synonyms, EachMeaningLeadsItsGroupAndTheWordIsNotOfferedAgain) {
    const std::vector<SynonymGroup> groups{{{"schnell (Hauptform)", "rasch", "flott (ugs.)"}},
                                           {{"im Nu", "Schnell", "zügig"}}};
    const SynonymList plain = synonymList(groups, "schnell", false);
    // shown and written run in parallel: index 1 is "  rasch" in one and "rasch" in the other.
    // "Schnell" is dropped from the second group although the word asked for is "schnell".
    EXPECT_EQ(plain.shown, (std::vector<std::string>{"schnell (Hauptform)", "  rasch",
                                                     "  flott (ugs.)", "im Nu", "  zügig"}));
    EXPECT_EQ(plain.written,
              (std::vector<std::string>{"schnell", "rasch", "flott", "im Nu", "zügig"}));
    EXPECT_EQ(synonymList(groups, "Schnell", true).written,
              (std::vector<std::string>{"Schnell", "Rasch", "Flott", "Im Nu", "Zügig"}));
}

TEST(Synonyms, AWordOpensASentenceAfterItsEndAnEmptyLineOrTheTextStart) {
    const auto opens = [](const std::string& text, TextPos textStart = 0) {
        const auto length = static_cast<int32_t>(text.size());
        TextBuffer buffer(length + 1);
        buffer.initStore();
        // The text must end at the last byte of the store, so any spare room lies in front of it.
        std::copy(text.begin(), text.end(), buffer.store + buffer.storeSize - length);
        buffer.setTextLength(length);
        return opensSentence(buffer, static_cast<TextPos>(text.rfind('W')), textStart);
    };
    const struct {
        const char* text;
        bool opens;
    } cases[] = {
        {"Wort", true},
        {"  \"Wort", true},
        {"Ende. Wort", true},
        {"Frage?\r\n(Wort", true},
        {"Gru\xE1\r\n\r\nWort", true},
        {"Anrede:\r\nWort", true},
        {"ein Wort", false},
        {"Zeile\r\nWort", false},
        {"z, Wort", false},
    };
    for (const auto& c : cases) EXPECT_EQ(opens(c.text), c.opens) << c.text;
    // The checked text may start behind a header block.
    EXPECT_FALSE(opens("Subject: x\r\nWort"));
    // The W stands at offset 12, so the word is the very start of the checked text.
    EXPECT_TRUE(opens("Subject: x\r\nWort", 12));
}

}  // namespace
}  // namespace pelto
