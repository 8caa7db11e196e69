#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../support/file_contents.hpp"

namespace pelto::e2e {

using test::readFile;

// A directory of the test's own that is also the current one, so the program started in it
// shows short file names as a mail program's temporary directory would.
struct MailDirectory : ::testing::Test {
    std::filesystem::path dir;
    std::filesystem::path previous = std::filesystem::current_path();

    MailDirectory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pelto-mail-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        std::filesystem::current_path(dir);
    }
    ~MailDirectory() override {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(dir);
    }
    void write(const std::string& bytes) {
        std::ofstream(dir / "message.txt", std::ios::binary) << bytes;
    }
};

}  // namespace pelto::e2e
