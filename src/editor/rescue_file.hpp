#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/crash_message_writer.hpp"
#include "platform/file_io.hpp"

// Rescue files: where a modified text goes when the program must end without asking (a lost
// terminal, SIGHUP, SIGTERM, a crash). A rescue file is never overwritten nor deleted by the
// program; the user decides what becomes of it.
namespace pelto {

// "NAME.save" beside the file (all paths CP437).
std::string rescueFileOf(std::string_view fileName);
// For an untitled text: "pelto.PID.save" in dir.
std::string untitledRescueFile(std::string_view dir);
// A rescue file is as private as what it rescues: the permission bits of the file, and 0600 for
// an untitled text or a file not written yet.
mode_t rescueFileMode(std::string_view fileName);

struct RescueFile {
    std::string path;
    std::string written;  // "16.12.2026 14:03", local time
};
// The rescue file beside the file when it was written after the file (or the file is gone).
std::optional<RescueFile> newerRescueFile(std::string_view fileName);

}  // namespace pelto
