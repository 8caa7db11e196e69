#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>

#include "platform/foreign_lookup.hpp"
#include "platform/message_file.hpp"

// Writing a message in its file's form from a crash handler, where only async-signal-safe calls
// may run: no allocation, no locale, no iconv. It writes the same bytes as MessageWriter.
namespace pelto {

// Writes the CP437 text, given in two parts (the halves of a gap buffer), to fd in the form.
bool writeMessageAfterCrash(int fd, std::span<const uint8_t> first, std::span<const uint8_t> second,
                            const MessageForm& form, const ForeignLookup& foreign) noexcept;
// Creates a file that must not exist yet, with the permission bits given, and writes the text
// to it as writeMessageAfterCrash does.
bool writeNewFileAfterCrash(const char* systemPath, mode_t mode, std::span<const uint8_t> first,
                            std::span<const uint8_t> second, const MessageForm& form,
                            const ForeignLookup& foreign) noexcept;
// Writes the text to the standard error output.
void reportAfterCrash(const char* text) noexcept;

}  // namespace pelto
