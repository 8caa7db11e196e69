#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/paths.hpp"
#include "spelling/system_dictionary.hpp"
#include "support/temp_directory.hpp"

namespace pelto {
namespace {

// The settings directory is a path as the program shows it ("??/"): the dictionary beside the
// settings is looked for under the directory's real name.
TEST(DictionaryFolder, ASettingsDirectoryCp437CannotShowHoldsTheDictionary) {
    test::TempDirectory tmp;
    const std::string real = tmp.dir() + "\u65E5\u672C/";
    std::filesystem::create_directory(real);
    std::ofstream(real + "gut.aff") << "SET UTF-8\n";
    std::ofstream(real + "gut.dic") << "1\nGarten\n";
    const std::string settings = pathFromSystem(real);
    ASSERT_EQ(settings, tmp.dir() + "?\?/");
    std::string trouble;
    const auto found = SystemDictionary::open("gut", systemDictionaryFolders(settings), trouble);
    ASSERT_NE(found, nullptr) << trouble;
    EXPECT_TRUE(found->accepts("Garten"));
}

}  // namespace
}  // namespace pelto
