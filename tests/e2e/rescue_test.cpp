#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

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

// A terminal that goes away, a request to end, or a crash must not lose the edit: it is written
// beside the file in the file's own form, and the file's own bytes stay as they were.
TEST(RescueFile, ASignalWritesTheModifiedTextBesideItsFileAndLeavesTheFileAlone) {
    // No core files in the test directory.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    const struct {
        const char* form;
        std::string original;
        const char* keys;
        const char* shown;
        std::string rescued;
    } texts[] = {
        {"CP437 with CR LF", "Erste Zeile\r\nZweite Zeile\r\n", "Neu: ", "Neu: Erste Zeile",
         "Neu: Erste Zeile\r\nZweite Zeile\r\n"},
        // Characters that code page 437 lacks on both sides of the cursor.
        {"UTF-8 with LF", "Grüße €\nZweite „Zeile“\n", "\x1b[BNeu: ", "Neu: Zweite",
         "Grüße €\nNeu: Zweite „Zeile“\n"},
    };
    for (int sig : {SIGHUP, SIGTERM, SIGSEGV, SIGABRT}) {
        for (const auto& t : texts) {
            SCOPED_TRACE(std::to_string(sig) + " " + t.form);
            test::TempDirectory dir;
            std::ofstream(dir.dir() + "brief.txt", std::ios::binary) << t.original;
            PtySession s(PELTO_BINARY, {"brief.txt"});
            ASSERT_TRUE(s.waitForText("Zeile")) << s.screenText();
            s.send(t.keys);
            ASSERT_TRUE(s.waitForText(t.shown)) << s.screenText();
            s.signal(sig);
            EXPECT_EQ(s.waitForExit(), 128 + sig);
            EXPECT_TRUE(s.terminalRestored());
            EXPECT_NE(s.screenText().find("gesichert in " + dir.dir() + "brief.txt.save"),
                      std::string::npos)
                << s.screenText();
            EXPECT_EQ(readFile(dir.dir() + "brief.txt.save"), t.rescued);
            EXPECT_EQ(readFile(dir.dir() + "brief.txt"), t.original);
        }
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
