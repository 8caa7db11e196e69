/*
 * Checks that a command ending in an exception is rolled back in the texts it touched and that the
 * program keeps running. A hidden view plays the command: on its key it completes a change in two
 * editors and then throws. Keys and probes are queued first and app->run() works through them, so
 * a probe sees the state just before the next key is read.
 */
#include "app/command_guard.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include "app/app_fixture.hpp"
#include "app/edit_window.hpp"
#include "platform/keys.hpp"

namespace pelto {
namespace {

constexpr uint16_t failingKey = 0xFE00;

// A command that changes two texts in one step each and then fails, as a replace-all that runs
// out of memory half-way.
class FailingCommand : public View {
  public:
    FailingCommand(std::vector<MailEditor*> texts, std::function<void()> fail)
        : View(Rect(0, 0, 0, 0)), texts_(std::move(texts)), fail_(std::move(fail)) {
        // Offers the key to this view before the focused editor gets it.
        options |= ofPreProcess;
    }
    void handleEvent(Event& event) override {
        if (event.what != evKeyDown || event.key.keyCode != failingKey) return;
        for (MailEditor* text : texts_) {
            // The step ends with each pass of the loop, so both texts hold a finished change when
            // fail_() throws.
            ChangeStep step(*text);
            text->insertText("halb ", 5, false);
        }
        fail_();
    }

  private:
    std::vector<MailEditor*> texts_;
    std::function<void()> fail_;
};

struct CommandFailure : test::AppFixture {};

// The texts are as before the command, redo brings nothing back, the user is told, and the
// program goes on.
TEST_F(CommandFailure, ACommandThatThrowsLeavesNoHalfChangeAndTheProgramGoesOn) {
    const struct {
        const char* what;
        std::function<void()> fail;
        const char* message;
    } failures[] = {
        {"out of memory", [] { throw std::bad_alloc(); }, "Nicht genügend Speicher."},
        {"too long", [] { throw std::length_error("vector"); }, "Nicht genügend Speicher."},
        {"another failure", [] { throw std::runtime_error("kaputt"); }, "Interner Fehler: kaputt"},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.what);
        std::ofstream(file("a.txt"), std::ios::binary) << "Zeile A\n";
        std::ofstream(file("b.txt"), std::ios::binary) << "Zeile B\n";
        start();
        EditWindow* a = openEditWindow(*app, file("a.txt"));
        EditWindow* b = openEditWindow(*app, file("b.txt"));
        ASSERT_TRUE(a && b);
        a->editor->insertText("alt ", 4, false);  // a step before the command stays
        app->insert(std::make_unique<FailingCommand>(std::vector<MailEditor*>{a->editor, b->editor},
                                                     f.fail));
        terminal.key(failingKey);
        // Runs while the message box waits for the enter key queued next.
        terminal.probe([&] { EXPECT_TRUE(shows(f.message)); });
        terminal.key(kb::enter);
        terminal.probe([&] {
            EXPECT_EQ(textOf(*a->editor), "alt Zeile A\r\n");
            EXPECT_EQ(textOf(*b->editor), "Zeile B\r\n");
            EXPECT_FALSE(b->editor->modified);
            EXPECT_FALSE(a->editor->canRedo());
            EXPECT_FALSE(b->editor->canRedo());
            EXPECT_TRUE(a->editor->canUndo());
        });
        terminal.utf8("x");
        // The window of b was opened last and has the focus, so the typed letter lands there.
        terminal.probe([&] { EXPECT_EQ(textOf(*b->editor), "xZeile B\r\n"); });
        terminal.key(kb::altX);
        // Two answers, because both texts are changed by now: a by "alt ", b by "x".
        terminal.key('n');  // not saved
        terminal.key('n');
        app->run();
        EXPECT_TRUE(terminal.probesDone());
        // start() builds the new program before its pointer releases the old one, so the old one
        // is destroyed here first.
        app.reset();
    }
}

}  // namespace
}  // namespace pelto
