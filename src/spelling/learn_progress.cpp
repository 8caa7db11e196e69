/*
 * Asks before a text is learned and shows a running count while the learning goes on. The
 * constructor puts a small window on the desktop, update refreshes it and polls the input between
 * pieces of work, finish leaves the total up until a key ends the wait, and the destructor takes
 * the window away. Without an application there is no window, and these calls then do nothing
 * visible.
 */
#include "spelling/learn_progress.hpp"

#include <memory>

#include "framework/application.hpp"
#include "framework/desktop.hpp"
#include "framework/dialog.hpp"
#include "framework/message_box_layout.hpp"
#include "framework/static_text.hpp"
#include "platform/cp437.hpp"

namespace pelto {

namespace {

constexpr auto lookInterval = std::chrono::milliseconds(30);

// Drawn in the colour of a normal input line of the dialog.
class HintText : public StaticText {
  public:
    using StaticText::StaticText;
    Palette getPalette() const override { return "\x13"; }
};

}  // namespace

uint16_t runLearnTextQuestion(std::string_view text) {
    Application* app = Application::instance();
    // With no application nobody can confirm, so the answer is cancel and the caller does not go
    // on.
    if (app == nullptr) return cmdCancel;
    std::unique_ptr<Dialog> box =
        makeMessageBoxRect(Rect(0, 0, 40, 15), text, mfWarning | mfOKButton | mfCancelButton);
    box->options |= ofCentered;
    return app->executeDialog(box.get());
}

LearnProgress::LearnProgress() {
    Application* app = Application::instance();
    if (app == nullptr) return;
    auto window = std::make_unique<Dialog>(Rect(0, 0, 30, 6), "Text lernen");
    window->options |= ofCentered;
    window->flags = 0;
    counter_ = window->add(std::make_unique<StaticText>(Rect(3, 1, 28, 4), ""));
    hint_ = window->add(std::make_unique<HintText>(Rect(1, 4, 29, 5), ""));
    // Ownership moves to the application here. counter_ and hint_ point at views inside this
    // window, so they are usable only while window_ is not null.
    window_ = app->insertWindow(std::move(window));
    show("Lernvorgang läuft..."_cp, 0, "Esc zum Abbruch");
}

LearnProgress::~LearnProgress() {
    if (window_ != nullptr) Application::instance()->desktop->remove(window_);
}

void LearnProgress::show(std::string_view state, int32_t count, std::string_view hint) {
    if (window_ == nullptr) return;
    counter_->text =
        formatMessage("%s\rGelernte Wörter : %d"_cp, {std::string(state), long{count}});
    hint_->text = "\x03" + std::string(hint);
    window_->drawView();
    Application::instance()->terminal().flush();
}

bool LearnProgress::update(int32_t count) {
    const auto now = std::chrono::steady_clock::now();
    // Returning true means "go on", also without a window. After a look at 100 ms nextLook_ is 130
    // ms: calls at 110 and 129 return at once, and an Esc pressed meanwhile is noticed by the
    // first call from 130 on.
    if (window_ == nullptr || now < nextLook_) return true;
    nextLook_ = now + lookInterval;
    show("Lernvorgang läuft..."_cp, count, "Esc zum Abbruch");
    // Esc or the end of the program stops; other keys are kept for afterwards.
    return Application::instance()->lookBetweenWork(true) == WaitEnd::done;
}

void LearnProgress::finish(int32_t count) {
    if (window_ == nullptr) return;
    show("Lernvorgang beendet.", count, "Taste drücken"_cp);
    // The condition is never true, so it cannot end the wait itself; that is left to the input.
    Application::instance()->waitFor([] { return false; }, KeysWhileWaiting::endAndTaken, false);
}

}  // namespace pelto
