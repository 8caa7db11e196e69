/*
 * Starts the built program with command-line arguments and checks how it answers. Where it should
 * answer and leave, runProgram collects the exit code, output and error text separately, so a
 * message on the wrong stream fails the test. Where it should open a file, a PtySession gives it a
 * terminal and drives it until it exits.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "../support/temp_directory.hpp"
#include "pty_session.hpp"
#include "run_program.hpp"
#include "xterm_keys.hpp"

namespace pelto::e2e {
namespace {

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutputWithoutATerminal) {
    ProgramResult version = runProgram(PELTO_BINARY, {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "Pelto Version 1.4\n");
    EXPECT_EQ(version.err, "");

    ProgramResult help = runProgram(PELTO_BINARY, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.starts_with("Aufruf: pelto")) << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos);
    EXPECT_EQ(help.err, "");
}

TEST(CommandLine, AnUnknownOptionIsOneLineOnStandardErrorAndExitCodeTwo) {
    ProgramResult result = runProgram(PELTO_BINARY, {"-x", "brief.txt"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "pelto: unbekannte Option „-x“ („pelto --help“ zeigt den Aufruf)\n");
}

// A news reader puts the cursor behind the quoted article; "--" lets a file start with "-".
TEST(CommandLine, PlusLineOpensTheFileWithTheCursorOnThatLine) {
    test::TempDirectory dir;
    std::ofstream(dir.dir() + "-artikel", std::ios::binary) << "> eins\r\n> zwei\r\n\r\ndrei\r\n";
    PtySession s(PELTO_BINARY, {"+3", "--", "-artikel"});
    ASSERT_TRUE(s.waitForText("> zwei")) << s.screenText();
    // The frame is on row 1, the text from row 2, column 1.
    EXPECT_EQ(s.cursor(), (Point{1, 4})) << s.screenText();
    s.send(altX);
    EXPECT_EQ(s.waitForExit(), 0);
}

}  // namespace
}  // namespace pelto::e2e
