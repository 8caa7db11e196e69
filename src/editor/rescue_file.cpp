/*
 * Derives rescue file names and permissions, and compares write times to decide whether a rescue
 * file is worth reporting.
 */
#include "editor/rescue_file.hpp"

#include <cstdio>
#include <ctime>

#include "platform/paths.hpp"
#include "platform/system_info.hpp"

namespace pelto {

std::string rescueFileOf(std::string_view fileName) {
    return pathWithSuffix(fileName, ".save");
}

std::string untitledRescueFile(std::string_view dir) {
    // dir must bring its own trailing separator, since none is added.
    return std::string(dir) + "pelto." + std::to_string(processId()) + ".save";
}

mode_t rescueFileMode(std::string_view fileName) {
    constexpr mode_t privateMode = 0600;
    return fileName.empty() ? privateMode : permissionsOf(fileName, privateMode);
}

std::optional<RescueFile> newerRescueFile(std::string_view fileName) {
    RescueFile rescue{rescueFileOf(fileName), {}};
    const std::optional<std::time_t> saved = lastWritten(rescue.path);
    if (!saved) return std::nullopt;
    const std::optional<std::time_t> file = lastWritten(fileName);
    // Equal times do not count as newer: saved 100 against file 100 gives nothing, 101 gives the
    // rescue file. Without a time for the file, the rescue file is reported.
    if (file && *saved <= *file) return std::nullopt;
    const LocalTime local = localTimeOf(*saved);
    char text[64];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d", local.day, local.month, local.year,
                  local.hour, local.minute);
    rescue.written = text;
    return rescue;
}

}  // namespace pelto
