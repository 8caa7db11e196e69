#pragma once

#include <optional>
#include <string>

// Files named by their path as the file system has it (bytes, not the program's CP437 form), for
// files the program finds on the system's own search paths and never shows by name. Safe on any
// thread.
namespace pelto {

enum class FileKind {
    missing,  // nothing of that name, or it cannot be reached
    regular,
    other,  // a directory, a pipe, a device, a socket
};

// What the path names, a link followed; nothing is opened, so a pipe never holds the caller.
FileKind fileKindOf(const std::string& systemPath);

// Up to `limit` bytes from the start of a regular file; none for anything else or on an error.
std::optional<std::string> readFileStart(const std::string& systemPath, size_t limit);

// Standard input read to its end; none on an error.
std::optional<std::string> readStandardInput();

}  // namespace pelto
