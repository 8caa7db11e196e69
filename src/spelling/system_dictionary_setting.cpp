/*
 * Checks the user's choice of system dictionaries and keeps it in a small file in the settings
 * directory. systemDictionaryChoice brings a list into one form for both the dialog and the
 * reader, so a file edited by hand passes the same rules as typed input. Reading falls back on the
 * default for any trouble, while writing reports failure to its caller.
 */
#include "spelling/system_dictionary_setting.hpp"

#include <cctype>
#include <vector>

#include "platform/file_io.hpp"
#include "platform/paths.hpp"
#include "spelling/system_dictionary.hpp"

namespace pelto {

namespace {

constexpr size_t maxNameLength = 40;

std::string settingPath(std::string_view settingsDir) {
    return std::string(settingsDir) + std::string(systemDictionarySettingFile);
}

// A name becomes part of a file path, so separators are refused along with "." and "..". The
// length is counted in bytes.
bool isDictionaryName(std::string_view name) {
    if (name.empty() || name.size() > maxNameLength || name == "." || name == "..") return false;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '_' && c != '-' && c != '.' && c != '@') return false;
    }
    return true;
}

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

}  // namespace

std::optional<std::string> systemDictionaryChoice(std::string_view text) {
    const std::vector<std::string> names = systemDictionaryNames(text);
    // "none" stands only by itself and in any case: "NONE" gives "none", while "de_DE,none" is
    // refused below.
    if (names.size() == 1 && lowerCase(names.front()) == noSystemDictionary)
        return std::string(noSystemDictionary);
    if (names.empty()) return std::nullopt;
    std::string choice;
    for (const std::string& name : names) {
        // One bad name refuses the whole list instead of being left out.
        if (!isDictionaryName(name) || lowerCase(name) == noSystemDictionary) return std::nullopt;
        if (!choice.empty()) choice += ',';
        choice += name;
    }
    return choice;
}

std::string readSystemDictionarySetting(std::string_view settingsDir) {
    FileReader in;
    // A file longer than 256 bytes is not taken for a setting and is not read.
    if (in.open(settingPath(settingsDir)) != FileStatus::ok || in.size() > 256)
        return std::string(defaultSystemDictionary);
    std::string text(static_cast<size_t>(in.size()), '\0');
    if (!in.read(text.data(), text.size())) return std::string(defaultSystemDictionary);
    // The line end written with the setting needs no special care, as the names are trimmed when
    // the list is split.
    return systemDictionaryChoice(text).value_or(std::string(defaultSystemDictionary));
}

bool writeSystemDictionarySetting(std::string_view settingsDir, std::string_view name) {
    const std::string path = settingPath(settingsDir);
    // The directory must exist before the file can be opened in it.
    createProgramDirFor(path);
    FileWriter out;
    if (out.open(path) != FileStatus::ok) return false;
    const std::string line = std::string(name) + "\n";
    // The commit is reached only after a complete write, and both must succeed.
    return out.write(line.data(), line.size()) && out.commit();
}

}  // namespace pelto
