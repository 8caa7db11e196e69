/*
 * Follows help text through its stages. Topics are written to memory with HelpFileWriter and read
 * back by context through HelpFile, then HelpTopic::layout breaks them into lines and places their
 * cross references, and last the help compiler runs as a separate process on source files. A
 * writer needs its topics added before finish(), and only then are its bytes a readable file. A
 * context or file that cannot be served yields the no-help text instead of a null topic.
 */
#include "framework/help_file.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "framework/object_stream.hpp"

namespace pelto {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// A paragraph is its text and whether it wraps; a reference is offset, length and context. Offsets
// run through the paragraph texts with nothing counted between them: after "Pelto" (5) and "Siehe
// " (6), "Suchen" is at 11.
HelpTopic makeTopic(std::vector<HelpParagraph> paragraphs, std::vector<HelpCrossRef> refs = {}) {
    HelpTopic t;
    t.paragraphs = std::move(paragraphs);
    t.crossRefs = std::move(refs);
    return t;
}

Lines textOf(const HelpTopic& topic) {
    Lines lines;
    for (const HelpParagraph& p : topic.paragraphs) lines.push_back(p.text);
    return lines;
}

TEST(HelpFile, TopicsAreFoundByEachOfTheirContexts) {
    HelpTopic overview = makeTopic({{"Pelto", false}, {"Siehe Suchen.", true}}, {{11, 6, 30}});
    HelpTopic search = makeTopic({{"Suchen mit Strg+Q F.", true}});
    MemoryOStream out;
    HelpFileWriter writer(out);
    writer.addTopic(overview, {0});
    writer.addTopic(search, {30, 31});
    writer.finish();
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out.bytes().substr(0, 10), "pelto help");

    HelpFile file(std::make_unique<MemoryIStream>(out.bytes()));
    ASSERT_TRUE(file.isValid());
    auto topic = file.getTopic(0);
    EXPECT_EQ(textOf(*topic), textOf(overview));
    EXPECT_FALSE(topic->paragraphs[0].wrap);
    ASSERT_EQ(topic->crossRefs.size(), 1u);
    EXPECT_EQ(topic->crossRefs[0].offset, 11u);
    EXPECT_EQ(topic->crossRefs[0].length, 6);
    EXPECT_EQ(topic->crossRefs[0].context, 30);
    EXPECT_EQ(textOf(*file.getTopic(31)), textOf(search));
    EXPECT_EQ(textOf(*file.getTopic(30)), textOf(search));
    EXPECT_EQ(textOf(*file.getTopic(99)), Lines{std::string(noHelpText)});
}

TEST(HelpFile, DamagedFileIsInvalidWithoutAStreamErrorReport) {
    MemoryOStream out;
    HelpFileWriter writer(out);
    writer.addTopic(makeTopic({{"Text", true}}), {0});
    writer.finish();
    const std::string good = out.bytes();

    int reports = 0;
    // The handler is shared by the whole process and this one refers to a local counter, so the
    // previous one has to be put back before the test ends.
    StreamErrorHandler previous = setStreamErrorHandler([&](Stream&) { ++reports; });
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"other signature", "pelto halp" + good.substr(10)},
        {"cut before the index", good.substr(0, good.size() - 4)},
        {"index behind the end", good.substr(0, 12) + "\xFF\xFF\x00\x00" + good.substr(16)},
    };
    for (const auto& [what, bytes] : cases) {
        HelpFile file(std::make_unique<MemoryIStream>(bytes));
        EXPECT_FALSE(file.isValid()) << what;
        EXPECT_EQ(textOf(*file.getTopic(0)), Lines{std::string(noHelpText)}) << what;
    }
    EXPECT_FALSE(HelpFile("/nonexistent/pelto.hlp").isValid());
    setStreamErrorHandler(previous);
    EXPECT_EQ(reports, 1);  // only the missing file, which the handler is told about as it opens
}

TEST(HelpTopicLayout, WrapsParagraphsAndKeepsTheOthers) {
    struct Case {
        const char* what;
        HelpTopic topic;
        int width;
        Lines lines;
    };
    // "eins zwei" is exactly 9 wide and still fits. At width 6 all three spaces after "eins" go,
    // so the next line does not start with a blank. The 16 letters of "Donaudampfschiff" are cut
    // into 6, 6 and 4. Text that is not wrapped breaks only at its own line feeds, even beyond the
    // width.
    const Case cases[] = {
        {"wrapped at the last space that fits",
         makeTopic({{"eins zwei drei vier", true}}),
         9,
         {"eins zwei", "drei vier"}},
        {"spaces at the break vanish", makeTopic({{"eins   zwei", true}}), 6, {"eins", "zwei"}},
        {"a word wider than the width is cut",
         makeTopic({{"Donaudampfschiff", true}}),
         6,
         {"Donaud", "ampfsc", "hiff"}},
        {"kept lines are not wrapped",
         makeTopic({{" F1  Hilfe\n\n F2  Speichern", false}}),
         5,
         {" F1  Hilfe", "", " F2  Speichern"}},
        {"paragraphs follow each other",
         makeTopic({{"Titel", false}, {"", false}, {"a b", true}}),
         20,
         {"Titel", "", "a b"}},
        {"an empty topic still has a line", makeTopic({}), 10, {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.topic.layout(c.width).lines, c.lines) << c.what;
}

TEST(HelpTopicLayout, CrossReferencesLandWhereTheirTextIsShown) {
    // Topic text: "Kopf" "Siehe auch Suchen und Ersetzen hier." with references on
    // "Suchen und Ersetzen" and "hier".
    HelpTopic topic = makeTopic({{"Kopf", false}, {"Siehe auch Suchen und Ersetzen hier.", true}},
                                {{15, 19, 30}, {35, 4, 40}});
    struct Case {
        int width;
        Lines lines;
        std::vector<std::pair<int, int>> places;  // line, column
    };
    // At width 25, "Siehe auch Suchen und" (21) would fit, but that would split the reference, so
    // all of it moves down. "Suchen und Ersetzen hier." then fills exactly 25 columns, with "hier"
    // at 19 + 1 = 20. Lines count from 0.
    const Case cases[] = {
        {40, {"Kopf", "Siehe auch Suchen und Ersetzen hier."}, {{1, 11}, {1, 31}}},
        // the reference is not broken at its inner spaces
        {25, {"Kopf", "Siehe auch", "Suchen und Ersetzen hier."}, {{2, 0}, {2, 20}}},
    };
    for (const Case& c : cases) {
        HelpLayout layout = topic.layout(c.width);
        EXPECT_EQ(layout.lines, c.lines) << c.width;
        // The loop below indexes both references, so a wrong count has to end the test first.
        ASSERT_EQ(layout.crossRefs.size(), 2u);
        for (size_t k = 0; k < 2; ++k) {
            EXPECT_EQ(layout.crossRefs[k].line, c.places[k].first) << c.width << " ref " << k;
            EXPECT_EQ(layout.crossRefs[k].column, c.places[k].second) << c.width << " ref " << k;
            EXPECT_EQ(layout.crossRefs[k].length, topic.crossRefs[k].length);
        }
    }
    // Wider than the width: cut, and its shown length ends with the line.
    HelpLayout narrow = topic.layout(8);
    EXPECT_EQ(narrow.lines[3], "Suchen u");
    EXPECT_EQ(narrow.crossRefs[0].line, 3);
    EXPECT_EQ(narrow.crossRefs[0].length, 8);

    // A damaged file's reference into a line break or past the text stays at the line's end.
    HelpTopic damaged = makeTopic({{"ab\ncd", false}}, {{2, 3, 30}, {9, 1, 40}});
    // Offset 2 is the line feed itself, so that reference sits after "ab" with length 0, although
    // its 3 characters would reach into "cd". Offset 9 lies past the 5 characters of text and ends
    // up after "cd". Hence reference k is expected on line k.
    HelpLayout placed = damaged.layout(78);
    ASSERT_EQ(placed.lines, (Lines{"ab", "cd"}));
    ASSERT_EQ(placed.crossRefs.size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(placed.crossRefs[k].line, static_cast<int>(k)) << k;
        EXPECT_EQ(placed.crossRefs[k].column, 2) << k;
        EXPECT_EQ(placed.crossRefs[k].length, 0) << k;
    }
}

// ---- the help compiler, run as the build made it

struct RunResult {
    int exitCode;
    std::string output;
};

// Runs the help compiler through the shell. The quotes keep paths with spaces whole, and 2>&1
// brings error messages into the same pipe, which popen would otherwise not capture.
RunResult compile(const std::string& source, const std::string& target) {
    std::string command =
        std::string("'") + PELTO_HELPC + "' '" + source + "' '" + target + "' 2>&1";
    RunResult result{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) result.output.append(buffer, n);
    int status = pclose(pipe);
    // An exit status is never negative, so -1 marks a run that did not start or did not end
    // normally.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class HelpCompilerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time from deleting each other's
        // files.
        dir = fs::path(::testing::TempDir()) / ("pelto_helpc_" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(HelpCompilerTest, CompilesTopicsParagraphsAndReferences) {
    const std::string target = (dir / "pelto.hlp").string();
    RunResult run = compile(PELTO_TEST_DATA_DIR "/help/sample.help", target);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "");

    HelpFile file(target);
    ASSERT_TRUE(file.isValid());
    auto overview = file.getTopic(0);
    // The text is in code page 437, one byte per character, so widths count characters.
    // "Willkommen. Siehe" (17) has room for "Dateien" within 30, but not for the whole
    // 14-character reference, which therefore starts the next line.
    EXPECT_EQ(overview->layout(30).lines, (Lines{"\x9A"
                                                 "bersicht",
                                                 "", "Willkommen. Siehe",
                                                 "Dateien \x94"
                                                 "ffnen und Suchen.",
                                                 "", " Taste   Wirkung", " F1     Hilfe"}));
    HelpLayout layout = overview->layout(30);
    ASSERT_EQ(overview->crossRefs.size(), 2u);
    EXPECT_EQ(overview->crossRefs[0].context, 20);
    EXPECT_EQ(overview->crossRefs[1].context, 30);
    EXPECT_EQ(layout.crossRefs[0].line, 3);  // "Dateien öffnen" is not broken
    EXPECT_EQ(layout.crossRefs[0].column, 0);
    // The first reference takes 14 columns and " und " another 5, which puts "Suchen" at 19.
    EXPECT_EQ(layout.crossRefs[1].column, 19);
    EXPECT_EQ(layout.crossRefs[1].length, 6);

    EXPECT_EQ(file.getTopic(21)->layout(60).lines, (Lines{"Dateien", "",
                                                          "Eine Datei \x94"
                                                          "ffnet man mit F3. Zur\x81"
                                                          "ck zur \x9A"
                                                          "bersicht."}));
    EXPECT_EQ(file.getTopic(30)->layout(60).lines, Lines{"Suchen mit Strg+Q F."});
}

TEST_F(HelpCompilerTest, ReportsErrorsWithFileAndLineAndWritesNothing) {
    struct Case {
        std::string source;
        std::string message;
    };
    const Case cases[] = {
        {".topic 0\nSiehe {dort:7}.\n", ":2: unknown reference target 7"},
        {".topic 0\nA\n.topic 5,0\n", ":3: duplicate context 0 (first at line 1)"},
        {"Text\n.topic 0\n", ":1: text before the first .topic"},
        {".topic 0\n.topic x\n", ":2: bad context number \"x\""},
        {".topic 0\nSiehe {dort.\n", ":2: cross reference must read {Text:number}"},
        {".topic 0\nPreis 5 \xE2\x82\xAC\n", ":2: character U+20AC is not in code page 437"},
        {".topic 1\nA\n", ": no topic for context 0, the overview"},
        {"\xEF\xBB\xBF.topic 0\n\xCE\xB1\t{b:0}\n.topic 0\n",
         ":3: duplicate context 0 (first at line 1)"},
    };
    for (const Case& c : cases) {
        const fs::path source = dir / "bad.help";
        const fs::path target = dir / "bad.hlp";
        // The stream is a temporary that closes at the end of this statement, so the source is
        // completely on disk before the compiler starts. Binary mode keeps the bytes as given.
        std::ofstream(source, std::ios::binary) << c.source;
        RunResult run = compile(source.string(), target.string());
        EXPECT_EQ(run.exitCode, 1) << c.message;
        // The whole text is compared, so a second message would fail the test as well.
        EXPECT_EQ(run.output, source.string() + c.message + "\n");
        EXPECT_FALSE(fs::exists(target)) << c.message;
    }
}

}  // namespace
}  // namespace pelto
