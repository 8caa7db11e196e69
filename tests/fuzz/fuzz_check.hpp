#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "support/file_contents.hpp"

// What a fuzz target needs besides the code under test: a failed check aborts, so libFuzzer
// keeps the input that broke it.
namespace pelto::fuzz {

inline void check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

inline std::string_view bytesOf(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A directory of the process's own, with a trailing "/", for readers that take a file.
inline const std::string& scratchDir() {
    static const std::string dir = [] {
        // Memory-backed where there is such a file system: a target writes files every run.
        std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        pattern += "/pelto-fuzz-XXXXXX";
        check(mkdtemp(pattern.data()) != nullptr, "a scratch directory");
        return pattern + "/";
    }();
    return dir;
}

inline void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    check(static_cast<bool>(out), "writing a scratch file");
}

using test::readFile;

}  // namespace pelto::fuzz
