#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <cstdlib>
#include <string>

#include "app/app_fixture.hpp"
#include "app/edit_window.hpp"
#include "platform/helper_thread.hpp"
#include "platform/signals.hpp"

namespace pelto {
namespace {

constexpr int textCount = 12;  // more than a fixed table of rescues would take

void writeToAPageThatTakesNoWrite() {
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile char*>(page) = 1;
}

struct CrashRescue : test::AppFixture {
    // In a child process: opens the texts, changes each, and lets a helper thread crash.
    void crashWithChangedTexts(void (*fault)()) {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        start();
        for (int i = 0; i < textCount; ++i) {
            const std::string name = file(("brief" + std::to_string(i) + ".txt").c_str());
            std::ofstream(name, std::ios::binary) << "Zeile\n";
            EditWindow* window = openEditWindow(*app, name);
            ASSERT_NE(window, nullptr) << i;
            window->editor->insertText("Neu: ", 5, false);
        }
        Event event;
        app->getEvent(event);  // the program keeps the rescue ready while it waits for input
        installCrashHandlers(nullptr);
        helperThread(fault).join();
    }
};

// A fault on a helper thread (inside Hunspell, say) must not cost a single changed text.
TEST_F(CrashRescue, AFaultOnAHelperThreadWritesEveryChangedText) {
    const struct {
        const char* name;
        void (*fault)();
        int sig;
    } faults[] = {
        {"a write to a page that takes none", writeToAPageThatTakesNoWrite, SIGSEGV},
        {"abort", [] { std::abort(); }, SIGABRT},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.name);
        for (int i = 0; i < textCount; ++i)
            std::filesystem::remove(file(("brief" + std::to_string(i) + ".txt.save").c_str()));
        EXPECT_EXIT(crashWithChangedTexts(f.fault), ::testing::KilledBySignal(f.sig),
                    "gesichert in .*brief11.txt.save");
        for (int i = 0; i < textCount; ++i) {
            const std::string name = file(("brief" + std::to_string(i) + ".txt").c_str());
            EXPECT_EQ(readFile(name + ".save"), "Neu: Zeile\n") << i;
            EXPECT_EQ(readFile(name), "Zeile\n") << i;
        }
    }
}

}  // namespace
}  // namespace pelto
