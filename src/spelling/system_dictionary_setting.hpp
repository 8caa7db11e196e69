#pragma once

#include <string>
#include <string_view>

namespace pelto {

// The name of the file in the settings directory that holds the system dictionary's name.
inline constexpr std::string_view systemDictionarySettingFile = "systemwb.txt";

// Whether a name may name a system dictionary: letters, digits, "_", "-", "." and "@", at most
// 40 of them, or "none".
bool isSystemDictionaryName(std::string_view name);

// The name kept in settingsDir; the default "de_DE" when there is none or it is no valid name.
std::string readSystemDictionarySetting(std::string_view settingsDir);
// Keeps the name there; false when the file could not be written.
bool writeSystemDictionarySetting(std::string_view settingsDir, std::string_view name);

}  // namespace pelto
