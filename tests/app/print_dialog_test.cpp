/*
 * Runs the print dialog and checks which range it offers and what reaches the printer. PELTO_LPT1
 * sends the printer's output to a file in the home directory, where the tests read it back.
 * expectRange() queues its check, so it comes before the closing key and the command.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "app/commands.hpp"
#include "app/message_helpers_fixture.hpp"
#include "framework/cluster.hpp"
#include "framework/dialog.hpp"
#include "platform/keys.hpp"

namespace pelto {
namespace {

struct PrintDialog : test::MessageHelpers {
    PrintDialog() { setenv("PELTO_LPT1", file("lpt1.prn").c_str(), 1); }
    ~PrintDialog() override { unsetenv("PELTO_LPT1"); }

    // Checks the range buttons when the next key is read.
    void expectRange(uint16_t value, bool markedEnabled) {
        terminal.probe([this, value, markedEnabled] {
            auto* dialog = dynamic_cast<Dialog*>(app->desktop->current);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->title, "Drucken");
            EXPECT_EQ(dialog->getBounds(), Rect(23, 6, 57, 16));
            std::vector<RadioButtons*> clusters;
            // The children come in the reverse of the order wanted here, so each cluster goes to
            // the front: the port first, the range second.
            for (View* v : dialog->children())
                if (auto* r = dynamic_cast<RadioButtons*>(v)) clusters.insert(clusters.begin(), r);
            ASSERT_EQ(clusters.size(), 2u);
            EXPECT_EQ(clusters[0]->value, 0) << "LPT1";
            // Range 0 is the marked text, 1 the whole text.
            EXPECT_EQ(clusters[1]->value, value);
            EXPECT_EQ(clusters[1]->buttonState(0), markedEnabled);
        });
    }
};

TEST_F(PrintDialog, OffersTheMarkedTextOnlyWhenThereIsSome) {
    startWith("Hallo\r\nWelt\r\n");
    expectRange(1, false);
    terminal.key(kb::enter);
    command(cmdPrint);
    EXPECT_EQ(test::readBytes(file("lpt1.prn")), "\r\nHallo\r\nWelt\r\n\r\n");

    // Positions 7 to 11 are "Welt" without its line end.
    editor->setMarks(7, 11, false);
    expectRange(0, true);
    terminal.key(kb::enter);
    command(cmdPrint);
    expectRange(0, true);
    terminal.key(kb::esc);
    command(cmdPrint);
    EXPECT_TRUE(terminal.probesDone());
    // The second printout is appended to the first, and the cancelled dialog adds nothing.
    EXPECT_EQ(test::readBytes(file("lpt1.prn")), "\r\nHallo\r\nWelt\r\n\r\n\r\nWelt\r\n");
}

}  // namespace
}  // namespace pelto
