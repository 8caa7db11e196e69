#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelto {

// The name of the file in the settings directory that holds the system dictionary's name.
inline constexpr std::string_view systemDictionarySettingFile = "systemwb.txt";

// A choice of system dictionaries in its one form, whether typed in the dialog, kept in the
// settings or given on the command line: "none" in any letter case is "none"; else names of
// letters, digits, "_", "-", "." and "@", at most 40 each, with commas between ("de_DE, en_US"
// is "de_DE,en_US"). None when the text is no such choice.
std::optional<std::string> systemDictionaryChoice(std::string_view text);

// The choice kept in settingsDir; the default "de_DE" when there is none or it is no valid one.
std::string readSystemDictionarySetting(std::string_view settingsDir);
// Keeps the choice there; false when the file could not be written.
bool writeSystemDictionarySetting(std::string_view settingsDir, std::string_view name);

}  // namespace pelto
