/*
 * Sets up two editors in one application, a visible one that takes the keys and a hidden one that
 * serves as the clipboard. The global clipboardEditor links them for the lifetime of the fixture.
 * Tests can open further windows and send them whole key sequences.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editor_fixture.hpp"
#include "test_keys.hpp"

namespace pelto::test {

// The selected bytes of an editor.
inline std::string selectedText(const TextBuffer& b) {
    return textOf(b).substr(b.markStart, b.markEnd - b.markStart);
}

// An editing window in front of a hidden clipboard window, as the application sets them up.
template <class EditorType>
struct ClipboardFixtureOf : EditorFixtureOf<EditorType> {
    using EditorFixtureOf<EditorType>::app;
    using EditorFixtureOf<EditorType>::window;
    using EditorFixtureOf<EditorType>::press;
    using EditorFixtureOf<EditorType>::run;
    EditorWindowOf<Editor>* clipWindow = nullptr;
    Editor* clip = nullptr;

    explicit ClipboardFixtureOf(int32_t clipCapacity = 1 << 16, int32_t capacity = 1 << 16)
        : EditorFixtureOf<EditorType>(Rect(0, 0, 80, 23), capacity) {
        clipWindow = openWindow(clipCapacity);
        clip = clipWindow->editor;
        clip->recordUndo = false;
        clipWindow->hide();
        // The keys of the test must reach the editing window, not the clipboard window opened
        // after it.
        window->select();
        clipboardEditor = clip;
        run();
    }
    // The application, which owns the clipboard's window, is destroyed after this body, so the
    // global pointer is cleared while its target still exists.
    ~ClipboardFixtureOf() override { clipboardEditor = nullptr; }

    template <class OpenedType = Editor>
    EditorWindowOf<OpenedType>* openWindow(int32_t capacity = 1 << 16) {
        return static_cast<EditorWindowOf<OpenedType>*>(app.insertWindow(
            std::make_unique<EditorWindowOf<OpenedType>>(Rect(5, 2, 60, 15), capacity)));
    }
    // Queues the whole sequence first and lets the application work through it in one run.
    void pressAll(const std::vector<Key>& keys) {
        for (const Key& k : keys) press(k.code, k.shift);
        run();
    }
};

using ClipboardFixture = ClipboardFixtureOf<Editor>;

}  // namespace pelto::test
