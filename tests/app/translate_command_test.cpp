/*
 * Looks up words through the translation command and checks the dialogs on a scripted terminal. A
 * lookup asks for a word, then shows either a result dialog titled with that word or a message
 * that nothing was found. Most keys and probes are queued in the order in which the dialogs will
 * use them, and a pump or the command itself then works through them. The table is a ready
 * fixture, or is made by the converter script from a few lines of dictionary text.
 */
#include "app/translate_command.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/commands.hpp"
#include "app/message_helpers_fixture.hpp"
#include "framework/dialog.hpp"
#include "platform/keys.hpp"

namespace pelto {
namespace {

struct Translate : test::MessageHelpers {
    void withTable() {
        std::filesystem::copy_file(std::string(PELTO_FIXTURES_DIR) + "/uebers.txt",
                                   file("uebers.txt"));
    }
    // Queues a check of the front dialog for the moment the script reaches it. The title and
    // bounds are captured by value because the probe runs after this call has returned. A failed
    // ASSERT leaves only the probe, not the test that queued it.
    void expectDialog(const std::string& utf8Title, const Rect& bounds) {
        terminal.probe([this, utf8Title, bounds] {
            auto* dialog = dynamic_cast<Dialog*>(app->desktop->current);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->title, cp437::fromUtf8(utf8Title));
            EXPECT_EQ(dialog->getBounds(), bounds);
        });
    }
};

TEST_F(Translate, F8ShowsTheTranslationsSortedUnderTheWordAsTyped) {
    withTable();
    start();
    terminal.key(kb::f8);
    expectDialog("Übersetze", Rect(17, 8, 62, 15));
    typeKeys("hAUS");
    terminal.key(kb::enter);
    expectDialog("hAUS", Rect(17, 4, 62, 19));
    terminal.probe([this] {
        // The blank after "home" is compared too, so a longer word in that row would fail.
        EXPECT_EQ(terminal.rowText(7).substr(20, 5), "home ");
        EXPECT_EQ(terminal.rowText(8).substr(20, 5), "house");
    });
    terminal.key(kb::enter);
    terminal.key(kb::f8);
    typeKeys(cp437::fromUtf8("straße"));
    terminal.key(kb::enter);
    expectDialog("straße", Rect(17, 4, 62, 19));
    terminal.key(kb::enter);
    terminal.key(kb::f8);
    // Not in the table, so the message takes the place of the result dialog and needs its own key.
    typeKeys("Haeuser");
    terminal.key(kb::enter);
    answer("Kein Übersetzung gefunden", kb::enter);
    terminal.key(kb::f8);
    terminal.key(kb::esc);
    // Runs the script; the probes above have checked nothing until then.
    test::pump(*app, terminal);
    EXPECT_TRUE(terminal.probesDone());
}

// A table made by the tool from the Debian list, whose keywords carry abbreviations and notes:
// the plain word finds them, and the translations keep their own.
TEST_F(Translate, TheTableFromTheDingListFindsThePlainWord) {
    // The parts between the bars pair up across "::", so "Montag" belongs to "Monday" and not to
    // "Easter Monday". "Straße" heads two lines, whose translations must be gathered under one
    // word.
    test::writeBytes(file("ding.txt"),
                     "Montag {m} /Mo/ | Ostermontag {m} [relig.] :: Monday /Mon/ | Easter Monday\n"
                     "Straße {f} (in unbebautem Gebiet) | Straßen {pl} :: road /Rd/ | roads\n"
                     "Straße {f} /Str./ (in der Stadt) :: street /St/\n");
    const std::string tool = std::string(PELTO_TOOLS_DIR) + "/uebers-from-ding";
    // The shell redirects the converter's output into the table; a non-zero status ends the test
    // here.
    ASSERT_EQ(std::system((tool + " " + file("ding.txt") + " > " + file("uebers.txt")).c_str()), 0);
    start();
    const struct {
        const char* utf8Word;
        std::vector<std::string> rows;
    } lookups[] = {
        {"Montag", {"Monday /Mon/"}},
        {"Straße", {"road /Rd/", "street /St/"}},
    };
    for (const auto& lookup : lookups) {
        terminal.key(kb::f8);
        typeKeys(cp437::fromUtf8(lookup.utf8Word));
        terminal.key(kb::enter);
        expectDialog(lookup.utf8Word, Rect(17, 4, 62, 19));
        // The lookup is copied because the probe runs later, on another pass or after the loop.
        terminal.probe([this, lookup] {
            for (size_t i = 0; i < lookup.rows.size(); ++i)
                EXPECT_EQ(
                    terminal.rowText(7 + static_cast<int>(i)).substr(20, lookup.rows[i].size()),
                    lookup.rows[i]);
        });
        terminal.key(kb::enter);
    }
    test::pump(*app, terminal);
    EXPECT_TRUE(terminal.probesDone());
}

TEST_F(Translate, WithoutATableF8DoesNothingVisible) {
    start();
    command(cmdTranslate);  // no dialog: the script holds no key for one
    // With a directory in its place the name exists but holds no table, and the command must stay
    // just as quiet.
    std::filesystem::create_directory(file("uebers.txt"));
    command(cmdTranslate);
    EXPECT_EQ(app->desktop->current, nullptr);
}

TEST_F(Translate, WorksWithAMessageOpen) {
    withTable();
    startWith("Hallo\r\n");
    // Queued before the command, so the word goes to the dialog; the message text compared at the
    // end must not contain it.
    typeKeys("baum");
    terminal.key(kb::enter);
    expectDialog("baum", Rect(17, 4, 62, 19));
    terminal.key(kb::enter);
    command(cmdTranslate);
    EXPECT_TRUE(terminal.probesDone());
    EXPECT_EQ(test::textOf(*editor), "Hallo\r\n");
}

}  // namespace
}  // namespace pelto
