/*
 * Tests the dictionary of learned words, which keeps words in a canonical form, sorted over
 * several collections, and saves them in a binary file. The helpers record, keySlots and image
 * build such files byte by byte, so loading and saving are checked against a layout made apart
 * from the dictionary's own code. Larger tests run a std::set beside the dictionary and compare
 * the two with expectInvariants. The last tests deal with the spellings file beside the dictionary
 * and with loading for a few words alone. Tests that use files create a TempDirectory first, as
 * they go by bare file names.
 */
#include "spelling/dictionary.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "platform/cp437.hpp"
#include "spelling/normalise_word.hpp"
#include "support/file_contents.hpp"
#include "support/temp_directory.hpp"

namespace pelto {
namespace {

// Takes the word by value because NormaliseWord changes its argument in place.
std::string normalised(std::string word) {
    NormaliseWord(word);
    return word;
}

// A word all in capitals is lowered after its first letter, a mixed one keeps its case. "ÄRGER"
// becomes "AeRGER", whose small "e" comes from the umlaut, while "AERGER" becomes "Aerger"; the
// two are therefore different words to the dictionary.
TEST(NormaliseWord, CanonicalForms) {
    const struct {
        std::string_view word, expected;
    } cases[] = {
        {"haus", "Haus"},
        {"Haus", "Haus"},
        {"HAUS", "Haus"},
        {"HaUS", "HaUS"},
        {"Äpfel"_cp, "Aepfel"},
        {"ärger"_cp, "Aerger"},
        {"Ärger"_cp, "Aerger"},
        {"AERGER", "Aerger"},
        {"ÄRGER"_cp, "AeRGER"},
        {"Straße"_cp, "Strasse"},
        {"a", "A"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(normalised(std::string(c.word)), c.expected) << c.word;
}

// The limit of 80 applies to the characters read, not to those written. Of 90 umlauts 80 are used
// and each becomes two letters, which gives 160.
TEST(NormaliseWord, LooksAtEightyCharactersWhichMayBecomeOneHundredSixty) {
    EXPECT_EQ(normalised(std::string(100, 'b')), "B" + std::string(79, 'b'));
    const std::string umlauts(90, '\x84');  // ä
    std::string expected = "Ae";
    for (int i = 1; i < 80; ++i) expected += "ae";
    EXPECT_EQ(normalised(umlauts), expected);
    EXPECT_EQ(expected.size(), 160u);
}

// Low byte first whatever the machine's own order: 1000, which is 0x03E8, is written as E8 03.
void put16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

// A collection record laid out by hand.
std::string record(const std::vector<std::string>& words, uint16_t capacity = 1000,
                   uint16_t tag = 51, uint16_t growth = 100, int count = -1) {
    // Four 16-bit numbers, then each word behind its length byte, then a zero byte; an empty
    // record is thus 8 + 1 = 9 bytes. A count of 0 or more replaces the true number of words,
    // which lets a test write a record that contradicts itself.
    std::string out;
    put16(out, tag);
    put16(out, static_cast<uint16_t>(count < 0 ? static_cast<int>(words.size()) : count));
    put16(out, capacity);
    put16(out, growth);
    for (const auto& w : words) out += static_cast<char>(w.size()) + w;
    out += '\0';
    return out;
}

// Writes 99 slots of 81 bytes, a length byte and 80 bytes for the key padded with zeros: "Kiwi" is
// a 4, four letters and 76 zeros. Keys must not exceed 80 characters, or the padding length would
// wrap round.
std::string keySlots(const std::vector<std::string>& keys) {
    std::string out;
    for (size_t i = 0; i < 99; ++i) {
        const std::string key = i < keys.size() ? keys[i] : "";
        out += static_cast<char>(key.size()) + key + std::string(80 - key.size(), '\0');
    }
    return out;
}

std::string image(const std::vector<std::string>& records, const std::vector<std::string>& keys) {
    std::string out;
    put16(out, static_cast<uint16_t>(records.size()));
    for (const auto& r : records) out += r;
    return out + keySlots(keys);
}

using test::readFile;

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before the next line reads it.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every word in ascending order over the collections, each in the collection FindCollection
// names, and the counts and lookups agreeing with the model.
void expectInvariants(const Dictionary& d, const std::set<std::string>& model) {
    std::vector<std::string> all;
    for (int i = 0; i < d.collectionCount; ++i)
        for (std::string_view w : d.wordsOf(i)) {
            EXPECT_EQ(d.FindCollection(w), i) << w;
            all.emplace_back(w);
        }
    // A std::set is sorted and free of duplicates, so this one comparison finds a lost word, a
    // repeated one and a wrong order, also across the border of two collections. The model must
    // hold canonical forms, since those are what the collections store.
    EXPECT_EQ(all, std::vector<std::string>(model.begin(), model.end()));
    EXPECT_EQ(d.GetInfo().wordCount, static_cast<int32_t>(model.size()));
    for (const auto& w : model) EXPECT_TRUE(d.Contains(w)) << w;
}

TEST(Dictionary, NewDictionarySavedAtOnceMatchesTheLayout) {
    test::TempDirectory dir;
    Dictionary d;
    d.Reset("NEU.WOB");
    ASSERT_EQ(d.Save(), 0);
    const std::string expected = image({record({})}, {"Zzzzzzzz"});
    // The number of collections, one empty record, and 99 slots of 81 bytes.
    EXPECT_EQ(expected.size(), 2u + 9u + 8019u);
    EXPECT_EQ(readFile("NEU.WOB"), expected);
}

TEST(Dictionary, WrittenFileEqualsOneMadeByHandAndLoadsBack) {
    test::TempDirectory dir;
    // The capacity 1100 and the second key "Kiwi" do not follow from the words, and two
    // collections need one key only. The copy can equal this file only if Save writes both back as
    // they were loaded.
    const std::string handMade =
        image({record({"Apfel", "Haus"}, 1100), record({"Zebra", "Zzz"}, 1000, 51, 100)},
              {"Zebra", "Kiwi"});
    writeFile("HAND.WOB", handMade);
    Dictionary d;
    ASSERT_EQ(d.Load("HAND.WOB"), 0);
    EXPECT_TRUE(d.Contains("haus"));
    EXPECT_TRUE(d.Contains("ZEBRA"));
    EXPECT_FALSE(d.Contains("Maus"));
    EXPECT_FALSE(d.modified);
    EXPECT_EQ(d.fileName, "HAND.WOB");
    d.fileName = "COPY.WOB";
    ASSERT_EQ(d.Save(), 0);
    EXPECT_EQ(readFile("COPY.WOB"), handMade);

    d.Insert("Birne");
    d.Remove("Zzz");
    d.Save();
    Dictionary again;
    ASSERT_EQ(again.Load("COPY.WOB"), 0);
    expectInvariants(again, {"Apfel", "Birne", "Haus", "Zebra"});
}

TEST(Dictionary, InsertContainsRemoveAndTheModifiedFlag) {
    Dictionary d;
    d.Reset("NONAME.WOB");
    // The empty word counts as known, yet it cannot be inserted and adds nothing to the word
    // count.
    EXPECT_TRUE(d.Contains(""));
    EXPECT_FALSE(d.Insert(""));
    EXPECT_TRUE(d.modified);
    EXPECT_EQ(d.GetInfo().wordCount, 0);

    d.Reset("NONAME.WOB");
    EXPECT_TRUE(d.Insert("a"));
    EXPECT_TRUE(d.Contains("A"));
    EXPECT_TRUE(d.Insert("HAUS"));
    // Cleared by hand so that the next insertion shows its own effect: a word known already still
    // returns true and raises the flag.
    d.modified = false;
    EXPECT_TRUE(d.Insert("haus"));  // known already
    EXPECT_TRUE(d.modified);
    EXPECT_EQ(d.GetInfo().wordCount, 2);
    // Each word costs its length byte too: 1 + 1 for "A" and 1 + 4 for "Haus".
    EXPECT_EQ(d.GetInfo().byteCount, 2 + 5);

    d.modified = false;
    d.Remove("Maus");
    EXPECT_FALSE(d.modified);
    d.Remove("HAUS");
    EXPECT_TRUE(d.modified);
    EXPECT_FALSE(d.Contains("Haus"));
    expectInvariants(d, {"A"});

    // Its canonical form has 160 letters, so 161 bytes join the 2 of "A". A length of 160 also
    // needs the length byte to be read as unsigned.
    const std::string long160(90, '\x84');
    EXPECT_TRUE(d.Insert(long160));
    EXPECT_TRUE(d.Contains(long160));
    EXPECT_EQ(d.GetInfo().byteCount, 2 + 161);
}

std::string wordNumber(int i) {
    // Distinct words whose order differs from the order of insertion.
    std::string w = "W";
    // The unsigned product wraps and scatters neighbouring numbers; six letters are taken from it,
    // lowest base-26 digit first.
    for (unsigned v = static_cast<unsigned>(i) * 2654435761u; w.size() < 7; v /= 26)
        w += static_cast<char>('a' + v % 26);
    // Three more letters spell i itself in base 26, lowest digit first: 27 ends in "bba". They
    // alone keep numbers below 26 * 26 * 26 = 17576 apart.
    return w + static_cast<char>('a' + i % 26) + static_cast<char>('a' + i / 26 % 26) +
           static_cast<char>('a' + i / 676 % 26);
}

TEST(Dictionary, TheInsertionThatBringsOverflowTo7001SplitsTheCollection) {
    Dictionary d;
    d.Reset("NONAME.WOB");
    std::set<std::string> model;
    for (int i = 0; i < 15000; ++i) {
        ASSERT_TRUE(d.Insert(wordNumber(i)));
        model.insert(normalised(wordNumber(i)));
    }
    EXPECT_EQ(d.collectionCount, 1);
    // Of 15000 words 7000 count as overflow, so 8000 went in uncounted. One more brings 7001 and
    // the split into 7500 and 7501 words.
    EXPECT_EQ(d.overflowCount, 7000);
    ASSERT_TRUE(d.Insert(wordNumber(15000)));
    model.insert(normalised(wordNumber(15000)));
    ASSERT_EQ(d.collectionCount, 2);
    EXPECT_EQ(d.collections[0]->count(), 7500);
    EXPECT_EQ(d.collections[1]->count(), 7501);
    EXPECT_EQ(d.overflowCount, 0);
    // The key between two collections is the first word of the right one, here the word at index
    // 7500 of the sorted model.
    EXPECT_EQ(d.boundaryKeys[0], *std::next(model.begin(), 7500));
    expectInvariants(d, model);
    // Capacities as the collections grew by steps of 100 from 1000.
    const std::string body = d.WriteBody();
    // Offset 6 is the first record's capacity: 2 bytes for the number of collections, then 2 each
    // for tag and count. 15001 words needed 15100 places, and the split did not shrink that. The
    // casts to uint8_t keep a high byte from being taken as negative.
    EXPECT_EQ(static_cast<uint8_t>(body[6]) | static_cast<uint8_t>(body[7]) << 8, 15100);
}

TEST(Dictionary, RebalanceKeepsEveryInvariantOverRandomInsertsAndRemovals) {
    Dictionary d;
    d.Reset("NONAME.WOB");
    std::set<std::string> model;
    // The fixed seed gives the same steps on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int step = 0; step < 120000; ++step) {
        const std::string w = normalised(wordNumber(static_cast<int>(random() % 60000)));
        // About one step in four removes a word, which may be absent; inserts repeat too, as
        // 120000 steps draw from 60000 numbers. Both sides must take that alike.
        if (random() % 4 == 0) {
            d.Remove(w);
            model.erase(w);
        } else {
            ASSERT_TRUE(d.Insert(w));
            model.insert(w);
        }
    }
    EXPECT_GT(d.collectionCount, 2);
    expectInvariants(d, model);
    // Empty collections are refilled from their right neighbours at the next rebalance.
    const auto firstWords = d.wordsOf(0);
    // Copied into strings of its own first, since Remove changes the collection that the loop
    // would otherwise walk through.
    for (const std::string& w : std::vector<std::string>(firstWords.begin(), firstWords.end())) {
        model.erase(w);
        d.Remove(w);
    }
    EXPECT_EQ(d.collections[0]->count(), 0);
    ASSERT_TRUE(d.Rebalance());
    EXPECT_GT(d.collections[0]->count(), 0);
    expectInvariants(d, model);
}

TEST(Dictionary, DamagedFilesAreRefusedAndTheLoadedDictionaryStays) {
    test::TempDirectory dir;
    const std::string good = image({record({"Haus"})}, {"Zzzzzzzz"});
    std::string twoCollections;
    put16(twoCollections, 2);
    // Each of the two collections is sorted in itself; the fault lies between them, "Apfel" coming
    // after "Haus".
    twoCollections += record({"Haus"}) + record({"Apfel"}) + keySlots({"Kiwi"});
    // Each row breaks one rule of the layout. 0x8000 is negative as a signed 16-bit number, and
    // 101 is one collection above the limit of 100. In the last but one row a single missing byte
    // of padding is enough.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"wrong tag", image({record({"Haus"}, 1000, 52)}, {})},
        {"no collection", image({}, {})},
        {"101 collections", image(std::vector<std::string>(101, record({})), {})},
        {"count over capacity", image({record({"Haus", "Maus"}, 1)}, {})},
        {"negative count", image({record({}, 1000, 51, 100, 0x8000)}, {})},
        {"empty word", image({record({"Haus", ""})}, {})},
        {"unsorted words", image({record({"Maus", "Haus"})}, {})},
        {"duplicate word", image({record({"Haus", "Haus"})}, {})},
        {"collections out of order", twoCollections},
        {"cut in a word", good.substr(0, 8)},
        {"cut in the keys", good.substr(0, good.size() - 1)},
        {"empty file", ""},
    };
    Dictionary d;
    writeFile("GOOD.WOB", good);
    ASSERT_EQ(d.Load("GOOD.WOB"), 0);
    // An unsaved word, so that the loop can see that a refused file changes neither the words, the
    // name nor the modified flag.
    d.Insert("Maus");
    for (const auto& c : cases) {
        writeFile("BAD.WOB", c.bytes);
        EXPECT_NE(d.Load("BAD.WOB"), 0) << c.what;
        EXPECT_NE(Dictionary().LoadFor("BAD.WOB", {"Haus"}), 0) << c.what;
        EXPECT_EQ(d.fileName, "GOOD.WOB") << c.what;
        EXPECT_TRUE(d.modified) << c.what;
        expectInvariants(d, {"Haus", "Maus"});
    }
    EXPECT_EQ(d.Load("MISSING.WOB"), 2);
}

TEST(Dictionary, AFullCollectionTakesNoMoreWords) {
    test::TempDirectory dir;
    std::vector<std::string> words;
    for (int i = 0; i < 32767; ++i) words.push_back(normalised(wordNumber(i)));
    std::sort(words.begin(), words.end());
    // With 99 empty collections before the full one the limit of 100 is reached, so a split cannot
    // make room. The capacity of 32800 still has free places; what stops the insertion is the
    // count of 32767, the largest signed 16-bit number.
    std::vector<std::string> records(99, record({}));
    records.push_back(record(words, 32800));
    writeFile("FULL.WOB", image(records, {}));
    Dictionary d;
    ASSERT_EQ(d.Load("FULL.WOB"), 0);
    EXPECT_EQ(d.collectionCount, 100);
    EXPECT_FALSE(d.Insert("Zzzneu"));
    EXPECT_FALSE(d.Contains("Zzzneu"));
    EXPECT_EQ(d.GetInfo().wordCount, 32767);
}

TEST(Dictionary, AFailedSaveLeavesTheDictionaryModified) {
    test::TempDirectory dir;
    // A directory already bears the file's name, so the file cannot be written; the second name
    // below lies in a directory that does not exist.
    dir.subdir("IST.WOB");
    Dictionary d;
    d.Reset("IST.WOB");
    d.Insert("Haus");
    EXPECT_NE(d.Save(), 0);
    EXPECT_TRUE(d.modified);
    d.fileName = "fehlt/X.WOB";
    EXPECT_NE(d.Save(), 0);
    EXPECT_TRUE(d.modified);
}

TEST(Dictionary, TextExportListsTheCanonicalWordsSorted) {
    test::TempDirectory dir;
    Dictionary d;
    d.Reset("NONAME.WOB");
    for (std::string_view w : {std::string_view("zebra"), std::string_view("HAUS"), "Äpfel"_cp,
                               std::string_view("apfel")})
        d.Insert(w);
    d.Insert("ÄPFEL"_cp);
    ASSERT_EQ(d.ExportText("liste.txt"), 0);
    // Sorted by byte value: the capital "P" puts "AePFEL" before "Aepfel", and "e" puts both
    // before "Apfel". Lines end in CR LF.
    EXPECT_EQ(readFile("liste.txt"), "AePFEL\r\nAepfel\r\nApfel\r\nHaus\r\nZebra\r\n");
    EXPECT_NE(d.ExportText("fehlt/liste.txt"), 0);
}

TEST(Dictionary, InfoShowsANameInTheCurrentDirectoryWithoutItsDirectory) {
    test::TempDirectory dir;
    Dictionary d;
    d.Reset(dir.dir() + "DEUTSCH.WOB");
    EXPECT_EQ(d.GetInfo().name, "DEUTSCH.WOB");
    d.Reset("NONAME.WOB");
    EXPECT_EQ(d.GetInfo().name, "NONAME.WOB");
}

TEST(Dictionary, TheSpellingsOfItsWordsLieBesideItInUtf8) {
    test::TempDirectory dir;
    Dictionary d;
    d.Reset("DE.WOB");
    // "Straße" and "Strasse" share the canonical form "Strasse", yet each spelling is kept, which
    // gives four lines for three words, in the order of insertion. E1 is "ß" in CP437.
    for (const char* w : {"Stra\xE1"
                          "e",
                          "Strasse", "M\x84rchen", "Haus"})
        d.Insert(w);
    // Not saved yet: no file to keep them beside.
    EXPECT_TRUE(d.SaveSpellings());
    EXPECT_FALSE(std::filesystem::exists("DE.WOB.spellings"));
    ASSERT_EQ(d.Save(), 0);
    EXPECT_EQ(readFile("DE.WOB.spellings"), "Straße\nStrasse\nMärchen\nHaus\n");
    d.Remove("strasse");  // every spelling of the canonical form goes with it
    d.Insert(
        "Br\x81"
        "cke");
    EXPECT_TRUE(d.SaveSpellings());
    EXPECT_EQ(readFile("DE.WOB.spellings"), "Märchen\nHaus\nBrücke\n");

    // A spelling of a word the dictionary file lacks (learned, never saved), lines that are no
    // words and a repeated line are dropped when the dictionary is loaded.
    writeFile("DE.WOB.spellings", "Märchen\r\nHaus\nBrücke\nkaputt\xFF\nzwei Wörter\nHaus\n");
    Dictionary again;
    ASSERT_EQ(again.Load("DE.WOB"), 0);
    // "Brücke" goes because DE.WOB was last saved before it was inserted, "kaputt" because its FF
    // byte is not UTF-8, and "zwei Wörter" because of the space. The CR after "Märchen" does no
    // harm.
    EXPECT_EQ(again.spellings.all(), (std::vector<std::string_view>{"M\x84rchen", "Haus"}));
    EXPECT_TRUE(again.ContainsSpelling("M\x84rchen"));
    EXPECT_FALSE(again.ContainsSpelling("Maerchen"));
    // A dictionary without a spellings file counts its words in their canonical form alone.
    std::remove("DE.WOB.spellings");
    ASSERT_EQ(again.Load("DE.WOB"), 0);
    EXPECT_TRUE(again.ContainsSpelling("Maerchen"));
    EXPECT_FALSE(again.ContainsSpelling("maerchen"));
    ASSERT_EQ(again.Save(), 0);
    EXPECT_FALSE(std::filesystem::exists("DE.WOB.spellings"));
}

// The batch check loads a dictionary for the words of its texts alone: each word, asked alone,
// is decided on as the whole dictionary decides, whatever order the spellings file is in.
TEST(Dictionary, LoadedForSomeWordsItDecidesOnThemAsAWholeOne) {
    test::TempDirectory dir;
    Dictionary d;
    d.Reset("DE.WOB");
    for (const char* w : {"Alt",
                          "Stra\xE1"
                          "e",
                          "M\x84rchen", "Haus", "gro\xE1", "dass"})
        d.Insert(w);
    ASSERT_EQ(d.Save(), 0);
    // Edited by hand: out of order, a CR LF, a line that is no word; "Alt" was learned before
    // spellings were kept.
    writeFile("DE.WOB.spellings",
              "gro\xC3\x9F\nHaus\r\nzwei W\xC3\xB6rter\ndass\nM\xC3\xA4rchen\n"
              "Stra\xC3\x9F"
              "e\n");
    // The two answers differ where case or umlauts matter. "MÄRCHEN" passes as the capitals of a
    // learned spelling, but its canonical form "MAeRCHEN" was never learned. "Dass" passes for the
    // learned "dass", while "haus" does not pass for "Haus". "Alt" has no line in the spellings
    // file, so its canonical form stands in for one.
    const struct {
        std::string_view word;
        bool asWritten;  // ContainsSpelling: beside a system dictionary
        bool canonical;  // Contains: without one
    } cases[] = {
        {"Stra\xE1"
         "e",
         true, true},
        {"Strasse", false, true},
        {"STRASSE", false, true},
        {"M\x84rchen", true, true},
        {"M\x8ERCHEN", true, false},
        {"Maerchen", false, true},
        {"Haus", true, true},
        {"HAUS", true, true},
        {"haus", false, true},
        {"Gro\xE1", true, true},
        {"gross", false, true},
        {"Dass", true, true},
        {"Alt", true, true},
        {"alt", false, true},
        {"Wald", false, false},
    };
    for (const auto& c : cases) {
        // A new dictionary for each word, so that nothing loaded for another word can help the
        // answer.
        Dictionary partial;
        ASSERT_EQ(partial.LoadFor("DE.WOB", {c.word}), 0);
        EXPECT_EQ(partial.ContainsSpelling(c.word), c.asWritten) << c.word;
        EXPECT_EQ(partial.Contains(c.word), c.canonical) << c.word;
    }
    // What it lacks is never written over the whole.
    const std::string whole = readFile("DE.WOB");
    Dictionary partial;
    ASSERT_EQ(partial.LoadFor("DE.WOB", {"Haus"}), 0);
    // The insertion gives Save something to write; it must refuse all the same, or the file would
    // shrink to the few words loaded.
    partial.Insert("Wald");
    EXPECT_NE(partial.Save(), 0);
    EXPECT_EQ(readFile("DE.WOB"), whole);
    EXPECT_EQ(Dictionary().LoadFor("FEHLT.WOB", {"Haus"}), 2);
}

}  // namespace
}  // namespace pelto
