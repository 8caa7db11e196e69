/*
 * Changes environment variables on construction and puts the previous state back on destruction,
 * so a test leaves the environment as it found it.
 */
#pragma once

#include <stdlib.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelto::test {

// Sets environment variables for the test's duration (an empty value unsets one).
class ScopedEnv {
  public:
    ScopedEnv(std::initializer_list<std::pair<const char*, std::string>> values) {
        for (const auto& [name, value] : values) {
            const char* old = getenv(name);
            // Copied before the change, since setenv may invalidate the pointer from getenv. An
            // empty optional means the variable was unset, which differs from set but empty.
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            if (value.empty())
                unsetenv(name);
            else
                setenv(name, value.c_str(), 1);
        }
    }
    ~ScopedEnv() {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
    }

  private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

}  // namespace pelto::test
