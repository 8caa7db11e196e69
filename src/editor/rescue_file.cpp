#include "editor/rescue_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "platform/file_io.hpp"
#include "platform/paths.hpp"

namespace pelto {

std::string rescueFileOf(std::string_view fileName) {
    return pathWithSuffix(fileName, ".save");
}

std::string untitledRescueFile(std::string_view dir) {
    return std::string(dir) + "pelto." + std::to_string(getpid()) + ".save";
}

mode_t rescueFileMode(std::string_view fileName) {
    constexpr mode_t privateMode = 0600;
    return fileName.empty() ? privateMode : permissionsOf(fileName, privateMode);
}

std::optional<RescueFile> newerRescueFile(std::string_view fileName) {
    RescueFile rescue{rescueFileOf(fileName), {}};
    struct stat saved, file;
    if (stat(systemPath(rescue.path).c_str(), &saved) != 0 || !S_ISREG(saved.st_mode))
        return std::nullopt;
    if (stat(systemPath(fileName).c_str(), &file) == 0 && saved.st_mtime <= file.st_mtime)
        return std::nullopt;
    struct tm local;
    localtime_r(&saved.st_mtime, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d", local.tm_mday, local.tm_mon + 1,
                  local.tm_year + 1900, local.tm_hour, local.tm_min);
    rescue.written = text;
    return rescue;
}

bool writeNewFileAfterCrash(const char* systemPath, mode_t mode, std::span<const uint8_t> first,
                            std::span<const uint8_t> second, const MessageForm& form,
                            const ForeignLookup& foreign) noexcept {
    int fd = open(systemPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) return false;
    fchmod(fd, mode);  // what the mask took away at creation
    const bool written = writeMessageAfterCrash(fd, first, second, form, foreign);
    return close(fd) == 0 && written;
}

}  // namespace pelto
