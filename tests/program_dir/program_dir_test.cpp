// In an executable of its own, in a directory of its own: the help file it puts beside itself
// would make every test running meanwhile beside the common test executable take that
// directory for its settings.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/paths.hpp"
#include "support/scoped_env.hpp"

namespace pelto {
namespace {

// A build tree or an unpacked copy keeps its settings beside the program.
TEST(ProgramDir, IsTheExecutablesWhenItHoldsTheHelpFile) {
    char pattern[] = "/tmp/pelto_program_dir_XXXXXX";
    const std::string config = mkdtemp(pattern);
    const std::filesystem::path exeDir = std::filesystem::canonical("/proc/self/exe").parent_path();
    const std::filesystem::path help = exeDir / "pelto.hlp";
    ASSERT_FALSE(std::filesystem::exists(help));
    std::ofstream(help) << "x";
    test::ScopedEnv env{{"PELTO_HOME", ""}, {"XDG_CONFIG_HOME", config}};
    EXPECT_EQ(programDir(), exeDir.string() + "/");
    EXPECT_EQ(helpFilePath(), exeDir.string() + "/pelto.hlp");
    std::filesystem::remove(help);
    EXPECT_EQ(programDir(), config + "/pelto/");
    std::filesystem::remove_all(config);
}

}  // namespace
}  // namespace pelto
