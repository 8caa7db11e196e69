// Input histories across two starts: search texts and file names come back as typed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "mail_directory.hpp"
#include "pty_session.hpp"
#include "xterm_keys.hpp"

namespace pelto::e2e {
namespace {

// Both starts get the same home below dir, so what the first run stores there is found by the
// second. The home that PtySession makes by itself goes away with each session.
struct HistoryAcrossStarts : MailDirectory {
    std::filesystem::path home = dir / "home";

    HistoryAcrossStarts() { std::filesystem::create_directory(home); }

    // One whole run of the program on message.txt. A failed ASSERT inside steps leaves only that
    // lambda, so Alt+X is still sent. Steps must leave no unsaved change, or the question on
    // closing keeps the exit code from coming.
    void start(const std::function<void(PtySession&)>& steps) {
        PtySession s(PELTO_BINARY, {"message.txt"}, 80, 25, {"PELTO_HOME=" + home.string()});
        ASSERT_TRUE(s.waitForText("Hallo")) << s.screenText();
        steps(s);
        s.send(altX);
        EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
    }
    // F3 with the newest file name but one of the history: the newest is always "*.txt".
    static void openFromHistory(PtySession& s, int entry) {
        s.send(f3);
        ASSERT_TRUE(s.waitForText("Datei \u00F6ffnen")) << s.screenText();
        // The first Down opens the history list on its newest entry, and each further one goes an
        // entry back. The first Enter takes the name, the second opens it.
        s.send(down);
        for (int i = 0; i < entry; ++i) s.send(down);
        s.send(enter);
        s.send(enter);
    }
};

TEST_F(HistoryAcrossStarts, SearchTextsAndFileNamesComeBackAsTyped) {
    const std::string search = "\u65E5\u672C \u201EZitat\u201C 5 \u20AC";
    const std::string wide = "\u65E5\u672C \u201EBrief\u201C \u20AC.txt";
    // Here * and ? are characters of the file's real name, which the program must not take for a
    // pattern when the name is typed or recalled.
    const std::string wild = "a*b?.txt";
    std::ofstream(dir / wide) << "Brief eins\n";
    std::ofstream(dir / wild) << "Stern und Frage\n";
    // What "a*b?.txt" matches as a wildcard.
    std::ofstream(dir / "axb1.txt") << "Falsche Datei\n";
    write("Hallo " + search + " Ende\n");

    start([&](PtySession& s) {
        s.send(altU);
        ASSERT_TRUE(s.waitForText("Text suchen")) << s.screenText();
        s.send(search);
        s.send(enter);
        for (const std::string& name : {wide, wild}) {
            s.send(f3);
            ASSERT_TRUE(s.waitForText("Datei \u00F6ffnen")) << s.screenText();
            s.send(name);
            s.send(enter);
            ASSERT_TRUE(s.waitForText(name == wide ? "Brief eins" : "Stern und Frage"))
                << s.screenText();
        }
    });
    start([&](PtySession& s) {
        // The replace dialog's search line takes the entry from the history list.
        s.send(ctrlQ);
        s.send("a");
        ASSERT_TRUE(s.waitForText("Text ersetzen")) << s.screenText();
        s.send(down);
        s.send(enter);
        ASSERT_TRUE(s.waitForText(search)) << s.screenText();
        s.send(std::string(tab) + "X");
        s.send(altA);
        s.send(altB);
        s.send(enter);
        ASSERT_TRUE(s.waitForText("Hallo X Ende")) << s.screenText();
        // Saved now, so that Alt+X at the end of the run asks nothing.
        s.send(f2);
        openFromHistory(s, 1);
        ASSERT_TRUE(s.waitForText("Stern und Frage")) << s.screenText();
        // The list now reads "*.txt", wild, wide, so two steps back from the newest reach wide.
        openFromHistory(s, 2);
        ASSERT_TRUE(s.waitForText("Brief eins")) << s.screenText();
        EXPECT_EQ(s.screenText().find("Falsche Datei"), std::string::npos);
    });
    EXPECT_EQ(readFile(dir / "message.txt"), "Hallo X Ende\n");
}

}  // namespace
}  // namespace pelto::e2e
