/*
 * Installs the build into a scratch prefix with CMake and runs the program from there, first for
 * its version and then in a PtySession. The prefix and the user's home are separate directories,
 * so the checks can tell which of the two a file was written to. The settings directory is looked
 * for before and after the session.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "pty_session.hpp"
#include "run_program.hpp"
#include "xterm_keys.hpp"

namespace pelto::e2e {
namespace {

namespace fs = std::filesystem;

// The destructor also runs when a failed ASSERT leaves the test early, so no directory stays
// behind.
struct ScratchDir {
    fs::path path;
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "pelto-install-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~ScratchDir() { fs::remove_all(path); }
};

// An installed program cannot write beside itself: it reads its help file from
// PREFIX/share/pelto and keeps its settings in ~/.config/pelto, made when first written.
TEST(Install, TheInstalledProgramFindsItsHelpAndKeepsItsSettingsInTheUsersConfigDirectory) {
    ScratchDir prefix, home;
    ProgramResult install =
        runProgram(PELTO_CMAKE, {"--install", PELTO_BUILD_DIR, "--prefix", prefix.path.string()});
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
    const fs::path program = prefix.path / "bin/pelto";
    EXPECT_TRUE(fs::exists(prefix.path / "share/pelto/pelto.hlp"));
    EXPECT_TRUE(fs::exists(prefix.path / "share/man/man1/pelto.1"));
    EXPECT_EQ(runProgram(program.string(), {"--version"}).out, "Pelto Version 1.4\n");

    // Naming PELTO_HOME here keeps PtySession from adding its own scratch home, and the other two
    // entries displace the inherited ones.
    const std::vector<std::string> env = {
        "PELTO_HOME=", "XDG_CONFIG_HOME=", "HOME=" + home.path.string()};
    PtySession s(program.string(), {}, 80, 25, env);
    ASSERT_TRUE(s.waitForText("Datei")) << s.screenText();
    EXPECT_FALSE(fs::exists(home.path / ".config/pelto"));
    s.send(f1);
    EXPECT_TRUE(s.waitForText("Pelto ist ein Editor")) << s.screenText();
    s.send(esc);
    s.send(altX);
    EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
    EXPECT_TRUE(fs::exists(home.path / ".config/pelto/pelto.opt"));
    EXPECT_FALSE(fs::exists(prefix.path / "bin/pelto.opt"));
}

}  // namespace
}  // namespace pelto::e2e
