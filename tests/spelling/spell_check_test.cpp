#include "spelling/spell_check.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "editor/editor_fixture.hpp"
#include "editor/editor_query.hpp"
#include "editor/options.hpp"
#include "platform/cp437.hpp"
#include "spelling/dictionary.hpp"
#include "spelling/german_dictionary.hpp"
#include "spelling/known_words.hpp"
#include "spelling/learning.hpp"
#include "spelling/mark_checker.hpp"
#include "spelling/system_dictionary.hpp"
#include "support/temp_directory.hpp"

namespace pelto {
namespace {

using test::german;

// The editor fixture with a dictionary and the engine's messages recorded instead of shown.
template <class EditorType>
struct SpellingFixtureOf : test::EditorFixtureOf<EditorType> {
    // Static, because the query handler set in the constructor captures nothing and cannot reach a
    // member of the fixture. The list therefore outlives a test and is cleared at the start of the
    // next.
    static inline std::vector<std::string> messages;
    EditorQuery savedQuery = editorQuery;
    Options savedOptions = options();
    Dictionary dictionary;
    // Has to be declared after dictionary, which it refers to, as members are initialised in the
    // order of their declaration. Words inserted later are seen through it; nullptr means that no
    // system dictionary takes part.
    KnownWords known{dictionary, nullptr};
    SpellCheckMark mark;

    // Room for texts of some megabytes, which are checked in parts.
    SpellingFixtureOf() : test::EditorFixtureOf<EditorType>(Rect(0, 0, 80, 23), 16 << 20) {
        messages.clear();
        editorQuery = [](uint16_t code, void* info) -> uint16_t {
            if (code == qryMessage)
                messages.emplace_back(static_cast<const MessageQuery*>(info)->text);
            return cmdOK;
        };
        dictionary.Reset("NONAME.WOB");
    }
    ~SpellingFixtureOf() override {
        editorQuery = savedQuery;
        options() = savedOptions;
    }
    void know(std::initializer_list<const char*> words) {
        for (const char* w : words) dictionary.Insert(w);
    }
    void skipQuotes(bool on) { options().optSpellFlags = on ? spellSkipQuotes : 0; }
};

using SpellingFixture = SpellingFixtureOf<test::RecordingEditor>;

constexpr std::string_view endOfText = "\x03Textende erreicht.";

TEST_F(SpellingFixture, StopsAtTheFirstUnknownWordBehindTheCursor) {
    // A cursor right behind a word leaves that word out: "Hallo| Welt" selects Welt although Hallo
    // is unknown too. Digits separate words, so Test123abc is checked as Test and abc.
    const struct {
        const char* text;
        std::initializer_list<const char*> known;
        bool skipQuotes;
        const char* expected;  // the selection after F4; unchanged text means the end was reached
    } cases[] = {
        // The word at the cursor is checked too, from its first letter on.
        {"|Halo zusammen", {"zusammen"}, true, "[|Halo] zusammen"},
        {"Ha|llo Welt", {}, true, "[|Hallo] Welt"},
        {"Hallo| Welt", {}, true, "Hallo [|Welt]"},
        {"|Hallo Test123abc", {"hallo"}, true, "Hallo [|Test]123abc"},
        {"Hallo |Test123abc", {"test"}, true, "Hallo Test123[|abc]"},
        {"|Hallo\r\nXY> Das ist falsh", {"hallo"}, true, "|Hallo\r\nXY> Das ist falsh"},
        {"|Hallo\r\nXY> Das ist falsh", {"hallo"}, false, "Hallo\r\nXY> [|Das] ist falsh"},
        {"|Hallo\r\nXY> Das ist falsh",
         {"hallo", "das", "ist"},
         false,
         "Hallo\r\nXY> Das ist [|falsh]"},
        {"|Hallo\r\n\x01Kopf: x", {"hallo"}, true, "Hallo\r\n\x01[|Kopf]: x"},
        {"|Hallo Welt", {"Hallo", "Welt"}, true, "|Hallo Welt"},
        {"|Hallo Welt.", {"Hallo", "Welt"}, true, "|Hallo Welt."},
        {"|Hallo Welt\r\n", {"HALLO", "WELT"}, true, "|Hallo Welt\r\n"},
        {"|Hallo Welt\r\nneu", {"Hallo", "Welt"}, true, "Hallo Welt\r\n[|neu]"},
        {"|Hallo Welt und mehr", {"Hallo", "Welt", "und"}, true, "Hallo Welt und [|mehr]"},
    };
    for (const auto& c : cases) {
        messages.clear();
        // The cases share one fixture, so the words of the case before have to go, or they would
        // be known here as well.
        dictionary.Reset("NONAME.WOB");
        know(c.known);
        skipQuotes(c.skipQuotes);
        load(c.text);
        // A fresh mark, since the old one tells of a word found in another text.
        mark = {};
        spellCheck(*editor, known, mark);
        EXPECT_EQ(marked(), c.expected) << c.text;
        const bool reachedEnd = marked() == c.text;
        EXPECT_EQ(messages, reachedEnd ? std::vector<std::string>{std::string(endOfText)}
                                       : std::vector<std::string>{})
            << c.text;
    }
}

// Each character that CP437 lacks reaches the dictionary as itself, also the second in a word.
TEST_F(SpellingFixture, EveryCharacterThatCP437LacksInAWordIsItself) {
    test::TempDirectory dir;
    std::ofstream(dir.dir() + "polnisch.aff", std::ios::binary) << "SET UTF-8\n";
    std::ofstream(dir.dir() + "polnisch.dic", std::ios::binary) << "1\n\u0141\u00f3d\u017a\n";
    std::string trouble;
    const std::shared_ptr<SystemDictionary> system(
        SystemDictionary::open("polnisch", {dir.dir()}, trouble));
    ASSERT_NE(system, nullptr) << trouble;
    // Łódź Łódł: ó is in CP437, Ł ź ł are not.
    load(
        "|\xFE\xA2"
        "d\xFE \xFE\xA2"
        "d\xFE");
    editor->setForeignChars({{0, U'\u0141'}, {3, U'\u017a'}, {5, U'\u0141'}, {8, U'\u0142'}});
    spellCheck(*editor, KnownWords(dictionary, system), mark);
    EXPECT_EQ(marked(),
              "\xFE\xA2"
              "d\xFE [|\xFE\xA2"
              "d\xFE]");
}

TEST_F(SpellingFixture, RunningAgainGoesOnBehindTheWordFoundBefore) {
    load("|Ein Fehlr und noch ein Fehlr.");
    know({"ein", "und", "noch"});
    spellCheck(*editor, known, mark);
    EXPECT_EQ(marked(), "Ein [|Fehlr] und noch ein Fehlr.");
    spellCheck(*editor, known, mark);
    EXPECT_EQ(marked(), "Ein Fehlr und noch ein [|Fehlr].");
    // Nothing unknown is left behind the second Fehlr, so the selection stays on it and the
    // message about the end appears for the first time.
    spellCheck(*editor, known, mark);
    EXPECT_EQ(marked(), "Ein Fehlr und noch ein [|Fehlr].");
    EXPECT_EQ(messages, std::vector<std::string>{std::string(endOfText)});

    messages.clear();
    // An empty text reports the end too, even with the mark left over from the text before.
    load("");
    spellCheck(*editor, known, mark);
    EXPECT_EQ(messages, std::vector<std::string>{std::string(endOfText)});
}

TEST_F(SpellingFixture, ALongTextIsCheckedInPartsWithoutSplittingAWord) {
    // Megabytes of known words, long enough to be checked in parts. A known word lies across the
    // middle, where a text is cut into two or four parts: its tail alone is no word.
    know({"Haus", "Baum", "Baumhaus"});
    std::string half;
    while (half.size() < 3'000'000) half += "Haus Baum\r\n";
    const std::string across = half + "Baumhaus " + half;
    // A line has 11 bytes, so half grows to 3000008. With the 9 bytes in between, the middle of
    // the text is at 3000012, four letters into Baumhaus. The two asserts guard this position
    // against changes to the texts.
    ASSERT_GT(across.size() / 2, half.size());
    ASSERT_LT(across.size() / 2, half.size() + 8);
    load("|" + across);
    spellCheck(*editor, known, mark);
    EXPECT_FALSE(editor->hasMarked());
    EXPECT_EQ(messages, std::vector<std::string>{std::string(endOfText)});

    // Unknown words in the first part and the last: the first comes first, then the last.
    messages.clear();
    const std::string text = "Fehlwort " + half + half + "Spaetfehler\r\n";
    load("|" + text);
    const auto selected = [this] { return std::pair(editor->markStart, editor->markEnd); };
    spellCheck(*editor, known, mark);
    EXPECT_EQ(selected(), std::pair(TextPos{0}, TextPos{8}));
    // The last word starts 13 bytes before the end: 11 letters and the line break of two bytes.
    const auto last = static_cast<TextPos>(text.size() - 13);
    spellCheck(*editor, known, mark);
    EXPECT_EQ(selected(), std::pair(last, last + 11));
    // Both calls found a word, so neither may have reported the end.
    EXPECT_TRUE(messages.empty());
}

TEST_F(SpellingFixture, LearningATextStoresItsNewWordsOnce) {
    const auto learn = [this](bool skip) {
        // The callback gets the number of words learned so far and returns whether to go on.
        return learnWords(*editor, dictionary, skip, [](int32_t) { return true; });
    };
    load("Haus haus HAUS Maus, 42 Baum\r\nAB> Zitat hier\r\n");
    LearnedWords learned = learn(true);
    // The three spellings of Haus are one word in canonical form, 42 has no letters and the quoted
    // line is skipped, which leaves Haus, Maus and Baum.
    EXPECT_EQ(learned.count, 3);
    EXPECT_FALSE(learned.failed);
    for (const char* w : {"Haus", "Maus", "Baum"}) EXPECT_TRUE(dictionary.Contains(w)) << w;
    EXPECT_FALSE(dictionary.Contains("Zitat"));

    // Insert sets the flag even for a word it already has, so learning must not hand known words
    // to it if the flag is to stay clear.
    dictionary.modified = false;
    EXPECT_EQ(learn(true).count, 0);
    EXPECT_FALSE(dictionary.modified);

    // With quote lines taken in, only the initials before the ">" stay out.
    EXPECT_EQ(learn(false).count, 2);
    EXPECT_TRUE(dictionary.Contains("Zitat"));
    EXPECT_FALSE(dictionary.Contains("AB"));
}

TEST_F(SpellingFixture, LearningStopsWhenAskedAfterTheCurrentWord) {
    load("eins zwei drei");
    int32_t seen = -1;
    const LearnedWords learned = learnWords(*editor, dictionary, true, [&](int32_t count) {
        seen = count;
        return false;
    });
    // Returning false comes too late for the word just stored, so eins is kept and counted while
    // zwei is never reached.
    EXPECT_EQ(learned.count, 1);
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(dictionary.Contains("Eins"));
    EXPECT_FALSE(dictionary.Contains("Zwei"));
}

TEST_F(SpellingFixture, TheWordToLearnIsTheFirstRunOfLettersInTheSelection) {
    // The selection limits the word: of x[y]z just y is taken, although the letters go on at both
    // sides. With no selection, or one without letters, the result is empty. E1 is ß in CP437 and
    // counts as a letter.
    const struct {
        const char* text;
        const char* word;
    } cases[] = {
        {"[Hallo, Welt]", "Hallo"},
        {"[  42 Welt]", "Welt"},
        {"|Hallo", ""},
        {"[4711]", ""},
        {"x[y]z", "y"},
        {"[Stra\xE1"
         "e] x",
         "Stra\xE1"
         "e"},
    };
    for (const auto& c : cases) {
        load(c.text);
        EXPECT_EQ(firstSelectedWord(*editor), c.word) << c.text;
    }
}

// The words F4 stops at, one F4 after another from the start of the text.
std::vector<std::string> f4Stops(Editor& editor, const KnownWords& known) {
    std::vector<std::string> stops;
    SpellCheckMark mark;
    editor.setMarks(0, 0, true);
    while (spellCheck(editor, known, mark))
        stops.push_back(
            test::textOf(editor).substr(editor.markStart, editor.markEnd - editor.markStart));
    return stops;
}

// The words the checker of the marks finds unknown in the text from the line at from on, as the
// marks ask for them.
std::vector<std::string> markedWords(const Editor& editor, const KnownWords& known,
                                     TextPos from = 0) {
    const std::string bytes = test::textOf(editor).substr(static_cast<size_t>(from));
    MarkChecker checker;
    MarkRequest r;
    r.owner = checker.newOwner();
    r.bytes = bytes;
    r.walk.wideLetters = known.system() != nullptr;
    r.walk.comments = editor.commentLines().shiftedBy(from);
    checker.request(std::move(r), known);
    for (int i = 0; i < 2000; ++i) {
        for (const MarkAnswer& a : checker.take(1)) {
            std::vector<std::string> words;
            for (const WordMarks::Range& u : a.unknown)
                words.push_back(bytes.substr(u.start, u.end - u.start));
            return words;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return {"no answer"};
}

std::vector<std::string> wordsOf(std::string_view list) {
    std::vector<std::string> words;
    for (size_t p = 0; p < list.size();) {
        const size_t end = std::min(list.find(' ', p), list.size());
        words.emplace_back(list.substr(p, end - p));
        p = end + 1;
    }
    return words;
}

TEST_F(SpellingFixture, GermanAsWrittenWithTheSystemDictionaryAndWordsLearnedInTheirSpelling) {
    ASSERT_NE(german(), nullptr);
    know(
        {"Stra\xE1"
         "e",
         "gro\xE1", "Haus", "dass", "M\x84rchen",
         "Br\x81ggemannstra\xE1"
         "e",
         "Xaverl", "pelto"});
    const KnownWords both(dictionary, german());
    const struct {
        std::string text;     // CP437
        std::string unknown;  // the words F4 and the marks find, blank between
    } cases[] = {
        {"bzw. usw. ggf. Dr. Nr. Tel. vgl. z.B. d.h.", ""},
        {"bzw usw Dr", "bzw usw Dr"},
        {"Wir trefen uns.", "trefen"},
        {"Verbindungs- und Installationsprobleme", ""},
        {"Benutzer und -gruppen", ""},
        {"Verbindungs und gruppen", "Verbindungs gruppen"},
        {"Siehe https://www.example.org/pfad.html oder www.example.org/pfad.", ""},
        {"Mail an (hans.mueller@example.org), bitte.", ""},
        {"In /usr/share/hunspell, ~/.profile und bench/spelling.sh", ""},
        {"und/oder trefen/Fehlr", "trefen Fehlr"},
        // Learned words in their spelling; the other spellings are the system dictionary's.
        {"Strasse gross haus da\xE1 Maerchen", "Strasse gross haus da\xE1 Maerchen"},
        {"Stra\xE1"
         "e gro\xE1 Haus dass M\x84rchen",
         ""},
        {"Br\x81ggemannstra\xE1"
         "e BR\x9AGGEMANNSTRA\xE1"
         "E Pelto PELTO Xaverl",
         ""},
        {"Brueggemannstrasse br\x81ggemannstra\xE1"
         "e xaverl XaverL",
         "Brueggemannstrasse br\x81ggemannstra\xE1"
         "e xaverl XaverL"},
    };
    for (const auto& c : cases) {
        load(c.text);
        const std::vector<std::string> expected = wordsOf(c.unknown);
        EXPECT_EQ(f4Stops(*editor, both), expected) << c.text;
        EXPECT_EQ(markedWords(*editor, both), expected) << c.text;
    }
    // Without a system dictionary the learned one knows every spelling of a canonical form.
    load("Strasse gross haus da\xE1 Maerchen Brueggemannstrasse xaverl");
    EXPECT_EQ(f4Stops(*editor, known), std::vector<std::string>{});
}

TEST_F(SpellingFixture, LearningATextKeepsTheSpellingOfAWordKnownInAnother) {
    know({"Strasse"});
    load(
        "Stra\xE1"
        "e Strasse");
    const LearnedWords learned =
        learnWords(*editor, dictionary, true, [](int32_t) { return true; });
    EXPECT_EQ(learned.count, 0);
    EXPECT_TRUE(
        dictionary.ContainsSpelling("Stra\xE1"
                                    "e"));
    EXPECT_TRUE(dictionary.ContainsSpelling("Strasse"));
    EXPECT_FALSE(dictionary.ContainsSpelling("strasse"));
}

// An editor whose text has comment lines, as a git message has.
class CommentedEditor : public test::RecordingEditor {
  public:
    using RecordingEditor::RecordingEditor;
    CommentLines comments;
    CommentLines commentLines() const override { return comments; }
};

using CommentedText = SpellingFixtureOf<CommentedEditor>;

// The words git drops itself are neither checked nor learned: the comment lines and everything
// from the scissors line on.
TEST_F(CommentedText, CommentLinesAreNeitherCheckedNorLearned) {
    const std::string text =
        "Nachricht\r\n# Bitte eine Nachrcht eingebn\r\nTipfehler\r\n# -- >8 --\r\ndiff Fehlr\r\n";
    load(text);
    editor->comments = {"#", static_cast<TextPos>(text.find("# --"))};
    know({"Nachricht"});
    editor->moveCursor(0, false);
    EXPECT_TRUE(spellCheck(*editor, known, mark));
    const auto typo = static_cast<TextPos>(text.find("Tipfehler"));
    EXPECT_EQ(std::pair(editor->markStart, editor->markEnd), std::pair(typo, typo + 9));
    EXPECT_FALSE(spellCheck(*editor, known, mark)) << "the end is reached";

    // The marks ask for the visible lines, here from the typo's line on.
    const std::vector<std::string> marked = {"Tipfehler"};
    EXPECT_EQ(markedWords(*editor, known, 0), marked);
    EXPECT_EQ(markedWords(*editor, known, typo), marked);

    EXPECT_EQ(learnWords(*editor, dictionary, false, [](int32_t) { return true; }).count, 1);
    for (const char* w : {"Nachrcht", "eingebn", "diff", "Fehlr"})
        EXPECT_FALSE(dictionary.Contains(w)) << w;
}

}  // namespace
}  // namespace pelto
