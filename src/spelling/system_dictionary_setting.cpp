/*
 * Keeps the system dictionary's name as a single line of text in the settings directory. Reading
 * falls back to the default name when the file cannot be used or its content is no valid name, so
 * callers need no error path. Writing reports failure but does not check the name; that is up to
 * the caller.
 */
#include "spelling/system_dictionary_setting.hpp"

#include <cctype>

#include "platform/file_io.hpp"
#include "platform/paths.hpp"
#include "spelling/system_dictionary.hpp"

namespace pelto {

namespace {

constexpr size_t maxNameLength = 40;

std::string settingPath(std::string_view settingsDir) {
    // Joined without a separator, so settingsDir must end with one.
    return std::string(settingsDir) + std::string(systemDictionarySettingFile);
}

}  // namespace

bool isSystemDictionaryName(std::string_view name) {
    if (name.empty() || name.size() > maxNameLength || name == "." || name == "..") return false;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        // "/" is not among these, so the name stays a plain file name when findAffixFile() puts it
        // between a folder and ".aff".
        if (!std::isalnum(u) && c != '_' && c != '-' && c != '.' && c != '@') return false;
    }
    return true;
}

std::string readSystemDictionarySetting(std::string_view settingsDir) {
    FileReader in;
    // A valid name with its line end is far shorter than 256 bytes; a larger file is not even
    // read.
    if (in.open(settingPath(settingsDir)) != FileStatus::ok || in.size() > 256)
        return std::string(defaultSystemDictionary);
    std::string text(static_cast<size_t>(in.size()), '\0');
    if (!in.read(text.data(), text.size())) return std::string(defaultSystemDictionary);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return isSystemDictionaryName(text) ? text : std::string(defaultSystemDictionary);
}

bool writeSystemDictionarySetting(std::string_view settingsDir, std::string_view name) {
    const std::string path = settingPath(settingsDir);
    createProgramDirFor(path);
    FileWriter out;
    if (out.open(path) != FileStatus::ok) return false;
    const std::string line = std::string(name) + "\n";
    // Success needs both steps: a write without the commit counts as failed.
    return out.write(line.data(), line.size()) && out.commit();
}

}  // namespace pelto
