#pragma once

#include <string>
#include <vector>

namespace pelto::e2e {

struct ProgramResult {
    int exitCode = -1;  // 128 + the signal number when killed by one
    std::string out;    // standard output
    std::string err;    // standard error
};

// Runs a program without a terminal (standard input is /dev/null) and waits for it.
// extraEnv: "NAME=value" entries added to the test's own environment.
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& extraEnv = {});

}  // namespace pelto::e2e
