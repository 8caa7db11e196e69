#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/help_file.hpp"

namespace pelto {

struct SourceTopic {
    std::vector<uint16_t> contexts;
    HelpTopic topic;
};

struct ParsedHelpSource {
    std::vector<SourceTopic> topics;
    std::vector<std::string> errors;  // "file:line: message", in the order of the lines
};

// Turns a UTF-8 help source into topics of CP437 text; the source format is described in main.cpp.
// fileName only labels the error messages.
ParsedHelpSource parseHelpSource(std::string_view source, std::string_view fileName);

}  // namespace pelto
