#pragma once

#include <optional>
#include <string>
#include <string_view>

// What the process was started with beside its arguments.
namespace pelto {

// The variable's value as the system has it; none when it is unset or empty.
std::optional<std::string> environmentVariable(std::string_view name);

}  // namespace pelto
