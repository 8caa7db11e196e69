#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal.hpp"

namespace pelto {

// Runs a command line, in the bytes the shell is to get (UTF-8), through "/bin/sh -c" on the
// program's own terminal, which is handed to the child while it runs and taken back (fully redrawn)
// afterwards. Returns the exit status, 128 + the signal number when the child was killed, -1 when
// it could not be started. Unless the status is 0, "Weiter mit beliebiger Taste..." waits for a key
// before the terminal is taken back.
int runCommand(Terminal& terminal, std::string_view commandLine) noexcept;

// Starts the user's shell ($SHELL, else /bin/sh) interactively after the line
// "Type exit to return..."; returns like runCommand.
int runShell(Terminal& terminal) noexcept;

// Runs argv[0] (searched in PATH) with the arguments in directory, away from the terminal: no
// input, its errors discarded. Returns what it wrote to its standard output when it exited with
// status 0, nothing otherwise (not started, failed, killed).
std::optional<std::string> outputOf(const std::vector<std::string>& argv,
                                    const std::string& directory) noexcept;

}  // namespace pelto
