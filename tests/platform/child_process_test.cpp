/*
 * Runs real shell commands and checks the status handed back, together with how often the terminal
 * was suspended, resumed and made to wait for a key.
 */
#include "platform/child_process.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/memory_terminal.hpp"

namespace pelto {
namespace {

TEST(ChildProcess, RunsThroughTheShellAroundASuspendedTerminal) {
    char pattern[] = "/tmp/pelto_child_XXXXXX";
    std::string dir = mkdtemp(pattern);
    MemoryTerminal t(10, 3);
    EXPECT_EQ(runCommand(t, "printf '%s' 'x \xc3\xa4' > " + dir + "/out; exit 3"), 3);
    EXPECT_EQ(t.suspendCount(), 1);
    EXPECT_EQ(t.resumeCount(), 1);
    std::ifstream in(dir + "/out");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "x \xc3\xa4");
    // $$ is the shell itself, so it dies by SIGTERM, and a death by signal comes back as 128 plus
    // the signal number, here 143.
    EXPECT_EQ(runCommand(t, "kill -TERM $$"), 128 + 15);
    EXPECT_EQ(runCommand(t, "/does/not/exist 2>/dev/null"), 127);
    EXPECT_EQ(runCommand(t, "true"), 0);
    // Every status but 0 keeps the child's last words on the screen until a key is pressed.
    EXPECT_EQ(t.keyWaitCount(), 3);
    std::filesystem::remove_all(dir);
}

TEST(ChildProcess, ShellComesFromTheEnvironment) {
    const char* old = getenv("SHELL");
    // A copy, because setenv may invalidate the pointer from getenv. Further down the pointer
    // serves only to tell an unset SHELL from a set one.
    std::string saved = old ? old : "";
    setenv("SHELL", "/bin/false", 1);
    MemoryTerminal t(10, 3);
    EXPECT_EQ(runShell(t), 1);
    setenv("SHELL", "/no/such/shell", 1);
    EXPECT_EQ(runShell(t), 127);
    EXPECT_EQ(t.resumeCount(), 2);
    EXPECT_EQ(t.keyWaitCount(), 2);
    if (old)
        setenv("SHELL", saved.c_str(), 1);
    else
        unsetenv("SHELL");
}

}  // namespace
}  // namespace pelto
