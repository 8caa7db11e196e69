#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_io.hpp"

namespace pelto {

// Makes every critical error fail at once, without a message.
extern bool failCriticalErrors;

// The German critical-error handler, called by the file layer with a device error code
// (2 no medium, 11 read fault, 14 device access, 15 wrong drive) and the device's name (the
// directory it is mounted on). Returns criticalRetry or criticalFail.
int criticalError(int code, const std::string& device);
void installCriticalErrorHandler();

// The report of a stream error: "Error: " and the text of the status.
std::string streamErrorReport(int status);

// Installs the stream error handler. While the program starts (fatal), a damaged stream ends it:
// the terminal is given back, the report goes to standard output without a line end, and the
// exit code is the status without its sign. Afterwards texts may be open, so the error is shown
// in an error box and the program goes on. A stream that cannot be opened is left to its caller.
void installStreamErrorHandler();
void setStreamErrorsFatal(bool fatal);

}  // namespace pelto
