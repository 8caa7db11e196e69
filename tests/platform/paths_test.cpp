/*
 * Checks how paths are expanded, split, shortened and carried between the program's CP437 strings
 * and the file system's UTF-8 names, and how the settings directory is chosen and made. Each test
 * stands in its own directory under /tmp, so a relative name and one built from dir_ mean the same
 * place. Tests of the settings directory put their environment variables in place through
 * ScopedEnv.
 */
#include "platform/paths.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/cp437.hpp"
#include "support/scoped_env.hpp"

namespace pelto {
namespace {

// Runs each test in a fresh temporary directory and restores the working directory after.
class PathsTest : public testing::Test {
  protected:
    void SetUp() override {
        oldDir_ = std::filesystem::current_path();
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/pelto_paths_XXXXXX";
        dir_ = mkdtemp(pattern);
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        // Leave the directory before removing it; otherwise the next SetUp would ask for the path
        // of a working directory that is gone.
        std::filesystem::current_path(oldDir_);
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path oldDir_;
    std::string dir_;
};

TEST_F(PathsTest, ExpandsAgainstTheCurrentDirectoryKeepingCase) {
    EXPECT_EQ(expandPath("Brief.TXT"), dir_ + "/Brief.TXT");
    EXPECT_EQ(expandPath("a/./b/../C.txt"), dir_ + "/a/C.txt");
    // A ".." too many stays at the root: two levels down and three up is "/", then "z".
    EXPECT_EQ(expandPath("/x//y/../../../z"), "/z");
    EXPECT_EQ(expandPath("/"), "/");
    EXPECT_EQ(expandPath("/usr/lib/"), "/usr/lib/");
    EXPECT_EQ(expandPath(".."), splitPath(dir_).dir.substr(0, splitPath(dir_).dir.size() - 1));
}

TEST_F(PathsTest, SplitsIntoDirectoryNameAndExtension) {
    struct Case {
        const char* path;
        const char* dir;
        const char* name;
        const char* ext;
    };
    // The extension starts at the last dot of the name; a dot in a directory or at the very start
    // of the name does not count.
    const Case cases[] = {
        {"/home/u/msg.txt", "/home/u/", "msg", ".txt"},
        {"NONAME.WOB", "", "NONAME", ".WOB"},
        {"dir.d/file", "dir.d/", "file", ""},
        {"a/archive.tar.gz", "a/", "archive.tar", ".gz"},
        {"/home/u/.profile", "/home/u/", ".profile", ""},
        {"/", "/", "", ""},
    };
    for (const auto& c : cases) {
        PathParts p = splitPath(c.path);
        EXPECT_EQ(p.dir, c.dir) << c.path;
        EXPECT_EQ(p.name, c.name) << c.path;
        EXPECT_EQ(p.ext, c.ext) << c.path;
    }
}

TEST_F(PathsTest, ShortFileNameDropsOnlyTheCurrentDirectory) {
    EXPECT_EQ(shortFileName(dir_ + "/brief.txt"), "brief.txt");
    EXPECT_EQ(shortFileName("/etc/passwd"), "/etc/passwd");
    EXPECT_EQ(shortFileName("NONAME.WOB"), "NONAME.WOB");
    EXPECT_EQ(shortFileName(dir_ + "/sub/brief.txt"), dir_ + "/sub/brief.txt");
}

TEST_F(PathsTest, ProgramDirIsPeltoHomeElseTheUsersConfigDirectory) {
    struct Case {
        std::string peltoHome, xdg, home, expected;
    };
    // The rows go down the order of choice: an existing PELTO_HOME, then an absolute
    // XDG_CONFIG_HOME, then HOME. "pelto/" is added to the last two, not to PELTO_HOME.
    const Case cases[] = {
        {dir_, "/x/conf", "/h", dir_ + "/"},
        {dir_ + "/missing", "/x/conf", "/h", "/x/conf/pelto/"},
        {"", "/x/conf/", "/h", "/x/conf/pelto/"},
        {"", "", "/h", "/h/.config/pelto/"},
        {"", "relativ", "/h", "/h/.config/pelto/"},  // a relative setting is ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        test::ScopedEnv env{{"PELTO_HOME", c.peltoHome}, {"XDG_CONFIG_HOME", c.xdg}, {"HOME", c.home}};
        EXPECT_EQ(programDir(), c.expected);
    }
}

TEST_F(PathsTest, TheConfigDirectoryIsMadeWhenFirstWrittenForTheUserAlone) {
    test::ScopedEnv env{{"PELTO_HOME", ""}, {"XDG_CONFIG_HOME", dir_ + "/conf"}};
    const std::string made = dir_ + "/conf/pelto/";
    // True means that this call made the directory, so a file elsewhere gives false and makes
    // nothing.
    EXPECT_FALSE(createProgramDirFor(dir_ + "/elsewhere/pelto.opt"));
    EXPECT_FALSE(std::filesystem::exists(made));
    EXPECT_TRUE(createProgramDirFor(made + "pelto.opt"));
    EXPECT_EQ(std::filesystem::status(made).permissions(), std::filesystem::perms::owner_all);
    EXPECT_FALSE(createProgramDirFor(made + "pelto.opt"));  // there already
}

TEST_F(PathsTest, CodePageNamesReachTheFileSystemAsUtf8) {
    EXPECT_EQ(systemPath("\x84rger.txt"), "\xc3\xa4rger.txt");
    // The literal is split because "b" is a hex digit and would be read as part of the escape.
    std::filesystem::create_directory(
        "\xc3\x9c"
        "bung");  // "Übung" made by another program
    EXPECT_EQ(currentDirectory(), cp437::fileNameFromUtf8(dir_));
    std::filesystem::current_path(
        "\xc3\x9c"
        "bung");
    EXPECT_EQ(currentDirectory(), dir_ +
                                      "/\x9a"
                                      "bung");
}

// A rescue file or a free name made from a file's name keeps that name's characters on disk, also
// when two names are shown alike.
TEST_F(PathsTest, NamesMadeFromANameKeepItsCharactersOnDisk) {
    const std::string japan = pathFromSystem("/tmp/日本.txt");
    const std::string china = pathFromSystem("/tmp/中国.txt");
    // The strings must differ although CP437 has none of these characters, or systemPath could not
    // tell which name is meant.
    EXPECT_NE(japan, china);
    EXPECT_EQ(systemPath(pathWithSuffix(japan, ".save")), "/tmp/日本.txt.save");
    EXPECT_EQ(systemPath(pathWithSuffix(china, ".save")), "/tmp/中国.txt.save");
    EXPECT_EQ(systemPath(pathWithSuffix(pathWithSuffix(china, ".save"), ".1")),
              "/tmp/中国.txt.save.1");
    EXPECT_EQ(pathWithSuffix("/tmp/\x84rger.txt", ".save"), "/tmp/\x84rger.txt.save");
}

}  // namespace
}  // namespace pelto
