/*
 * Looks up one environment variable, copying the name first because getenv needs a terminating
 * null, which a string_view does not promise.
 */
#include "platform/environment.hpp"

#include <cstdlib>

namespace pelto {

std::optional<std::string> environmentVariable(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

}  // namespace pelto
