#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor.hpp"
#include "editor/editor_indicator.hpp"
#include "editor/long_scroll_bar.hpp"
#include "editor/text_buffer_fakes.hpp"
#include "framework/desktop.hpp"
#include "framework/window.hpp"
#include "support/test_app.hpp"

namespace pelto::test {

// An editor whose text is written as UTF-8, so that it keeps characters that CP437 lacks.
class Utf8Editor : public Editor {
  public:
    using Editor::Editor;
    bool utf8Text() const override { return true; }
};

// An editor that logs the calls of the hooks that later layers fill.
class RecordingEditor : public Editor {
  public:
    using Editor::Editor;
    bool copyToClipboard() override {
        calls.push_back("copy");
        return true;
    }
    void cutToClipboard() override { calls.push_back("cut"); }
    void pasteFromClipboard() override { calls.push_back("paste"); }
    void undoLast() override { calls.push_back("undo"); }
    void redoLast() override { calls.push_back("redo"); }
    void openFind() override { calls.push_back("find"); }
    void openReplace() override { calls.push_back("replace"); }
    void runFindReplace() override { calls.push_back("again"); }

    std::vector<std::string> calls;
};

// A window laid out and coloured like an edit window: ten palette entries (9 and 10 are the
// quote and header entries 128 and 129), the two scroll bars and the indicator on the frame,
// hidden until the editor makes them show.
template <class EditorType>
class EditorWindowOf : public Window {
  public:
    EditorWindowOf(const Rect& bounds, int32_t capacity) : Window(bounds, "T", 1) {
        const int w = bounds.width();
        const int h = bounds.height();
        hScroll = addHidden(std::make_unique<LongScrollBar>(Rect(18, h - 1, w - 2, h)));
        vScroll = addHidden(std::make_unique<LongScrollBar>(Rect(w - 1, 1, w, h - 1)));
        indicator = addHidden(std::make_unique<EditorIndicator>(Rect(2, h - 1, 16, h)));
        auto e = std::make_unique<EditorType>(Rect(1, 1, w - 1, h - 1), hScroll, vScroll, indicator,
                                              capacity);
        e->initStore();
        e->wrapColumn = 70;
        editor = add(std::move(e));
    }
    Palette getPalette() const override {
        return "\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x80\x81\x8A";
    }

    template <class T>
    T* addHidden(std::unique_ptr<T> view) {
        view->hide();
        return add(std::move(view));
    }

    LongScrollBar* hScroll;
    LongScrollBar* vScroll;
    EditorIndicator* indicator;
    EditorType* editor;
};
using EditorTestWindow = EditorWindowOf<RecordingEditor>;

// Application attributes of the editor's entries in a blue edit window under the identity
// palette.
inline constexpr uint8_t normalAttr = 13;
inline constexpr uint8_t selectedAttr = 14;
inline constexpr uint8_t quoteAttr = 128;
inline constexpr uint8_t headerAttr = 129;

// A scripted terminal that can keep the mouse button held for a number of empty reads (each
// one an auto-repeat for the application) before it releases it.
class HoldingTerminal : public ScriptedTerminal {
  public:
    using ScriptedTerminal::ScriptedTerminal;
    void holdThenRelease(int reads, Point where) {
        holdReads_ = reads;
        releaseAt_ = where;
        holding_ = true;
    }
    bool readEvent(TerminalEvent& event, int timeoutMs) override {
        if (holding_ && inputEmpty()) {
            if (holdReads_-- > 0) return false;
            holding_ = false;
            pushMouse(TerminalEvent::Kind::mouseUp, releaseAt_.x, releaseAt_.y);
        }
        return ScriptedTerminal::readEvent(event, timeoutMs);
    }

  private:
    bool holding_ = false;
    int holdReads_ = 0;
    Point releaseAt_;
};

// Loads text in which "|" marks the cursor and "[" "]" the selection.
inline void loadMarked(TextBuffer& b, std::string_view marked) {
    std::string text;
    TextPos caret = -1, start = -1, end = -1;
    for (char c : marked) {
        const auto here = static_cast<TextPos>(text.size());
        if (c == '|')
            caret = here;
        else if (c == '[')
            start = here;
        else if (c == ']')
            end = here;
        else
            text += c;
    }
    loadText(b, text);
    if (start < 0) start = end = caret < 0 ? 0 : caret;
    b.setMarks(start, end, caret == start);
}

// The text with the markers of loadMarked().
inline std::string markedText(const TextBuffer& b) {
    std::string out;
    const std::string text = textOf(b);
    for (TextPos i = 0; i <= static_cast<TextPos>(text.size()); ++i) {
        if (b.hasMarked() && i == b.markStart) out += '[';
        if (i == b.cursor) out += '|';
        if (b.hasMarked() && i == b.markEnd) out += ']';
        if (i < static_cast<TextPos>(text.size())) out += text[i];
    }
    return out;
}

// An application on the memory terminal with one edit-like window filling the desktop.
template <class EditorType>
struct EditorFixtureOf : ::testing::Test {
    // The command set is shared by every view: the editor's changes must not outlive the test.
    const CommandSet savedCommands = View::currentCommands();
    HoldingTerminal terminal{80, 25};
    Application app{terminal};
    EditorWindowOf<EditorType>* window = nullptr;
    EditorType* editor = nullptr;

    explicit EditorFixtureOf(Rect bounds = Rect(0, 0, 80, 23), int32_t capacity = 1 << 16) {
        app.setPalette(identityPalette());
        window = static_cast<EditorWindowOf<EditorType>*>(
            app.insertWindow(std::make_unique<EditorWindowOf<EditorType>>(bounds, capacity)));
        editor = window->editor;
        app.redrawAll();
    }
    ~EditorFixtureOf() override { View::currentCommands() = savedCommands; }

    void load(std::string_view marked) { loadMarked(*editor, marked); }
    std::string marked() const { return markedText(*editor); }

    void press(uint16_t key, uint8_t shift = 0) { terminal.pushKey(key, shift); }
    void run() { pump(app, terminal); }

    // Screen position of an editor cell.
    Point screenOf(int x, int y) const { return editor->makeGlobal({x, y}); }
    Cell editorCell(int x, int y) const {
        const Point p = screenOf(x, y);
        return terminal.cell(p.x, p.y);
    }
    std::string editorRow(int y) const {
        const Point p = screenOf(0, y);
        return terminal.text(p.x, p.y, editor->size.x);
    }
};

using EditorFixture = EditorFixtureOf<RecordingEditor>;

}  // namespace pelto::test
