#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "app/app_fixture.hpp"
#include "app/edit_window.hpp"
#include "framework/desktop.hpp"
#include "message/mail_editor.hpp"
#include "platform/cp437.hpp"

namespace pelto::test {

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string textOf(const Editor& editor) {
    std::string out(static_cast<size_t>(editor.textLength), '\0');
    editor.copyOut(out.data(), 0, editor.textLength - 1);
    return out;
}

// The program with a message open in window 1, driven by commands and scripted keys.
// The current directory is the home, so that the file dialogs list it.
struct MessageHelpers : AppFixture {
    MailEditor* editor = nullptr;
    std::filesystem::path previousDir = std::filesystem::current_path();

    MessageHelpers() { std::filesystem::current_path(home); }
    ~MessageHelpers() override { std::filesystem::current_path(previousDir); }

    void startWith(const std::string& bytes) {
        writeBytes(file("msg.txt"), bytes);
        app = std::make_unique<EditorApp>(terminal, std::vector<std::string>{file("msg.txt")});
        app->redrawAll();
        terminal.flush();
        auto* window = dynamic_cast<EditWindow*>(app->desktop->current);
        ASSERT_NE(window, nullptr);
        editor = window->editor;
    }
    void command(uint16_t cmd) {
        Event e = Event::command(cmd);
        app->handleEvent(e);
        pump(*app, terminal);
    }
    std::string screen() {
        std::string all;
        for (int y = 0; y < terminal.size().y; ++y) all += terminal.rowText(y) + "\n";
        return all;
    }
    // Checks that the text shows when the next key is read, then sends the key.
    void answer(std::string_view expected, uint16_t key) {
        terminal.probe([this, expected] { EXPECT_TRUE(shows(expected)) << expected << screen(); });
        terminal.key(key);
    }
    void typeKeys(std::string_view cp437Text) {
        for (char c : cp437Text) terminal.key(static_cast<uint8_t>(c));
    }
};

}  // namespace pelto::test
