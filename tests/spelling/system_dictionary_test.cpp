#include "spelling/system_dictionary.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

#include "spelling/dictionary.hpp"
#include "spelling/german_dictionary.hpp"
#include "spelling/known_words.hpp"
#include "spelling/near_words.hpp"
#include "spelling/suggestion_worker.hpp"
#include "spelling/suggestions.hpp"
#include "spelling/system_dictionary_setting.hpp"
#include "support/temp_directory.hpp"

namespace pelto {
namespace {

using test::german;

TEST(SystemDictionary, WordsAgainstTheLearnedAndTheSystemDictionary) {
    ASSERT_NE(german(), nullptr);
    Dictionary learned;
    learned.Reset("NONAME.WOB");
    for (const char* w : {"Pelto", "Xaverl"}) learned.Insert(w);
    const KnownWords both(learned, german());
    const KnownWords learnedOnly(learned, nullptr);
    const struct {
        const char* word;  // CP437
        bool withSystem;
        bool learnedAlone;
    } cases[] = {
        {"Alltagstrott", true, false},  // compounds no word list holds
        {"Abenteuerurlaub", true, false},
        {"Allgemeinwohl", true, false},
        {"gegangen", true, false},   // inflections
        {"H\x84user", true, false},  // Häuser
        {"\x8E"
         "RGER",
         true, false},  // ÄRGER
        {"\x9A"
         "bermut",
         true, false},  // Übermut
        {"Stra\xE1"
         "e",
         true, false},            // Straße
        {"Pelto", true, true},    // learned words
        {"xaverl", false, true},  // beside the system dictionary only as learned
        {"Halo", false, false},   // typos
        {"falsh", false, false},
        {"Gr\x81\xE1"
         "e",
         true, false},  // Grüße
    };
    for (const auto& c : cases) {
        EXPECT_EQ(both.contains(c.word), c.withSystem) << c.word;
        EXPECT_EQ(learnedOnly.contains(c.word), c.learnedAlone) << c.word;
    }
    // A character that CP437 lacks reaches the dictionary as itself.
    const char32_t e[] = {U'\u00E9'};
    EXPECT_TRUE(both.contains("Caf\xFE", e));
    EXPECT_FALSE(learnedOnly.contains("Caf\xFE", e));
}

TEST(SystemDictionary, SuggestsCorrectionsBestFirstWithoutCompoundParts) {
    ASSERT_NE(german(), nullptr);
    const std::vector<std::string> found = german()->suggest("falsh", maxSuggestions);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front(), "falsch");
    // An entry with a hyphen at either end is a part for building compounds and not a whole word,
    // so none may be offered.
    for (const std::string& s : german()->suggest("Alltagstrott", maxSuggestions)) {
        EXPECT_NE(s.front(), '-') << s;
        EXPECT_NE(s.back(), '-') << s;
    }
    EXPECT_LE(german()->suggest("Zusammen", 3).size(), 3u);
}

TEST(SystemDictionary, AMissingOrDamagedPairIsRefusedNamingTheFile) {
    test::TempDirectory dir;
    const auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(dir.dir() + name, std::ios::binary) << bytes;
    };
    write("kaputt.aff", "SET UTF-8\n");
    // The first line of a .dic file has to be the number of words, and here it is not. The literal
    // is split because the E would otherwise belong to the hex escape.
    write("kaputt.dic",
          "\x7F"
          "ELF\x01\x02 no word count\nHaus\n");
    write("leer.aff", "");
    write("leer.dic", "1\nHaus\n");
    write("ohne.aff", "SET UTF-8\n");
    write("fremd.aff", "SET KEIN-ZEICHENSATZ\n");
    write("fremd.dic", "1\nHaus\n");
    write("gut.aff", "SET UTF-8\n");
    write("gut.dic", "2\nHaus\nGarten\n");
    // The file named is the one at fault: ohne has its .aff, so the .dic is reported. If not even
    // the .aff is found, as for fehlt, the name comes without a directory.
    const struct {
        const char* name;
        std::string trouble;
    } cases[] = {
        {"kaputt", dir.dir() + "kaputt.dic"},
        {"leer", dir.dir() + "leer.aff"},
        {"ohne", dir.dir() + "ohne.dic"},
        {"fremd", dir.dir() + "fremd.aff"},
        {"fehlt", "fehlt.aff"},
    };
    for (const auto& c : cases) {
        std::string trouble;
        EXPECT_EQ(SystemDictionary::open(c.name, {dir.dir()}, trouble), nullptr) << c.name;
        EXPECT_EQ(trouble, c.trouble) << c.name;
    }
    std::string trouble;
    const auto good = SystemDictionary::open("gut", {dir.dir()}, trouble);
    ASSERT_NE(good, nullptr);
    EXPECT_TRUE(good->accepts("Garten"));
    // Two swapped letters make the word unknown, which shows that the good pair is really
    // consulted and does not accept just anything.
    EXPECT_FALSE(good->accepts("Gatren"));
}

// Words go in and come out as UTF-8 whatever the dictionary's own character set.
TEST(SystemDictionary, ADictionaryInLatin1IsAskedInItsOwnCharacterSet) {
    test::TempDirectory dir;
    std::ofstream(dir.dir() + "latin.aff", std::ios::binary) << "SET ISO8859-1\nTRY \xE4"
                                                                "aeu\n";
    std::ofstream(dir.dir() + "latin.dic", std::ios::binary) << "1\nH\xE4user\n";
    std::string trouble;
    const auto latin = SystemDictionary::open("latin", {dir.dir()}, trouble);
    ASSERT_NE(latin, nullptr) << trouble;
    EXPECT_TRUE(latin->accepts("H\xC3\xA4user"));
    EXPECT_FALSE(latin->accepts("Hauser"));
    const std::vector<std::string> found = latin->suggest("Hauser", maxSuggestions);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front(), "H\xC3\xA4user");
}

TEST(SystemDictionary, TheSettingKeepsAValidChoiceAndFallsBackToGerman) {
    test::TempDirectory dir;
    EXPECT_EQ(readSystemDictionarySetting(dir.dir()), "de_DE");
    ASSERT_TRUE(writeSystemDictionarySetting(dir.dir(), "NONE"));
    EXPECT_EQ(readSystemDictionarySetting(dir.dir()), "none");
    ASSERT_TRUE(writeSystemDictionarySetting(dir.dir(), " de_DE , en_US "));
    EXPECT_EQ(readSystemDictionarySetting(dir.dir()), "de_DE,en_US");
    ASSERT_TRUE(writeSystemDictionarySetting(dir.dir(), "../../etc/passwd"));
    EXPECT_EQ(readSystemDictionarySetting(dir.dir()), "de_DE");
    const struct {
        const char* typed;
        std::optional<std::string> choice;
    } cases[] = {
        {"de_DE", "de_DE"},
        {"de_CH-frami", "de_CH-frami"},
        {"none", "none"},
        {"None", "none"},
        {" NONE\n", "none"},
        {"de_DE,en_US", "de_DE,en_US"},
        {"de_DE, en_US", "de_DE,en_US"},
        {"", std::nullopt},
        {"..", std::nullopt},
        {"a/b", std::nullopt},
        {"de DE", std::nullopt},
        {"de_DE,none", std::nullopt},
        {"de_DE,../x", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(systemDictionaryChoice(c.typed), c.choice) << c.typed;
}

TEST(SystemDictionary, SeveralDictionariesKnowTheirWordsAndSuggestTheFirstOnesFirst) {
    std::string trouble;
    const auto both = SystemDictionary::open("de_DE,en_US", {"/usr/share/hunspell/"}, trouble);
    ASSERT_NE(both, nullptr) << trouble;
    EXPECT_EQ(trouble, "");
    for (const char* known : {"weekend", "sorry", "Wolkenkratzer",
                              "Stra\xC3\x9F"
                              "e"})
        EXPECT_TRUE(both->accepts(known)) << known;
    EXPECT_FALSE(german()->accepts("weekend"));
    EXPECT_FALSE(both->accepts("Wolkenkratzr"));
    // "Housse": German offers "Hausse", English "House", "Mousse", ….
    const std::vector<std::string> all = both->suggest("Housse", maxSuggestions);
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(all[0], "Hausse");
    EXPECT_EQ(all[1], "House");
    EXPECT_EQ(all[2], "Mousse");
    // A full list of the first keeps room for the best two of the next: "Wint" has six German
    // corrections and fifteen English ones.
    EXPECT_EQ(both->suggest("Wint", 5),
              (std::vector<std::string>{"Wind", "Eint", "Wirt", "Int", "Witt"}));

    // Abandoned after the first dictionary: the others are not asked.
    int asked = 0;
    EXPECT_EQ(both->suggest("Housse", maxSuggestions, [&asked] { return ++asked > 1; }),
              (std::vector<std::string>{"Hausse"}));
    EXPECT_TRUE(both->suggest("Housse", maxSuggestions, [] { return true; }).empty());

    // One dictionary of the list missing: the others serve, and the missing one is named.
    trouble.clear();
    const auto partly = SystemDictionary::open("fehlt,en_US", {"/usr/share/hunspell/"}, trouble);
    ASSERT_NE(partly, nullptr);
    EXPECT_EQ(trouble, "fehlt.aff");
    EXPECT_TRUE(partly->accepts("weekend"));
}

// A pipe would hold the load for ever, waiting for a writer: it is refused unread.
TEST(SystemDictionary, APipeOrDeviceAsDictionaryIsRefusedWithoutWaiting) {
    test::TempDirectory dir;
    std::ofstream(dir.dir() + "gut.aff", std::ios::binary) << "SET UTF-8\n";
    std::ofstream(dir.dir() + "gut.dic", std::ios::binary) << "1\nHaus\n";
    ASSERT_EQ(mkfifo((dir.dir() + "rohr.aff").c_str(), 0600), 0);
    std::ofstream(dir.dir() + "rohr.dic", std::ios::binary) << "1\nHaus\n";
    std::ofstream(dir.dir() + "halb.aff", std::ios::binary) << "SET UTF-8\n";
    ASSERT_EQ(mkfifo((dir.dir() + "halb.dic").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", (dir.dir() + "null.aff").c_str()), 0);
    std::ofstream(dir.dir() + "null.dic", std::ios::binary) << "1\nHaus\n";
    const struct {
        const char* name;
        std::string trouble;
    } cases[] = {
        {"rohr", dir.dir() + "rohr.aff"},
        {"halb", dir.dir() + "halb.dic"},
        {"null", dir.dir() + "null.aff"},
    };
    for (const auto& c : cases) {
        std::string trouble;
        EXPECT_EQ(SystemDictionary::open(c.name, {dir.dir()}, trouble), nullptr) << c.name;
        EXPECT_EQ(trouble, c.trouble) << c.name;
        trouble.clear();
        const auto rest =
            SystemDictionary::open(std::string(c.name) + ",gut", {dir.dir()}, trouble);
        ASSERT_NE(rest, nullptr) << c.name;
        EXPECT_TRUE(rest->accepts("Haus"));
    }
}

TEST(SuggestionWorker, HandsOutTheListOfTheWordAskedForAndNothingOnceCancelled) {
    ASSERT_NE(german(), nullptr);
    SuggestionWorker worker;
    const auto listFor = [&worker](const std::string& word) {
        std::optional<std::vector<std::string>> list;
        for (int i = 0; i < 500 && !(list = worker.take(word)); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return list;
    };
    worker.request(german(), "falsh");
    for (int i = 0; i < 500 && worker.busy(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(worker.take("Halo"));  // a ready list is only for its own word
    auto list = listFor("falsh");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->front(), "falsch");
    // The next word gets its own list, never the one before.
    worker.request(german(), "Hasu");
    list = listFor("Hasu");
    ASSERT_TRUE(list);
    EXPECT_EQ(std::count(list->begin(), list->end(), "falsch"), 0);
    EXPECT_EQ(std::count(list->begin(), list->end(), "Haus"), 1);

    // Cancelled while it runs: the list is never handed out.
    worker.request(german(), "Zusammenhangg");
    worker.cancel();
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_FALSE(worker.isAskedFor("Zusammenhangg"));
    EXPECT_FALSE(worker.take("Zusammenhangg"));
}

TEST(Suggestions, LearnedWordsOneOrTwoEditsAwayJoinTheList) {
    EXPECT_EQ(editDistance("Haus", "Haus", 2), 0u);
    EXPECT_EQ(editDistance("Hasu", "Haus", 2), 1u);  // a swapped pair
    EXPECT_EQ(editDistance("Hau", "Haus", 2), 1u);
    EXPECT_EQ(editDistance("Hxxs", "Haus", 2), 2u);
    EXPECT_EQ(editDistance("Hxxx", "Haus", 2), 3u);  // more than two
    Dictionary learned;
    learned.Reset("NONAME.WOB");
    for (const char* w : {"Meier", "Maier", "Mayer", "Hausmeister"}) learned.Insert(w);
    EXPECT_EQ(nearLearnedWords(learned, "Meir", 10), (std::vector<std::string>{"Meier", "Maier"}));
    // In the spelling learned: a name keeps its capital.
    EXPECT_EQ(nearLearnedWords(learned, "meir", 1), (std::vector<std::string>{"Meier"}));
    // Offered as learned, not in the canonical form: also for the very spelling the canonical
    // form stands for.
    learned.Insert(
        "Br\x81ggemannstra\xE1"
        "e");
    learned.Insert(
        "Stra\xE1"
        "e");
    EXPECT_EQ(nearLearnedWords(learned, "Br\x81gemannstrasse", 10),
              (std::vector<std::string>{"Br\x81ggemannstra\xE1"
                                        "e"}));
    EXPECT_EQ(nearLearnedWords(learned, "Strasse", 1), (std::vector<std::string>{"Stra\xE1"
                                                                                 "e"}));

    const std::vector<std::string> ten{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    EXPECT_EQ(mergeSuggestions(ten, {"b", "x", "y", "z", "w"}),
              (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "x", "y", "z"}));
    EXPECT_EQ(mergeSuggestions({"a"}, {"a", "x"}), (std::vector<std::string>{"a", "x"}));
}

}  // namespace
}  // namespace pelto
