/*
 * Checks how the program's arguments become an action, a list of files, a start line and a
 * character set, and how a start line becomes a cursor position. The parser tests run from tables
 * and need no editor. The last test loads a small text into the editor fixture, moves the cursor
 * and compares the text with its cursor mark.
 */
#include "app/command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor_fixture.hpp"

namespace pelto {
namespace {

using Action = CommandLine::Action;

TEST(CommandLine, OptionsLineNumbersAndTheFile) {
    struct Case {
        std::vector<std::string_view> args;
        Action action;
        std::vector<std::string> files;
        // 0 means that no line was given; "+0" therefore yields 1, the first line.
        int32_t line;
    };
    // A number too large for the type is held to 0x7FFFFFFF. "--" ends the options, so "-x" or
    // "+5" behind it is a file name, and so is "+abc", which is no number. Help, version and usage
    // errors leave the file list empty.
    const Case cases[] = {
        {{}, Action::edit, {}, 0},
        {{"brief.txt"}, Action::edit, {"brief.txt"}, 0},
        {{"+12", "brief.txt"}, Action::edit, {"brief.txt"}, 12},
        {{"brief.txt", "+3"}, Action::edit, {"brief.txt"}, 3},
        {{"+0", "brief.txt"}, Action::edit, {"brief.txt"}, 1},
        {{"+99999999999", "a"}, Action::edit, {"a"}, 0x7FFFFFFF},
        {{"--", "-x"}, Action::edit, {"-x"}, 0},
        {{"--", "+5"}, Action::edit, {"+5"}, 0},
        {{"-"}, Action::edit, {"-"}, 0},
        {{"+abc"}, Action::edit, {"+abc"}, 0},
        {{"--help"}, Action::help, {}, 0},
        {{"brief.txt", "--version"}, Action::version, {}, 0},
        {{"--", "--help"}, Action::edit, {"--help"}, 0},
        {{"-x"}, Action::usageError, {}, 0},
        {{"--hilfe", "brief.txt"}, Action::usageError, {}, 0},
        {{"a.txt", "+3", "b.txt"}, Action::edit, {"a.txt", "b.txt"}, 3},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (auto arg : c.args) shown += std::string(arg) + " ";
        SCOPED_TRACE(shown);
        CommandLine result = parseCommandLine(c.args);
        EXPECT_EQ(result.action, c.action);
        EXPECT_EQ(result.files, c.files);
        EXPECT_EQ(result.line, c.line);
    }
}

TEST(CommandLine, AnUnknownOptionIsOneGermanLineNamingIt) {
    CommandLine result = parseCommandLine({"-x"});
    EXPECT_EQ(result.message, "pelto: unbekannte Option „-x“ („pelto --help“ zeigt den Aufruf)\n");
}

TEST(CommandLine, TheCharsetOptionNamesTheFilesCharacterSet) {
    const struct {
        std::string_view arg;
        // MessageForm{} is a real choice, CP437, and differs from an empty optional, which names
        // no set.
        std::optional<MessageForm> charset;
    } cases[] = {
        {"--charset=UTF-8", MessageForm{.utf8 = true}},
        {"--charset=cp437", MessageForm{}},
        {"--charset=ISO-8859-1", MessageForm{.eightBit = EightBitSet::latin1}},
        {"--charset=latin9", MessageForm{.eightBit = EightBitSet::latin9}},
        {"--charset=windows-1252", MessageForm{.eightBit = EightBitSet::windows1252}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arg);
        const CommandLine result = parseCommandLine({c.arg, "brief.txt"});
        EXPECT_EQ(result.action, Action::edit);
        EXPECT_EQ(result.charset, c.charset);
        EXPECT_EQ(result.files, std::vector<std::string>{"brief.txt"});
    }
    // An unknown set is a usage error whose message quotes only the value, not the whole option.
    const CommandLine unknown = parseCommandLine({"--charset=koi8", "brief.txt"});
    EXPECT_EQ(unknown.action, Action::usageError);
    EXPECT_EQ(unknown.message,
              "pelto: unbekannter Zeichensatz „koi8“ („pelto --help“ zeigt den Aufruf)\n");
    EXPECT_NE(usageText().find("--charset=ZEICHENSATZ"), std::string_view::npos);
}

using MoveToLine = test::EditorFixture;

TEST_F(MoveToLine, TheCursorGoesToTheStartOfTheLineHeldToTheText) {
    struct Case {
        std::string_view text;
        int32_t line;
        std::string_view expected;
    };
    const Case cases[] = {
        {"ei|ns\r\nzwei\r\ndrei", 2, "eins\r\n|zwei\r\ndrei"},
        {"eins\r\nzwei\r\ndr|ei", 1, "|eins\r\nzwei\r\ndrei"},
        {"eins\r\nzwei\r\ndrei|", 3, "eins\r\nzwei\r\n|drei"},
        {"|eins\r\nzwei\r\ndrei", 50, "eins\r\nzwei\r\n|drei"},  // held to the last line
        {"|eins\r\nzwei\r\n", 50, "eins\r\nzwei\r\n|"},          // the empty line after the end
        {"|", 7, "|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        load(c.text);
        moveToLine(*editor, c.line);
        EXPECT_EQ(marked(), c.expected);
    }
}

}  // namespace
}  // namespace pelto
