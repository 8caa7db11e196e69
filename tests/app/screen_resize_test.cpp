#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "app/app_fixture.hpp"
#include "app/clock_view.hpp"
#include "app/commands.hpp"
#include "app/edit_window.hpp"
#include "app/free_memory_view.hpp"
#include "app/message_box.hpp"
#include "framework/desktop.hpp"
#include "platform/keys.hpp"

namespace pelto {

namespace {

bool within(const Rect& r, const Rect& area) {
    return r.a.x >= area.a.x && r.a.y >= area.a.y && r.b.x <= area.b.x && r.b.y <= area.b.y;
}

struct ScreenResize : test::AppFixture {
    void resize(int width, int height) {
        terminal.resize(width, height);
        test::pump(*app, terminal);
    }
    // The dialog that runs modally, on the desktop or on the whole screen.
    Window* modalWindow() const {
        for (Group* group : {static_cast<Group*>(app->desktop), static_cast<Group*>(app.get())})
            for (View* v : group->children())
                if (v->getState(sfModal)) return dynamic_cast<Window*>(v);
        return nullptr;
    }
    // Every window of the desktop, hidden ones too, lies wholly on it.
    void expectWindowsInside() {
        const Rect area = app->desktop->getExtent();
        for (View* v : app->desktop->children()) {
            if (dynamic_cast<Window*>(v) == nullptr) continue;
            Rect r = v->getBounds();
            EXPECT_TRUE(within(r, area)) << r.a.x << "," << r.a.y << " " << r.b.x << "," << r.b.y;
        }
    }
};

}  // namespace

TEST_F(ScreenResize, WindowsStayOnTheScreenAndNewOnesTakeItsSize) {
    start();
    EditWindow* full = openEditWindow(*app, "");
    EditWindow* corner = openEditWindow(*app, "");  // windows scale with the desktop
    corner->locate(Rect(50, 12, 80, 23));
    resize(60, 15);
    EXPECT_EQ(app->screenCols, 60);
    EXPECT_EQ(app->screenRows, 15);
    expectWindowsInside();
    EXPECT_EQ(openEditWindow(*app, "")->getBounds(), Rect(0, 0, 60, 13));

    // Smaller than a window's minimum: it keeps its minimum size at the top left.
    resize(20, 7);
    EXPECT_EQ(full->getBounds(), Rect(0, 0, 23, 6));

    resize(100, 30);
    expectWindowsInside();
    EXPECT_EQ(openEditWindow(*app, "")->getBounds(), Rect(0, 0, 100, 28));
    terminal.flush();
    EXPECT_NE(terminal.rowText(29).find("Alt+X Beenden"), std::string::npos);
}

// An open dialog is brought back onto a smaller screen, and after growing it has its whole size
// again, nothing of it cut.
TEST_F(ScreenResize, AnOpenDialogComesBackInsideAndRegainsItsSize) {
    start();
    const struct {
        const char* what;
        std::function<void()> run;
        Rect shrunk;  // on a screen of 30 by 8
    } cases[] = {
        {"message box",
         [] { messageBox("Frage", {}, mfConfirmation | mfOKButton | mfCancelButton); },
         Rect(0, 0, 30, 6)},
        {"message box on the screen",
         [] { messageBox("Frage", {}, mfConfirmation | mfOnScreen | mfOKButton | mfCancelButton); },
         Rect(0, 0, 30, 8)},
        {"file dialog", [this] { command(cmdOpen); }, Rect(0, 0, 30, 6)},
    };
    // The dialog's bounds, then those of each view in it.
    const auto layout = [this] {
        std::vector<Rect> bounds = {modalWindow()->getBounds()};
        for (View* v : modalWindow()->children()) bounds.push_back(v->getBounds());
        return bounds;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto full = std::make_shared<std::vector<Rect>>();
        terminal.probe([this, full, layout] {
            ASSERT_NE(modalWindow(), nullptr);
            *full = layout();
        });
        terminal.resize(30, 8);
        terminal.probe([this, &c] {
            ASSERT_NE(modalWindow(), nullptr);
            EXPECT_EQ(modalWindow()->getBounds(), c.shrunk);
        });
        terminal.resize(80, 25);
        terminal.probe([this, full, layout] {
            ASSERT_NE(modalWindow(), nullptr);
            const Rect r = modalWindow()->getBounds();
            EXPECT_EQ(r.b - r.a, full->front().b - full->front().a);
            EXPECT_TRUE(within(r, modalWindow()->owner->getExtent()));
            // Every view in it where it was: none squeezed to nothing and grown too far.
            const std::vector<Rect> now = layout();
            EXPECT_TRUE(std::equal(now.begin() + 1, now.end(), full->begin() + 1, full->end()));
            terminal.flush();
            EXPECT_TRUE(shows("Abbruch"));
        });
        terminal.key(kb::esc);
        c.run();
        EXPECT_TRUE(terminal.probesDone());
    }
}

// The menu titles end in column 63 and the status keys in column 67; a gadget shows only with
// room to spare, so no digit ever joins a title or a key.
TEST_F(ScreenResize, GadgetsThatDoNotFitAreHidden) {
    start();
    const struct {
        int width;
        bool memoryShown;
        bool clockShown;
    } cases[] = {
        {80, true, true},   {77, true, true},   {76, true, false}, {74, true, false},
        {73, false, false}, {40, false, false}, {80, true, true},
    };
    for (const auto& c : cases) {
        resize(c.width, 25);
        EXPECT_EQ(app->freeMemory->getState(sfVisible), c.memoryShown) << c.width;
        EXPECT_EQ(app->clock->getState(sfVisible), c.clockShown) << c.width;
        terminal.flush();
        const std::string menuRow = terminal.rowText(0);
        const std::string statusRow = terminal.rowText(24);
        EXPECT_EQ(
            menuRow.find(" KB") != std::string::npos || menuRow.find(" MB") != std::string::npos,
            c.memoryShown)
            << menuRow;
        EXPECT_EQ(statusRow.find(':') != std::string::npos, c.clockShown) << statusRow;
    }
    EXPECT_EQ(app->freeMemory->getBounds(), Rect(69, 0, 79, 1));
    EXPECT_EQ(app->clock->getBounds(), Rect(71, 24, 80, 25));
}

}  // namespace pelto
