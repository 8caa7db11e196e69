#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "../support/file_contents.hpp"
#include "pty_session.hpp"
#include "xterm_keys.hpp"

namespace pelto::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int xtermBlue = 4, xtermGrey = 7;

using test::readFile;

// The bytes of a file once it has size bytes, waiting a little for the program to write it.
std::string waitForFile(const fs::path& path, size_t size) {
    for (int i = 0; i < 100; ++i) {
        std::string bytes = readFile(path);
        if (bytes.size() >= size) return bytes;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return readFile(path);
}

struct Configuration : ::testing::Test {
    fs::path dir;
    fs::path previous = fs::current_path();

    Configuration() {
        std::string pattern = (fs::temp_directory_path() / "pelto-config-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        fs::current_path(dir);
    }
    ~Configuration() override {
        fs::current_path(previous);
        fs::remove_all(dir);
    }
    void write(const char* name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    // Tool 1 set up in its dialog to run the script on the front text's file.
    static void setUpToolOne(PtySession& s, const std::string& title, const fs::path& script) {
        s.send(altO);
        s.send("t");
        ASSERT_TRUE(s.waitForText("Tool 1:  [frei]       (Umschalt+F5 )")) << s.screenText();
        s.send(enter);
        ASSERT_TRUE(s.waitForText("Tool ändern")) << s.screenText();
        s.send(title);
        s.send(tab);
        s.send(script.string());
        s.send(tab);
        s.send("$EDITOR");
        s.send(enter);
        ASSERT_TRUE(s.waitForText("Tool 1:  " + title)) << s.screenText();
        s.send(esc);  // closes the tools dialog
        // A key right behind Esc would make the pair one Alt key.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
};

// A tool set up in its dialog appends a line to the file it is given: Shift+F5 on the changed
// text saves it, runs the tool and shows the text with the tool's line.
TEST_F(Configuration, ToolOneRunsOnTheSavedMessageAndItsChangeShows) {
    write("append.sh", "#!/bin/sh\nprintf 'Gruss\\r\\n' >> \"$1\"\n");
    chmod((dir / "append.sh").c_str(), 0755);
    write("message.txt", "Hallo\r\n");
    PtySession s(PELTO_BINARY, {"message.txt"});
    ASSERT_TRUE(s.waitForText("Hallo")) << s.screenText();
    setUpToolOne(s, "Anhang", dir / "append.sh");
    s.send("Ja, ");
    ASSERT_TRUE(s.waitForText("Ja, Hallo")) << s.screenText();
    s.send(shiftF5);
    ASSERT_TRUE(s.waitForText("Gruss")) << s.screenText();
    EXPECT_NE(s.rowText(2).find("Ja, Hallo"), std::string::npos) << s.screenText();
    EXPECT_NE(s.rowText(3).find("Gruss"), std::string::npos) << s.screenText();
    EXPECT_EQ(readFile(dir / "message.txt"), "Ja, Hallo\r\nGruss\r\n");
    s.send(altX);  // nothing to save: the text was read again
    EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
    const std::string tools = readFile(fs::path(s.home()) / "tool.dat");
    ASSERT_EQ(tools.size(), 1458u);
    EXPECT_EQ(tools.substr(0, 7),
              "\x06"
              "Anhang");
}

// A tool that fails leaves the text and its history alone; one that cuts the file short gives
// a text that Ctrl+U takes back to the one before the tool.
TEST_F(Configuration, AFailingOrTruncatingToolLosesNoText) {
    write("fails.sh", "#!/bin/sh\nexit 3\n");
    write("cuts.sh", "#!/bin/sh\nprintf 'Ja' > \"$1\"\n");
    for (const char* script : {"fails.sh", "cuts.sh"}) {
        SCOPED_TRACE(script);
        chmod((dir / script).c_str(), 0755);
        write("message.txt", "Hallo\r\n");
        PtySession s(PELTO_BINARY, {"message.txt"});
        ASSERT_TRUE(s.waitForText("Hallo")) << s.screenText();
        setUpToolOne(s, "Werkzeug", dir / script);
        s.send("Ja, ");
        ASSERT_TRUE(s.waitForText("Ja, Hallo")) << s.screenText();
        s.send(shiftF5);
        if (std::string(script) == "fails.sh") {
            ASSERT_TRUE(s.waitForText("Weiter mit beliebiger Taste...")) << s.screenText();
            s.send("x");
            ASSERT_TRUE(s.waitForText("Ja, Hallo")) << s.screenText();
            // The typing is still a step of its own: Ctrl+U takes it back.
            s.send(ctrlU);
            s.send("!");
            EXPECT_TRUE(s.waitForText("!Hallo")) << s.screenText();
            EXPECT_EQ(readFile(dir / "message.txt"), "Ja, Hallo\r\n");
        } else {
            // The text read again shows, without "Hallo".
            const auto shortened = [&s] {
                const std::string row = s.rowText(2);
                return row.find("Ja") != std::string::npos &&
                       row.find("Hallo") == std::string::npos;
            };
            for (int i = 0; i < 100 && !shortened(); ++i) s.waitForText("nie gezeigt", 50);
            EXPECT_TRUE(shortened()) << s.screenText();
            s.send(ctrlU);
            EXPECT_TRUE(s.waitForText("Ja, Hallo")) << s.screenText();
            EXPECT_EQ(readFile(dir / "message.txt"), "Ja");
        }
    }
}

TEST_F(Configuration, XPointPresetIsShownAndSavedWithTheOptions) {
    PtySession s(PELTO_BINARY, {});
    ASSERT_TRUE(s.waitForText("Datei")) << s.screenText();
    EXPECT_EQ(s.background(0, 0), xtermBlue);
    s.send(altO);
    s.send("f");
    ASSERT_TRUE(s.waitForText("Hintergrund")) << s.screenText();
    s.send(altP);
    s.send(enter);
    ASSERT_TRUE(s.waitForText("Datei")) << s.screenText();
    for (int i = 0; i < 50 && s.background(0, 0) != xtermGrey; ++i) s.waitForText("Datei", 100);
    EXPECT_EQ(s.background(0, 0), xtermGrey) << s.screenText();
    s.send(altO);
    s.send("s");
    // The type word, four words, then the palette with its length byte: entry 2 at byte 12.
    const std::string options = waitForFile(fs::path(s.home()) / "pelto.opt", 13);
    ASSERT_GE(options.size(), 13u);
    EXPECT_EQ(static_cast<uint8_t>(options[12]), 0x70);
    s.send(altX);
    EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
}

TEST_F(Configuration, LineLength19IsRefusedAnd20Taken) {
    PtySession s(PELTO_BINARY, {});
    ASSERT_TRUE(s.waitForText("Datei")) << s.screenText();
    s.send(altO);
    s.send("e");
    ASSERT_TRUE(s.waitForText("Editor Optionen")) << s.screenText();
    s.send(altZ);
    s.send("19");
    s.send(enter);
    ASSERT_TRUE(s.waitForText("Nur Zahlen im Bereich von 20")) << s.screenText();
    EXPECT_TRUE(s.waitForText("sind zugelassen")) << s.screenText();
    s.send(enter);
    s.send(altZ);
    for (int i = 0; i < 3; ++i) s.send(backspace);
    s.send("20");
    s.send(enter);
    s.send(altO);
    s.send("s");
    const std::string options = waitForFile(fs::path(s.home()) / "pelto.opt", 10);
    ASSERT_GE(options.size(), 10u);
    EXPECT_EQ(options.substr(8, 2), std::string("\x14\x00", 2));
    s.send(altX);
    EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
}

// The shell runs on the program's terminal; a failed last command leaves its message readable
// until a key is pressed.
TEST_F(Configuration, ShellStepsAsideAndWaitsAfterAFailure) {
    PtySession s(PELTO_BINARY, {}, 80, 25, {"SHELL=/bin/sh"});
    ASSERT_TRUE(s.waitForText("Datei")) << s.screenText();
    s.send(altD);
    s.send("o");
    ASSERT_TRUE(s.waitForText("Type exit to return...")) << s.screenText();
    s.send("exit\r");
    ASSERT_TRUE(s.waitForText("Datei  Bearbeiten")) << s.screenText();
    s.send(altD);
    s.send("o");
    ASSERT_TRUE(s.waitForText("Type exit to return...")) << s.screenText();
    s.send("echo kaputt; false; exit\r");
    ASSERT_TRUE(s.waitForText("Weiter mit beliebiger Taste...")) << s.screenText();
    EXPECT_TRUE(s.waitForText("kaputt")) << s.screenText();
    s.send("x");
    ASSERT_TRUE(s.waitForText("Datei  Bearbeiten")) << s.screenText();
    s.send(altX);
    EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
}

}  // namespace
}  // namespace pelto::e2e
