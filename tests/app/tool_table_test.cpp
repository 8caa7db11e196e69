/*
 * Checks the table of external tools: its fixed-size file format, the reading of damaged files,
 * and the shell command line built from an entry. The format tests write or assemble records and
 * compare the parsed entries with the expected ones. The command line tests first compare strings,
 * then run the result in a real shell to show that a file name arrives as one unchanged word.
 */
#include "app/tool_table.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/child_process.hpp"
#include "platform/memory_terminal.hpp"
#include "platform/paths.hpp"
#include "support/file_contents.hpp"
#include "support/temp_directory.hpp"

namespace pelto {
namespace {

// One record of "tool.dat": the length byte, the text, filler up to 81 bytes.
std::string record(std::string_view text, char filler = '\0') {
    // For "sort" this gives the byte 4, four letters and 76 fillers. The text must not exceed 80
    // characters, or the filler count below wraps around and the string constructor throws.
    std::string r(1, static_cast<char>(text.size()));
    r += text;
    return r + std::string(81 - r.size(), filler);
}

using test::readFile;

// What a slot holds when the file has no record for it. A record that is present but has length
// zero gives an empty name instead, as the over-long case below shows.
const ToolEntry unset{"[frei]", "", ""};

TEST(ToolTable, FileLayoutIsEighteenRecordsOf81Bytes) {
    test::TempDirectory dir;
    ToolTable table;
    table[0] = {"Sortieren", "sort", "-o $EDITOR $EDITOR"};
    table[5] = {"", "/usr/bin/true", ""};
    // Cut to 80 on writing, so the length byte and the text fill the 81 bytes exactly.
    table[2].path = std::string(100, 'p');  // a field holds 80 characters
    ASSERT_TRUE(writeToolTable(dir.dir() + "tool.dat", table));
    const std::string bytes = readFile(dir.dir() + "tool.dat");
    // Six tools of three records each: 18 * 81 = 1458. Record number is tool * 3 + field, so the
    // path of tool 2 is record 7 and tool 5 starts at record 15.
    ASSERT_EQ(bytes.size(), 1458u);
    EXPECT_EQ(bytes.substr(0, 243),
              record("Sortieren") + record("sort") + record("-o $EDITOR $EDITOR"));
    EXPECT_EQ(bytes.substr(81 * 7, 81), record(std::string(80, 'p')));
    EXPECT_EQ(bytes.substr(81 * 15), record("") + record("/usr/bin/true") + record(""));

    ToolTable back;
    readToolTable(dir.dir() + "tool.dat", back);
    EXPECT_EQ(back[0], table[0]);
    EXPECT_EQ(back[1], unset);
    EXPECT_EQ(back[2].path, std::string(80, 'p'));
    EXPECT_EQ(back[5], table[5]);
}

TEST(ToolTable, DamagedFilesAreReadAsFarAsTheyGo) {
    // The filler "x" must not turn up in any field: the length byte alone decides where a text
    // ends.
    const std::string tool0 = record("Eins", 'x') + record("/bin/eins", 'x') + record("$EDITOR");
    struct Case {
        const char* what;
        std::string bytes;
        ToolEntry tool0, tool1;
    };
    // A length above 80 is cut to 80: C8 is 200, and the letter "a" taken as a length is 97. A
    // record that is not complete is dropped, such as the 20 bytes left over after the first 81 of
    // the "L" case. Bytes after the 18th record are ignored.
    const Case cases[] = {
        {"empty", "", unset, unset},
        {"one tool and a half",
         tool0 + record("Zwei") + record("/bin/zwei"),
         {"Eins", "/bin/eins", "$EDITOR"},
         {"Zwei", "/bin/zwei", ""}},
        {"a record cut short",
         tool0 + record("Zwei").substr(0, 40),
         {"Eins", "/bin/eins", "$EDITOR"},
         unset},
        {"length byte past the field",
         std::string(1, '\xC8') + std::string(100, 'L'),
         {std::string(80, 'L'), "", ""},
         unset},
        {"no length bytes at all",
         std::string(81 * 2, 'a'),
         {std::string(80, 'a'), std::string(80, 'a'), ""},
         unset},
        {"over-long",
         tool0 + std::string(81 * 3 * 5, '\0') + std::string(5000, '\x7F'),
         {"Eins", "/bin/eins", "$EDITOR"},
         {"", "", ""}},
    };
    for (const Case& c : cases) {
        // A fresh table for each case, so that slots the bytes do not reach show their defaults.
        ToolTable table;
        parseToolTable(c.bytes, table);
        EXPECT_EQ(table[0], c.tool0) << c.what;
        EXPECT_EQ(table[1], c.tool1) << c.what;
    }
    ToolTable table;
    readToolTable("/no/such/dir/tool.dat", table);
    EXPECT_EQ(table, ToolTable{});
}

TEST(ToolTable, CommandLineKeepsWhatWasTypedAndQuotesTheFileName) {
    struct Case {
        ToolEntry tool;
        std::string fileName;
        std::string expected;
    };
    // The placeholder is found in any mix of cases, and in the "cp" case the later "$EDITOR.bak"
    // stays as typed. Only the file name is quoted; path and arguments pass through as shell text.
    // A quote inside the name closes the quoted part, adds an escaped quote and opens it again. An
    // empty name still gives a word, ''.
    const Case cases[] = {
        {{"", "fmt", "-w 60 $EDITOR"}, "/tmp/mail.txt", "fmt -w 60 '/tmp/mail.txt'"},
        {{"", "Fmt", "$editor -W"}, "/tmp/A.txt", "Fmt '/tmp/A.txt' -W"},
        {{"", "cp", "$EdItOr $EDITOR.bak"}, "/m", "cp '/m' $EDITOR.bak"},
        {{"", "ls", "-l"}, "/m", "ls -l"},
        {{"", "wc", "$EDITOR"}, "", "wc ''"},
        {{"", "cat", "$EDITOR"}, "/tmp/it's a \"$(x)\";y", "cat '/tmp/it'\\''s a \"$(x)\";y'"},
        {{"", "\"/opt/my tool\" ; echo $(date)", "'a b'"},
         "/m",
         "\"/opt/my tool\" ; echo $(date) 'a b'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toolCommandLine(c.tool, c.fileName), c.expected) << c.tool.arguments;
}

TEST(ToolTable, ATextNamedWithCharactersCp437LacksIsHandedOverByItsRealName) {
    // The question marks alone could not lead back to the real name, so this call has to come
    // before the command line is built from its result. The tool's own CP437 text is converted to
    // UTF-8 as well.
    const std::string name = pathFromSystem("/tmp/\u65E5\u672C \u20AC.txt");
    ASSERT_EQ(name, "/tmp/?? ?.txt");
    EXPECT_EQ(toolCommandLine({"", "wc \x84", "-l $EDITOR \x94"}, name),
              "wc \u00E4 -l '/tmp/\u65E5\u672C \u20AC.txt' \u00F6");
}

TEST(ToolTable, TheShellTakesAnyFileNameAsOneWordAndRunsNothingInIt) {
    test::TempDirectory dir;
    MemoryTerminal terminal(10, 3);
    for (std::string name : {"a b.txt", "it's.txt", "x\"y.txt", "$(touch ran).txt", "`touch ran`",
                             "a;touch ran", "$HOME"}) {
        // The format has no line end, so the output must equal the name byte for byte. Were "a
        // b.txt" split in two, printf would repeat the format and write "ab.txt".
        const ToolEntry tool{"", "printf '%s' >printed", "$EDITOR"};
        EXPECT_EQ(runCommand(terminal, toolCommandLine(tool, name)), 0) << name;
        EXPECT_EQ(readFile(dir.dir() + "printed"), name);
    }
    // One check after the loop covers all the names: any "touch ran" that had been executed would
    // have left this file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.dir() + "ran"));
}

}  // namespace
}  // namespace pelto
