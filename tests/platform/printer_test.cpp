/*
 * Sends small jobs through PrinterOutput to files, devices and shell commands and checks what
 * arrives or fails. printerTarget turns a port number into a target, taken from the environment or
 * else the device, and printJob runs a target through open, write and close. A name starting with
 * "|" is a command that reads the job from its input.
 */
#include "platform/printer.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/file_contents.hpp"
#include "support/temp_directory.hpp"

namespace pelto {
namespace {

using test::readFile;

// close stands first in the result so that it also runs after a failed write; the job counts as
// printed when both succeed.
bool printJob(const PrinterTarget& target, const std::string& bytes) {
    PrinterOutput out;
    if (!out.open(target)) return false;
    const bool written = out.write(bytes.data(), bytes.size());
    return out.close() && written;
}

struct Printer : ::testing::Test {
    test::TempDirectory dir;
    // Runs after each test, so a port named in one does not leak into the next.
    ~Printer() override {
        unsetenv("PELTO_LPT1");
        unsetenv("PELTO_LPT2");
    }
};

TEST_F(Printer, PortsMapToTheDevicesOrToWhatTheEnvironmentNames) {
    unsetenv("PELTO_LPT1");
    unsetenv("PELTO_LPT2");
    EXPECT_EQ(printerTarget(0).name, "/dev/lp0");
    EXPECT_EQ(printerTarget(1).name, "/dev/lp1");
    EXPECT_FALSE(printerTarget(0).namedByUser);
    // Ports count from 0, so PELTO_LPT2 names port 1. An empty value, as set next for the other
    // port, counts as not set.
    setenv("PELTO_LPT2", "|lp -d x", 1);
    setenv("PELTO_LPT1", "", 1);
    EXPECT_EQ(printerTarget(1).name, "|lp -d x");
    EXPECT_TRUE(printerTarget(1).namedByUser);
    EXPECT_EQ(printerTarget(0).name, "/dev/lp0");
}

TEST_F(Printer, FilesAreAppendedToAndCreatedOnlyWhenTheUserNamedThem) {
    const std::string file = dir.dir() + "out.prn";
    EXPECT_FALSE(printJob({file, false}, "a"));
    EXPECT_FALSE(std::filesystem::exists(file)) << "a missing device never becomes a file";
    EXPECT_TRUE(printJob({file, true}, "a"));
    // The file exists by now, so it opens without being named by the user, and "b" goes behind the
    // "a".
    EXPECT_TRUE(printJob({file, false}, "b"));
    EXPECT_EQ(readFile(file), "ab");
}

TEST_F(Printer, UnusableTargetsFail) {
    const struct {
        std::string target;
    } cases[] = {
        {dir.dir()},                        // a directory, also for root
        {dir.dir() + "missing/out.prn"},    // no such directory
        {"/dev/full"},                      // every write fails
        {"|exit 3"},                        // a command that fails at once
        {"|head -c 1 >/dev/null; exit 0"},  // one that stops reading
    };
    // One mebibyte is more than a pipe holds by default, so the job cannot vanish into the buffer
    // of a command that has stopped reading.
    const std::string job(1 << 20, 'x');
    for (const auto& c : cases) EXPECT_FALSE(printJob({c.target, true}, job)) << c.target;
}

TEST_F(Printer, CommandReadsTheJobAndItsOutputIsDiscarded) {
    const std::string file = dir.dir() + "spool";
    EXPECT_TRUE(printJob({"|echo request id is 1; cat > '" + file + "'", true}, "Brief\r\n"));
    // Read straight after close, so close must have waited for the command to finish writing.
    EXPECT_EQ(readFile(file), "Brief\r\n");
}

}  // namespace
}  // namespace pelto
