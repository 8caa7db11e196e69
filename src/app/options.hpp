#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "editor/options.hpp"

namespace pelto {

constexpr uint16_t optionsTypeId = 1000;

void setDefaultOptions(Options& o);
void registerOptionsType();

// Reads "pelto.opt" from dir into the record, or sets the defaults when there is none. A damaged
// file is a stream error, reported through the stream error handler.
void loadOptions(std::string_view dir);
// Reads "history.dat" from dir into the history block when there is one. A stored block too
// long for the history block leaves it empty.
void loadHistory(std::string_view dir);

// How saveOptions tells the user what went wrong: the text and the message box flags.
using OptionsReport = std::function<void(std::string_view message, uint16_t flags)>;
// Writes "pelto.opt", then "history.dat". Returns false when either could not be written.
bool saveOptions(std::string_view dir, const OptionsReport& report);

}  // namespace pelto
