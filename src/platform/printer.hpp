#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace pelto {

// What a printer port writes to: PELTO_LPT1 or PELTO_LPT2 when set (a file or device path, or
// "|command" for a spooler such as lp), else /dev/lp0 or /dev/lp1. port: 0 or 1.
struct PrinterTarget {
    std::string name;  // CP437, as shown in messages
    bool namedByUser;  // from the environment: a missing file there is created
};
PrinterTarget printerTarget(int port);

// One print job on a printer target: a device or file opened for appending, or a command that
// reads the job on its standard input (its own output is discarded, so it cannot spoil the
// screen).
class PrinterOutput {
  public:
    PrinterOutput() = default;
    ~PrinterOutput();
    PrinterOutput(const PrinterOutput&) = delete;
    PrinterOutput& operator=(const PrinterOutput&) = delete;

    // False when the device, file or command cannot be had.
    bool open(const PrinterTarget& target);
    // Writes all n bytes; false on any failure (a full disk, a command that went away).
    bool write(const void* data, size_t n);
    // Ends the job; false when it failed: the last bytes were lost or the command did not exit
    // with status 0.
    bool close();

  private:
    int fd_ = -1;
    pid_t child_ = -1;
};

}  // namespace pelto
