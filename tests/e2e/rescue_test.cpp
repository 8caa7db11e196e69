#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../support/file_contents.hpp"
#include "../support/temp_directory.hpp"
#include "pty_session.hpp"
#include "xterm_keys.hpp"

namespace pelto::e2e {
namespace {

namespace fs = std::filesystem;

using test::readFile;

// A terminal that goes away, a request to end, or a crash must not lose the edit: it is written
// beside the file in the file's own form, and the file's own bytes stay as they were.
TEST(RescueFile, ASignalWritesTheModifiedTextBesideItsFileAndLeavesTheFileAlone) {
    // No core files in the test directory.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    const struct {
        const char* form;
        std::string original;
        std::string keys;
        const char* shown;
        std::string rescued;
    } texts[] = {
        {"CP437 with CR LF", "Erste Zeile\r\nZweite Zeile\r\n", "Neu: ", "Neu: Erste Zeile",
         "Neu: Erste Zeile\r\nZweite Zeile\r\n"},
        // Characters that code page 437 lacks on both sides of the cursor.
        {"UTF-8 with LF", "Grüße €\nZweite „Zeile“\n", std::string(down) + "Neu: ", "Neu: Zweite",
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

// A mail program hands its draft over private: its rescue must not be readable by others. An
// untitled text's rescue is private.
TEST(RescueFile, ARescueFileHasThePermissionBitsOfItsFile) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    const struct {
        int sig;
        fs::perms mode;
    } cases[] = {
        {SIGHUP, fs::perms(0600)},
        {SIGTERM, fs::perms(0640)},
        {SIGSEGV, fs::perms(0640)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sig);
        test::TempDirectory dir;
        std::ofstream(dir.dir() + "brief.txt", std::ios::binary) << "Zeile\n";
        fs::permissions(dir.dir() + "brief.txt", c.mode);
        PtySession s(PELTO_BINARY, {"brief.txt"});
        ASSERT_TRUE(s.waitForText("Zeile")) << s.screenText();
        s.send("Neu: ");
        ASSERT_TRUE(s.waitForText("Neu: Zeile")) << s.screenText();
        s.signal(c.sig);
        EXPECT_EQ(s.waitForExit(), 128 + c.sig);
        EXPECT_EQ(fs::status(dir.dir() + "brief.txt.save").permissions(), c.mode);
    }
    test::TempDirectory dir;
    PtySession s(PELTO_BINARY, {});
    ASSERT_TRUE(s.waitForText("Beenden")) << s.screenText();
    s.send(altD);  // Datei
    s.send("n");   // Neu
    s.send("Gerettet");
    ASSERT_TRUE(s.waitForText("Gerettet")) << s.screenText();
    s.signal(SIGHUP);
    EXPECT_EQ(s.waitForExit(), 128 + SIGHUP);
    int rescued = 0;
    for (const auto& entry : fs::directory_iterator(s.home())) {
        if (entry.path().extension() != ".save") continue;
        ++rescued;
        EXPECT_EQ(entry.status().permissions(), fs::perms(0600)) << entry.path();
    }
    EXPECT_EQ(rescued, 1);
}

// Types "Neu: " before the line "Zeile" of the file and sends the signal; returns the screen after
// the program ended.
std::string typeAndSignal(const std::string& name, int sig) {
    PtySession s(PELTO_BINARY, {name});
    EXPECT_TRUE(s.waitForText("Zeile")) << s.screenText();
    s.send("Neu: ");
    EXPECT_TRUE(s.waitForText("Neu: Zeile")) << s.screenText();
    s.signal(sig);
    EXPECT_EQ(s.waitForExit(), 128 + sig);
    return s.screenText();
}

// A rescue file is never replaced: an earlier one keeps its bytes, and the new one takes the
// next free name, also beside a file whose name code page 437 cannot show.
TEST(RescueFile, ASignalLeavesAnEarlierRescueFileAloneAndWritesTheNextName) {
    for (const std::string name : {"brief.txt", "日本.txt"}) {
        for (int sig : {SIGHUP, SIGTERM}) {
            SCOPED_TRACE(name + " " + std::to_string(sig));
            test::TempDirectory dir;
            std::ofstream(dir.dir() + name, std::ios::binary) << "Zeile\n";
            std::ofstream(dir.dir() + name + ".save", std::ios::binary) << "alte Rettung\n";
            EXPECT_NE(typeAndSignal(name, sig).find("gesichert in " + dir.dir() + name + ".save.1"),
                      std::string::npos);
            EXPECT_EQ(readFile(dir.dir() + name + ".save"), "alte Rettung\n");
            EXPECT_EQ(readFile(dir.dir() + name + ".save.1"), "Neu: Zeile\n");
            EXPECT_EQ(readFile(dir.dir() + name), "Zeile\n");
        }
    }
}

// A text whose folder was removed meanwhile is rescued into the program's directory.
TEST(RescueFile, WhenTheFilesFolderIsGoneTheRescueGoesToTheProgramDirectory) {
    for (int sig : {SIGHUP, SIGTERM}) {
        SCOPED_TRACE(sig);
        test::TempDirectory dir;
        fs::create_directory(dir.dir() + "weg");
        std::ofstream(dir.dir() + "weg/brief.txt", std::ios::binary) << "Zeile\n";
        PtySession s(PELTO_BINARY, {"weg/brief.txt"});
        ASSERT_TRUE(s.waitForText("Zeile")) << s.screenText();
        s.send("Neu: ");
        ASSERT_TRUE(s.waitForText("Neu: Zeile")) << s.screenText();
        fs::remove_all(dir.dir() + "weg");
        s.signal(sig);
        EXPECT_EQ(s.waitForExit(), 128 + sig);
        const std::string rescue = (fs::path(s.home()) / "brief.txt.save").string();
        EXPECT_NE(s.screenText().find("gesichert in " + rescue), std::string::npos)
            << s.screenText();
        EXPECT_EQ(readFile(rescue), "Neu: Zeile\n");
    }
}

// The next opening of the file offers its rescue, whatever script the file's name is in.
TEST(RescueFile, TheRescueIsOfferedWhenTheFileIsOpenedAgain) {
    for (const std::string name : {"brief.txt", "日本.txt"}) {
        SCOPED_TRACE(name);
        test::TempDirectory dir;
        std::ofstream(dir.dir() + name, std::ios::binary) << "Zeile\n";
        typeAndSignal(name, SIGHUP);
        EXPECT_EQ(readFile(dir.dir() + name + ".save"), "Neu: Zeile\n");
        // Older than its rescue, as after a real crash.
        fs::last_write_time(dir.dir() + name,
                            fs::last_write_time(dir.dir() + name) - std::chrono::minutes(5));
        PtySession s(PELTO_BINARY, {name});
        ASSERT_TRUE(s.waitForText("Es gibt eine Sicherungskopie")) << s.screenText();
        s.send(enter);
        EXPECT_TRUE(s.waitForText("Neu: Zeile")) << s.screenText();
    }
}

TEST(RescueFile, AClosedTerminalWritesTheModifiedTextBesideItsFile) {
    test::TempDirectory dir;
    const std::string original = "Erste Zeile\nZweite Zeile\n";
    std::ofstream(dir.dir() + "brief.txt", std::ios::binary) << original;
    PtySession s(PELTO_BINARY, {"brief.txt"});
    ASSERT_TRUE(s.waitForText("Erste Zeile")) << s.screenText();
    s.send("Neu: ");
    ASSERT_TRUE(s.waitForText("Neu: Erste Zeile")) << s.screenText();
    s.hangUp();
    EXPECT_EQ(s.waitForExit(), 128 + SIGHUP);
    EXPECT_EQ(readFile(dir.dir() + "brief.txt.save"), "Neu: Erste Zeile\nZweite Zeile\n");
    EXPECT_EQ(readFile(dir.dir() + "brief.txt"), original);
}

// The rescue of a large text takes a while; signals that come meanwhile must not cut it short.
TEST(RescueFile, FurtherSignalsDuringTheRescueDoNotCutItShort) {
    test::TempDirectory dir;
    std::string original;
    for (int line = 0; line < 400000; ++line)
        original += "Zeile " + std::to_string(line) + " eines langen Briefes\n";
    std::ofstream(dir.dir() + "brief.txt", std::ios::binary) << original;
    PtySession s(PELTO_BINARY, {"brief.txt"});
    ASSERT_TRUE(s.waitForText("Zeile 0 eines")) << s.screenText();
    s.send("Neu: ");
    ASSERT_TRUE(s.waitForText("Neu: Zeile 0")) << s.screenText();
    int exitCode = -1;
    for (int i = 0; i < 2000 && exitCode < 0; ++i) {
        s.signal(SIGTERM);
        exitCode = s.waitForExit(1);
    }
    EXPECT_EQ(exitCode, 128 + SIGTERM);
    const std::string rescued = readFile(dir.dir() + "brief.txt.save");
    EXPECT_EQ(rescued.size(), original.size() + 5);
    EXPECT_TRUE(rescued == "Neu: " + original);
    EXPECT_TRUE(readFile(dir.dir() + "brief.txt") == original);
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
