#include "platform/paths.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "platform/cp437.hpp"

namespace pelto {
namespace {

// Runs each test in a fresh temporary directory and restores the working directory after.
class PathsTest : public testing::Test {
  protected:
    void SetUp() override {
        oldDir_ = std::filesystem::current_path();
        char pattern[] = "/tmp/pelto_paths_XXXXXX";
        dir_ = mkdtemp(pattern);
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        std::filesystem::current_path(oldDir_);
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path oldDir_;
    std::string dir_;
};

TEST_F(PathsTest, ExpandsAgainstTheCurrentDirectoryKeepingCase) {
    EXPECT_EQ(expandPath("Brief.TXT"), dir_ + "/Brief.TXT");
    EXPECT_EQ(expandPath("a/./b/../C.txt"), dir_ + "/a/C.txt");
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

TEST_F(PathsTest, ProgramDirFollowsPeltoHome) {
    const char* old = getenv("PELTO_HOME");
    std::string saved = old ? old : "";
    setenv("PELTO_HOME", dir_.c_str(), 1);
    EXPECT_EQ(programDir(), dir_ + "/");
    setenv("PELTO_HOME", (dir_ + "/missing").c_str(), 1);
    std::string exeDir = std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/";
    EXPECT_EQ(programDir(), exeDir);
    if (old)
        setenv("PELTO_HOME", saved.c_str(), 1);
    else
        unsetenv("PELTO_HOME");
}

TEST_F(PathsTest, CodePageNamesReachTheFileSystemAsUtf8) {
    EXPECT_EQ(systemPath("\x84rger.txt"), "\xc3\xa4rger.txt");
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

}  // namespace
}  // namespace pelto
