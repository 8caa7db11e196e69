/*
 * Checks how static text is laid out by drawing each sample in a dialog and comparing screen rows,
 * including the blanks that fill a row and rows left without text.
 */
#include "framework/static_text.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "dialog_fixture.hpp"

namespace pelto {

using StaticTextTest = test::DialogFixture;

TEST_F(StaticTextTest, CentresBreaksAndWrapsLines) {
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> rows;
    };
    // Centring rounds the left margin down, so "cc" in 5 columns gets 1 blank before and 2 after.
    // A word that does not fit moves down whole, but one wider than the view is cut at its edge.
    const std::vector<Case> cases = {
        {"\x03Hallo", 11, {"   Hallo   ", "           "}},
        {"Eins\rZwei\r\nDrei", 6, {"Eins  ", "Zwei  ", "Drei  "}},
        // Centring lasts until the line break, also on the rows a line wraps onto.
        {"\x03"
         "aa bb cc\rlinks",
         5,
         {"aa bb", " cc  ", "links"}},
        {"Das ist ein langer Satz", 10, {"Das ist   ", "ein langer", "Satz      "}},
        {"abcdefghijkl", 5, {"abcde", "fghij", "kl   "}},
        {"\r\x03mitte", 7, {"       ", " mitte "}},
    };
    for (const Case& c : cases) {
        auto dialog = std::make_unique<Dialog>(Rect(0, 0, 30, 8), "");
        int rows = static_cast<int>(c.rows.size());
        dialog->insert(std::make_unique<StaticText>(Rect(2, 1, 2 + c.width, 1 + rows), c.text));
        View* shown = show(std::move(dialog));
        // View row 1 appears on screen row 2, as the desktop starts one row down.
        for (int r = 0; r < rows; ++r)
            EXPECT_EQ(screen(2, 2 + r, c.width), c.rows[static_cast<size_t>(r)])
                << "text " << c.text << " row " << r;
        EXPECT_EQ(attr(2, 2), test::grayEntry(6));
        app.desktop->remove(shown);
    }
}

}  // namespace pelto
