/*
 * Converts paths between the file system's bytes and the CP437 form the program shows, and works
 * out where the configuration and help files are. pathFromSystem records names that would not
 * survive the round trip in a table kept for the life of the process; the other conversions
 * consult it. Such a name must therefore have passed through pathFromSystem before systemPath can
 * give back its original bytes. Paths stay in their shown form here and go through systemPath just
 * before a system call.
 */
#include "platform/paths.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include "platform/cp437.hpp"
#include "platform/file_io.hpp"
#include "platform/pasted_text.hpp"
#include "platform/typed_text.hpp"
#include "platform/utf8.hpp"

namespace pelto {

std::string currentDirectory() {
    std::vector<char> buffer(4096);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        // Only ERANGE means that the buffer was too small. It doubles from 4096 bytes, and the
        // last try is made with 2 MiB.
        if (errno != ERANGE || buffer.size() > (1u << 20)) return {};
        buffer.resize(buffer.size() * 2);
    }
    return pathFromSystem(buffer.data());
}

std::string expandPath(std::string_view path) {
    std::string full =
        path.starts_with('/') ? std::string(path) : currentDirectory() + "/" + std::string(path);
    // The parts are views into full, which must stay unchanged until out is built.
    std::vector<std::string_view> parts;
    std::string_view rest = full;
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // At the root there is nothing to remove, so "/../a" becomes "/a". This works on the
            // text alone; symbolic links are not looked up.
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out;
    for (auto part : parts) out.append("/").append(part);
    if (out.empty() || (full.ends_with('/') && !parts.empty())) out += '/';
    return out;
}

PathParts splitPath(std::string_view path) {
    PathParts parts;
    size_t slash = path.rfind('/');
    size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    parts.dir = path.substr(0, nameStart);
    std::string_view file = path.substr(nameStart);
    size_t dot = file.rfind('.');
    // A leading dot marks a hidden file, not an extension.
    if (dot == std::string_view::npos || dot == 0) dot = file.size();
    parts.name = file.substr(0, dot);
    parts.ext = file.substr(dot);
    return parts;
}

std::string shortFileName(std::string_view path) {
    PathParts parts = splitPath(path);
    // The dummy name yields the current directory with its trailing "/", the form splitPath gives.
    // A relative "sub/a.txt" has the directory part "sub/" and so comes back whole.
    if (parts.dir == splitPath(expandPath("x.x")).dir) return parts.name + parts.ext;
    return std::string(path);
}

namespace {
std::string withTrailingSlash(std::string path) {
    if (!path.ends_with('/')) path += '/';
    return path;
}

// The executable's directory with a trailing "/"; the current one when it cannot be found.
std::string executableDir() {
    std::vector<char> buffer(4096);
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink cuts a long target without an error, so a completely filled buffer counts as a
    // failure too.
    if (n <= 0 || static_cast<size_t>(n) >= buffer.size())
        return withTrailingSlash(currentDirectory());
    std::string exe = pathFromSystem(std::string_view(buffer.data(), static_cast<size_t>(n)));
    return splitPath(exe).dir;
}

bool isSet(const char* value) {
    return value != nullptr && *value != '\0';
}

std::string configDir() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // Relative paths in the variable are to be ignored.
    if (isSet(xdg) && *xdg == '/') return withTrailingSlash(pathFromSystem(xdg)) + "pelto/";
    const char* home = std::getenv("HOME");
    std::string base = isSet(home) ? pathFromSystem(home) : currentDirectory();
    return withTrailingSlash(base) + ".config/pelto/";
}

bool makeDirectories(const std::string& systemDir) {
    std::error_code ec;
    // For a directory that already exists create_directories returns false without an error, so
    // true means that it was made here.
    if (!std::filesystem::create_directories(systemDir, ec) || ec) return false;
    chmod(systemDir.c_str(), 0700);
    return true;
}

}  // namespace

std::string programDir() {
    const char* home = std::getenv("PELTO_HOME");
    if (isSet(home)) {
        std::string dir = pathFromSystem(home);
        if (isDirectory(dir)) return withTrailingSlash(std::move(dir));
    }
    std::string exeDir = executableDir();
    if (access(systemPath(exeDir + "pelto.hlp").c_str(), F_OK) == 0 &&
        access(systemPath(exeDir).c_str(), W_OK) == 0)
        return exeDir;
    return configDir();
}

bool createProgramDirFor(std::string_view path) {
    std::string dir = programDir();
    // The directory parts are compared as text: path must be absolute and name something directly
    // in the directory, not in one below it.
    if (splitPath(path).dir != dir || isDirectory(dir)) return false;
    return makeDirectories(systemPath(dir));
}

std::string helpFilePath() {
    std::string own = programDir() + "pelto.hlp";
    if (access(systemPath(own).c_str(), R_OK) == 0) return own;
    // expandPath folds the "..": from "/usr/bin/" this gives "/usr/share/pelto/pelto.hlp".
    return expandPath(executableDir() + "../share/pelto/pelto.hlp");
}

namespace {

// The original bytes of name components that CP437 cannot show, by the form they are shown in.
// The first name seen keeps a shown form, so a file once opened is never swapped for another.
std::map<std::string, std::string, std::less<>>& hiddenNames() {
    static std::map<std::string, std::string, std::less<>> names;
    return names;
}

// Calls convert on each component between the slashes and joins the results with "/".
template <class Convert>
std::string mapComponents(std::string_view path, Convert convert) {
    std::string out;
    for (size_t start = 0;;) {
        const size_t slash = path.find('/', start);
        // Empty components are converted as well, which keeps leading, doubled and trailing
        // slashes: "/a/" is taken as "", "a" and "".
        out += convert(path.substr(start, slash == std::string_view::npos ? slash : slash - start));
        if (slash == std::string_view::npos) return out;
        out += '/';
        start = slash + 1;
    }
}

// The n-th form of a shown name, numbered before its extension ("??.txt", "??~2.txt"...).
std::string numberedName(std::string_view shown, int n) {
    if (n == 1) return std::string(shown);
    const size_t dot = shown.rfind('.');
    const size_t at = dot == std::string_view::npos || dot == 0 ? shown.size() : dot;
    return std::string(shown.substr(0, at)) + "~" + std::to_string(n) +
           std::string(shown.substr(at));
}

}  // namespace

std::string pathFromSystem(std::string_view systemBytes) {
    return mapComponents(systemBytes, [](std::string_view part) {
        const std::string shown = cp437::fileNameFromUtf8(part);
        // A name that comes back byte for byte needs no entry in the table.
        if (cp437::fileNameToUtf8(shown) == part) return shown;
        // Two names shown alike ("日本", "中国" both as "??") must not lead to one file.
        for (int n = 1;; ++n) {
            std::string numbered = numberedName(shown, n);
            // try_emplace leaves a form that is already taken with its first owner. The same bytes
            // thus get the same form on every call, while other bytes go on to the next number.
            const auto [it, added] = hiddenNames().try_emplace(numbered, part);
            if (added || it->second == part) return numbered;
        }
    });
}

std::string pathWithSuffix(std::string_view path, std::string_view suffix) {
    if (hiddenNames().empty()) return std::string(path) + std::string(suffix);
    return pathFromSystem(systemPath(path) + cp437::fileNameToUtf8(suffix));
}

bool isShownName(std::string_view name) {
    return hiddenNames().find(name) != hiddenNames().end();
}

std::string pathFromTyped(std::string_view text, std::span<const ForeignChar> foreign) {
    if (foreign.empty()) return std::string(text);
    return pathFromSystem(utf8OfTyped(text, foreign));
}

PastedText pathAsTyped(std::string_view path) {
    if (hiddenNames().empty()) return {std::string(path), {}};
    const std::string bytes = systemPath(path);
    if (utf8::valid(bytes)) {
        PastedText typed = pastedTextOf(bytes, nullptr);
        // pastedTextOf drops control characters and rewrites line breaks, so a name holding them
        // would not lead back to the same file. Only a form that converts back to exactly this
        // path is handed out.
        if (pathFromTyped(typed.text, typed.foreign) == path) return typed;
    }
    return {std::string(path), {}};
}

std::string systemPath(std::string_view path) {
    if (hiddenNames().empty()) return cp437::fileNameToUtf8(path);
    return mapComponents(path, [](std::string_view part) {
        // The table is asked first, since converting a recorded form directly would lose the
        // characters behind its "?".
        const auto hidden = hiddenNames().find(part);
        return hidden != hiddenNames().end() ? hidden->second : cp437::fileNameToUtf8(part);
    });
}

}  // namespace pelto
