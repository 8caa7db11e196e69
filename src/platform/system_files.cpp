/*
 * Tells what a path names and reads bytes from a regular file or standard input. Both readers run
 * one loop that appends to a string of their own; when it fails, the bytes read so far are dropped
 * and the caller gets none.
 */
#include "platform/system_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace pelto {

namespace {

// Reads until the end, or until `limit` bytes are there.
bool readUpTo(int fd, size_t limit, std::string& bytes) {
    char block[65536];
    while (bytes.size() < limit) {
        const ssize_t got = ::read(fd, block, std::min(sizeof block, limit - bytes.size()));
        // A signal came before any data; nothing was consumed, so the read is simply repeated.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        bytes.append(block, static_cast<size_t>(got));
    }
    return true;
}

}  // namespace

FileKind fileKindOf(const std::string& systemPath) {
    struct stat st {};
    if (stat(systemPath.c_str(), &st) != 0) return FileKind::missing;
    return S_ISREG(st.st_mode) ? FileKind::regular : FileKind::other;
}

std::optional<std::string> readFileStart(const std::string& systemPath, size_t limit) {
    // Without O_NONBLOCK, opening a pipe waits for a writer; a regular file ignores the flag.
    const int fd = ::open(systemPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::string bytes;
    // The type is checked on the open descriptor, so the file judged is the file read even if the
    // path changes meanwhile.
    const bool read = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && readUpTo(fd, limit, bytes);
    close(fd);
    if (!read) return std::nullopt;
    return bytes;
}

std::optional<std::string> readStandardInput() {
    std::string bytes;
    if (!readUpTo(STDIN_FILENO, std::string().max_size(), bytes)) return std::nullopt;
    return bytes;
}

}  // namespace pelto
