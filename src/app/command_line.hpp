#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/message_form.hpp"

namespace pelto {

class Editor;

// What the command line asks for: `pelto [+LINE] [--charset=SET] [--] [FILE...]`, `pelto --help`,
// `pelto --version`.
struct CommandLine {
    enum class Action { edit, help, version, usageError };
    Action action = Action::edit;
    std::vector<std::string> files;      // as given (UTF-8), each opened in its own window
    int32_t line = 0;                    // +LINE, for the first file; 0 when not given
    std::string message;                 // usageError: the line for standard error
    std::optional<MessageForm> charset;  // --charset=SET: the files' character set
};

CommandLine parseCommandLine(const std::vector<std::string_view>& args);

// The German usage text, for standard output.
std::string_view usageText();
constexpr std::string_view versionText = "Pelto Version 1.4\n";
// The exit code of a command line that cannot be obeyed.
constexpr int usageErrorExit = 2;

// Puts the cursor at the start of line (counted from 1), held to the lines the text has.
void moveToLine(Editor& editor, int32_t line);

}  // namespace pelto
