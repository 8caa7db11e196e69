#pragma once

#include <deque>
#include <memory>
#include <string>

#include "framework/help_file.hpp"
#include "framework/window.hpp"

namespace pelto {

class ScrollBar;

// The help window's own context; the contexts from it on select the help window's status keys.
constexpr uint16_t hcHelpWindow = 61440;

// Shows one topic of a help file and moves between its cross references: Tab and Shift+Tab
// select the next and previous (wrapping around), Enter or a double click follows the selected
// one, a click selects. The scroll bars move the text. Colours: 1 text, 2 cross reference,
// 3 selected cross reference.
class HelpViewer : public View {
  public:
    HelpViewer(const Rect& bounds, ScrollBar* hScrollBar, ScrollBar* vScrollBar, HelpFile& file,
               uint16_t context);

    void draw() override;
    void handleEvent(Event& event) override;
    void changeBounds(const Rect& bounds) override;
    Palette getPalette() const override;

    // Shows the topic of a context, remembering the one it leaves (at most historyLimit).
    void switchToTopic(uint16_t context);
    // Goes back to the topic shown before, without remembering the one it leaves; false when
    // there is none.
    bool previousTopic();

    uint16_t currentContext() const { return context_; }
    int selectedRef() const { return selected_; }
    const HelpLayout& layout() const { return layout_; }
    Point delta;  // the text's row and column at the top-left corner

    static constexpr size_t historyLimit = 11;

  private:
    void showTopic(uint16_t context);
    void selectRef(int index);
    void followSelected();
    void scrollTo(Point to);
    void updateScrollBars();
    int refAt(Point local) const;

    ScrollBar* hScrollBar_;
    ScrollBar* vScrollBar_;
    HelpFile& file_;
    std::unique_ptr<HelpTopic> topic_;
    HelpLayout layout_;
    uint16_t context_ = 0;
    int selected_ = 0;  // index into the layout's cross references
    std::deque<uint16_t> history_;
};

// The program's commands for the help window's status keys.
struct HelpCommands {
    uint16_t index = 0;     // shows topic 0, the overview
    uint16_t previous = 0;  // shows the topic before
};

// A window of 50 by 18, centred, titled "Hilfe", whose viewer fills it but for 2 columns at each
// side and a row at the top and the bottom, with scroll bars on the frame. Its 8 colours (frame
// passive, active, icons, scroll bar, scroll bar icons, text, cross reference, selected cross
// reference) come from the program. Esc closes it.
class HelpWindow : public Window {
  public:
    HelpWindow(std::unique_ptr<HelpFile> file, uint16_t context, std::string palette,
               HelpCommands commands);

    void handleEvent(Event& event) override;
    Palette getPalette() const override;

    HelpViewer* viewer = nullptr;

  private:
    std::unique_ptr<HelpFile> file_;
    std::string palette_;
    HelpCommands commands_;
};

}  // namespace pelto
