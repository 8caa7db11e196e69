#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace pelto::test {

// A fresh directory that is also the current one (and PELTO_HOME) while the object lives.
class TempDirectory {
  public:
    TempDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pelto-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
        setenv("PELTO_HOME", path_.c_str(), 1);
    }
    ~TempDirectory() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(path_);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    // The directory with a trailing "/".
    std::string dir() const { return path_.string() + "/"; }
    void file(const std::string& name) const { std::ofstream(path_ / name) << "x"; }
    void subdir(const std::string& name) const {
        std::filesystem::create_directories(path_ / name);
    }

  private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

}  // namespace pelto::test
