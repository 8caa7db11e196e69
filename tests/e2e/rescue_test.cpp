#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../support/temp_directory.hpp"
#include "pty_session.hpp"

namespace pelto::e2e {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A terminal that goes away, or a request to end, must not lose the edit: it is written beside
// the file, whose own bytes stay as they were.
TEST(RescueFile, ASignalWritesTheModifiedTextBesideItsFileAndLeavesTheFileAlone) {
    for (int sig : {SIGHUP, SIGTERM}) {
        SCOPED_TRACE(sig);
        test::TempDirectory dir;
        const std::string original = "Erste Zeile\r\nZweite Zeile\r\n";
        std::ofstream(dir.dir() + "brief.txt", std::ios::binary) << original;
        PtySession s(PELTO_BINARY, {"brief.txt"});
        ASSERT_TRUE(s.waitForText("Erste Zeile")) << s.screenText();
        s.send("Neu: ");
        ASSERT_TRUE(s.waitForText("Neu: Erste Zeile")) << s.screenText();
        s.signal(sig);
        EXPECT_EQ(s.waitForExit(), 128 + sig);
        EXPECT_TRUE(s.terminalRestored());
        EXPECT_NE(s.screenText().find("gesichert in " + dir.dir() + "brief.txt.save"),
                  std::string::npos)
            << s.screenText();
        EXPECT_EQ(readFile(dir.dir() + "brief.txt.save"), "Neu: Erste Zeile\r\nZweite Zeile\r\n");
        EXPECT_EQ(readFile(dir.dir() + "brief.txt"), original);
    }
}

TEST(RescueFile, AnUnmodifiedTextLeavesNoRescueFile) {
    test::TempDirectory dir;
    std::ofstream(dir.dir() + "brief.txt", std::ios::binary) << "Hallo\r\n";
    PtySession s(PELTO_BINARY, {"brief.txt"});
    ASSERT_TRUE(s.waitForText("Hallo")) << s.screenText();
    s.signal(SIGHUP);
    EXPECT_EQ(s.waitForExit(), 128 + SIGHUP);
    EXPECT_FALSE(fs::exists(dir.dir() + "brief.txt.save"));
}

}  // namespace
}  // namespace pelto::e2e
