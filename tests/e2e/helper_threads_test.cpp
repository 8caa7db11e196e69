#include <gtest/gtest.h>
#include <signal.h>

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

// A system dictionary whose affix file Hunspell reads for seconds (millions of empty lines), as a
// large dictionary on a slow disk, or a list of corrections that takes long. The program must
// never wait for it where the user did not ask for it; each wait below ends well before the
// load would.
struct SlowDictionary : ::testing::Test {
    test::TempDirectory dir;
    static constexpr int wellBeforeTheLoadEndsMs = 1500;

    SlowDictionary() {
        std::ofstream(dir.dir() + "systemwb.txt") << "langsam\n";
        std::ofstream affix(dir.dir() + "langsam.aff", std::ios::binary);
        affix << "SET UTF-8\n" << std::string(size_t{30} << 20, '\n');
        std::ofstream(dir.dir() + "langsam.dic") << "1\nWort\n";
        std::ofstream(dir.dir() + "brief.txt") << "Zeile\n";
    }
    // Started, with the load begun: it starts once the first screen stood for a moment.
    void start(PtySession& s) {
        ASSERT_TRUE(s.waitForText("Zeile")) << s.screenText();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
};

TEST_F(SlowDictionary, QuittingDoesNotWaitForTheLoad) {
    PtySession s(PELTO_BINARY, {"brief.txt"}, 80, 25, {"PELTO_HOME=" + dir.dir()});
    start(s);
    s.send(altX);
    EXPECT_EQ(s.waitForExit(wellBeforeTheLoadEndsMs), 0) << s.screenText();
    EXPECT_TRUE(s.terminalRestored());
}

// F4 waits for the system dictionary; a hang-up meanwhile rescues the text at once.
TEST_F(SlowDictionary, AHangUpWhileTheCheckWaitsRescuesTheTextAtOnce) {
    PtySession s(PELTO_BINARY, {"brief.txt"}, 80, 25, {"PELTO_HOME=" + dir.dir()});
    start(s);
    s.send("Neu: ");
    ASSERT_TRUE(s.waitForText("Neu: Zeile")) << s.screenText();
    s.send(f4);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    s.signal(SIGHUP);
    EXPECT_EQ(s.waitForExit(wellBeforeTheLoadEndsMs), 128 + SIGHUP) << s.screenText();
    EXPECT_EQ(test::readFile(dir.dir() + "brief.txt.save"), "Neu: Zeile\n");
}

}  // namespace
}  // namespace pelto::e2e
