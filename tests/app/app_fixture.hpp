#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/editor_app.hpp"
#include "framework/help_file.hpp"
#include "framework/object_stream.hpp"
#include "message/mail_editor.hpp"
#include "platform/cp437.hpp"
#include "support/file_contents.hpp"
#include "support/test_app.hpp"

namespace pelto::test {

// A scripted terminal that also runs checks at chosen points of the input: a check queued
// after n events runs when the program asks for event n + 1, so it sees the screen and the
// views as they are at that moment.
class ProbeTerminal : public ScriptedTerminal {
  public:
    using ScriptedTerminal::ScriptedTerminal;
    void probe(std::function<void()> check) { probes_.push_back({queued_, std::move(check)}); }
    void key(uint16_t code, uint8_t shift = 0) {
        pushKey(code, shift);
        ++queued_;
    }
    void mouse(TerminalEvent::Kind kind, int x, int y, uint8_t buttons = mbLeftButton) {
        pushMouse(kind, x, y, buttons);
        ++queued_;
    }
    void resize(int width, int height) {
        pushResize(width, height);
        ++queued_;
    }
    // Each character as typed on a UTF-8 terminal.
    void utf8(std::string_view text) {
        for (size_t pos = 0; pos < text.size();) {
            const size_t start = pos;
            cp437::decodeUtf8(text, pos);
            pushUtf8(text.substr(start, pos - start));
            ++queued_;
        }
    }
    void paste(std::string_view utf8Text) {
        pushPaste(utf8Text);
        ++queued_;
    }
    void wheel(int x, int y, int notches) {
        pushWheel(x, y, notches);
        ++queued_;
    }
    bool readEvent(TerminalEvent& event, int timeoutMs) override {
        while (!probes_.empty() && probes_.front().first == read_) {
            auto check = std::move(probes_.front().second);
            probes_.pop_front();
            check();
        }
        bool got = ScriptedTerminal::readEvent(event, timeoutMs);
        if (got) ++read_;
        return got;
    }
    bool probesDone() const { return probes_.empty(); }

  private:
    std::deque<std::pair<int, std::function<void()>>> probes_;
    int queued_ = 0;
    int read_ = 0;
};

// A help topic of one paragraph whose cross references are the given words in it.
struct TopicSource {
    std::vector<uint16_t> contexts;
    std::string text;
    std::vector<std::pair<std::string, uint16_t>> refs;  // word in the text, its target
};

inline void writeHelpFile(const std::string& path, const std::vector<TopicSource>& topics) {
    registerHelpTypes();
    FileOStream out(path);
    HelpFileWriter writer(out);
    for (const TopicSource& source : topics) {
        HelpTopic topic;
        topic.paragraphs.push_back({source.text, true});
        for (const auto& [word, target] : source.refs)
            topic.crossRefs.push_back({static_cast<uint32_t>(source.text.find(word)),
                                       static_cast<uint16_t>(word.size()), target});
        writer.addTopic(topic, source.contexts);
    }
    writer.finish();
    out.close();
}

// The whole program on a memory terminal of 80 by 25, with PELTO_HOME in a fresh directory.
struct AppFixture : ::testing::Test {
    std::filesystem::path home;
    ProbeTerminal terminal{80, 25};
    std::unique_ptr<EditorApp> app;
    CommandSet savedCommands = View::currentCommands();  // the program changes the shared set

    AppFixture() {
        home = std::filesystem::temp_directory_path() /
               ("pelto-app-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(home);
        setenv("PELTO_HOME", home.c_str(), 1);
    }
    ~AppFixture() override {
        app.reset();
        View::currentCommands() = savedCommands;
        unsetenv("PELTO_HOME");
        std::filesystem::remove_all(home);
    }
    void start() {
        app = std::make_unique<EditorApp>(terminal);
        app->redrawAll();
        terminal.flush();
    }
    std::string file(const char* name) const { return (home / name).string(); }

    // Keys for whatever reads input next: a modal loop, or pump().
    void typeKeys(std::string_view text) {
        for (char c : text) terminal.key(static_cast<uint8_t>(c));
    }
    // Handles a command and then all queued input.
    void command(uint16_t cmd) {
        Event e = Event::command(cmd);
        app->handleEvent(e);
        pump(*app, terminal);
    }
    static std::string textOf(const MailEditor& editor) {
        std::string out(static_cast<size_t>(editor.textLength), '\0');
        editor.copyOut(out.data(), 0, editor.textLength - 1);
        return out;
    }
    static std::string readFile(const std::string& path) { return test::readFile(path); }
    // Letters, digits, punctuation and umlauts; no blanks or frame lines, so that a text wrapped
    // in a message box reads as one.
    static std::string essence(std::string_view cp437Text) {
        std::string out;
        for (char c : cp437Text) {
            const auto b = static_cast<uint8_t>(c);
            if ((b > ' ' && b < 0x7F) || (b >= 0x80 && (b < 0xB0 || b > 0xDF))) out += c;
        }
        return out;
    }
    // True when the UTF-8 text shows on the screen, also across the rows of a message box.
    bool shows(std::string_view utf8) {
        std::string screen;
        for (int y = 0; y < terminal.size().y; ++y) screen += terminal.rowText(y);
        return essence(screen).find(essence(cp437::fromUtf8(utf8))) != std::string::npos;
    }
};

}  // namespace pelto::test
