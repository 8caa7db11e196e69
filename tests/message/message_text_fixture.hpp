#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "editor/editor.hpp"
#include "editor/text_buffer_fakes.hpp"

namespace pelto::test {

// A plain editor of fixed capacity, as the message functions get one, with its text set and
// read as a whole.
struct MessageTextFixture : ::testing::Test {
    Editor editor;

    explicit MessageTextFixture(int32_t capacity = 8192)
        : editor(Rect(0, 0, 60, 10), nullptr, nullptr, nullptr, capacity) {
        editor.initStore();
    }

    // Replaces the whole text (CP437) as one edit; the text counts as unmodified afterwards.
    void setText(std::string_view text) {
        editor.setMarks(0, editor.textLength, false);
        editor.replaceMarked(text.data(), static_cast<int32_t>(text.size()), false);
        editor.modified = false;
    }
    std::string text() const { return textOf(editor); }
};

}  // namespace pelto::test
