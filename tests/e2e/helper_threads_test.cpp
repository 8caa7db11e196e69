#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "../support/file_contents.hpp"
#include "../support/temp_directory.hpp"
#include "pty_session.hpp"
#include "xterm_keys.hpp"

namespace pelto::e2e {
namespace {

// A system dictionary whose word list never comes (a pipe nobody writes to): its load on a
// helper thread never ends, as a load or a list of corrections that takes long.
struct NeverLoadingDictionary : ::testing::Test {
    test::TempDirectory dir;

    NeverLoadingDictionary() {
        std::ofstream(dir.dir() + "systemwb.txt") << "langsam\n";
        std::ofstream(dir.dir() + "langsam.aff") << "SET UTF-8\n";
        mkfifo((dir.dir() + "langsam.dic").c_str(), 0600);
        std::ofstream(dir.dir() + "brief.txt") << "Zeile\n";
    }
    // Started, with the load begun: it starts once the first screen stood for a moment.
    void start(PtySession& s) {
        ASSERT_TRUE(s.waitForText("Zeile")) << s.screenText();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
};

TEST_F(NeverLoadingDictionary, QuittingDoesNotWaitForTheLoad) {
    PtySession s(PELTO_BINARY, {"brief.txt"}, 80, 25, {"PELTO_HOME=" + dir.dir()});
    start(s);
    s.send(altX);
    EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
    EXPECT_TRUE(s.terminalRestored());
}

// F4 waits for the system dictionary; a hang-up meanwhile rescues the text at once.
TEST_F(NeverLoadingDictionary, AHangUpWhileTheCheckWaitsRescuesTheTextAtOnce) {
    PtySession s(PELTO_BINARY, {"brief.txt"}, 80, 25, {"PELTO_HOME=" + dir.dir()});
    start(s);
    s.send("Neu: ");
    ASSERT_TRUE(s.waitForText("Neu: Zeile")) << s.screenText();
    s.send(f4);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    s.signal(SIGHUP);
    EXPECT_EQ(s.waitForExit(), 128 + SIGHUP) << s.screenText();
    EXPECT_EQ(test::readFile(dir.dir() + "brief.txt.save"), "Neu: Zeile\n");
}

}  // namespace
}  // namespace pelto::e2e
