#pragma once

#include <optional>
#include <string>
#include <string_view>

// What the process was started with beside its arguments.
namespace pelto {

// The variable's value as the system has it; none when it is unset or empty.
std::optional<std::string> environmentVariable(std::string_view name);

// The iconv name of the user's locale's character set ("UTF-8", "ISO-8859-1"). The plain C
// locale counts as UTF-8: it names no character set a user chose, and ASCII would lose umlauts.
std::string localeCharset();

}  // namespace pelto
