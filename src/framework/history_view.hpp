#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/list_viewer.hpp"
#include "framework/window.hpp"

namespace pelto {

class InputLine;

// The entries of one input history list, newest first. Choosing one ends the history window's
// modal run with OK.
class HistoryViewer : public ListViewer {
  public:
    HistoryViewer(const Rect& bounds, ScrollBar* vScrollBar, uint8_t historyId);

    std::string getText(int item, int maxLen) const override;
    // An entry with characters CP437 lacks shows them, not the stand-ins the list holds.
    void drawItem(DrawBuffer& b, int item, int x, int width) const override;
    bool selectItem(int item) override;
    Palette getPalette() const override;

    uint8_t historyId;
};

// The framed list that drops down over an input line. Esc, the close icon or a click outside
// cancel it.
class HistoryWindow : public Window {
  public:
    HistoryWindow(const Rect& bounds, uint8_t historyId);

    void handleEvent(Event& event) override;
    Palette getPalette() const override;
    // The focused entry.
    std::string getSelection() const;

    HistoryViewer* viewer;
};

// The small arrow button beside an input line. A click on it, or Down while the line has the
// focus, opens the line's history list; the entry chosen there replaces the line's text. When
// the dialog is confirmed, the line's text becomes the newest entry of the list.
class HistoryView : public View {
  public:
    HistoryView(const Rect& bounds, InputLine* link, uint8_t historyId);

    void draw() override;
    void handleEvent(Event& event) override;
    Palette getPalette() const override;

    InputLine* link;  // observed; lives in the same dialog
    uint8_t historyId;

  private:
    void openList();
};

}  // namespace pelto
