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
struct ClipboardFixture : EditorFixtureOf<Editor> {
    EditorWindowOf<Editor>* clipWindow = nullptr;
    Editor* clip = nullptr;

    explicit ClipboardFixture(int32_t clipCapacity = 1 << 16, int32_t capacity = 1 << 16)
        : EditorFixtureOf(Rect(0, 0, 80, 23), capacity) {
        clipWindow = openWindow(clipCapacity);
        clip = clipWindow->editor;
        clip->recordUndo = false;
        clipWindow->hide();
        window->select();
        clipboardEditor = clip;
        run();
    }
    ~ClipboardFixture() override { clipboardEditor = nullptr; }

    EditorWindowOf<Editor>* openWindow(int32_t capacity = 1 << 16) {
        return static_cast<EditorWindowOf<Editor>*>(app.insertWindow(
            std::make_unique<EditorWindowOf<Editor>>(Rect(5, 2, 60, 15), capacity)));
    }
    void pressAll(const std::vector<Key>& keys) {
        for (const Key& k : keys) press(k.code, k.shift);
        run();
    }
};

}  // namespace pelto::test
