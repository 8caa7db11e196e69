#pragma once

#include <string>
#include <vector>

#include "framework/view.hpp"

namespace pelto {

// A key of the status line; an empty text makes it invisible (it still turns its key into
// its command).
struct StatusItem {
    std::string text;  // CP437, hot part between "~" ("~F1~ Hilfe")
    uint16_t keyCode = 0;
    uint16_t command = 0;
};

// The keys shown while the current help context lies in min … max.
struct StatusDef {
    uint16_t min = 0;
    uint16_t max = 0xFFFF;
    std::vector<StatusItem> items;
};

// The bottom row: shows the keys of the definition that matches the current help context,
// turns those keys (and clicks on them) into commands. Keys are looked up from the first entry.
class StatusLine : public View {
  public:
    StatusLine(const Rect& bounds, std::vector<StatusDef> defs);

    void draw() override;
    void handleEvent(Event& event) override;
    Palette getPalette() const override;
    // Chooses the definition for the current help context and redraws when it changed.
    void update();
    // A text shown right of the keys for a help context; none by default.
    virtual std::string hint(uint16_t helpCtx);

    // The columns the keys and the hint take from the left edge; 0 when nothing is shown.
    int usedWidth();

  private:
    struct Shown {
        int x;
        int length;
        const StatusItem* item;
    };
    // The keys that fit, with their columns.
    std::vector<Shown> shownItems() const;
    int hintColumn(const std::vector<Shown>& shown) const;
    const StatusItem* itemAt(Point local) const;
    void findItems();

    std::vector<StatusDef> defs_;
    const StatusDef* current_ = nullptr;
    uint16_t lastHelpCtx_ = 0xFFFF;
};

}  // namespace pelto
