#pragma once

#include <cstdint>

#include "framework/cluster.hpp"
#include "framework/view.hpp"

namespace pelto {

// Broadcasts of the selectors to their dialog when the user picks a value; the info pointer is
// the selector.
constexpr uint16_t cmdColourForegroundChanged = 71;
constexpr uint16_t cmdColourBackgroundChanged = 72;
constexpr uint16_t cmdColourSet = 73;

// A grid of colours, four to a row, three cells each: 16 foreground colours or 8 background
// colours. The chosen one carries a mark. Arrows and clicks choose at once.
class ColourSelector : public View {
  public:
    enum class Kind { foreground, background };

    ColourSelector(const Rect& bounds, Kind kind);

    void draw() override;
    void handleEvent(Event& event) override;
    Palette getPalette() const override;

    // Shows a colour without telling the owner.
    void setColour(uint8_t colour);
    uint8_t colour() const { return colour_; }
    int colourCount() const { return kind == Kind::foreground ? 16 : 8; }

    const Kind kind;

  private:
    void choose(int colour);

    uint8_t colour_ = 0;
};

// The attribute choices of a monochrome screen: "Normal", "Highlight", "Underline", "Inverse".
class MonoSelector : public RadioButtons {
  public:
    explicit MonoSelector(const Rect& bounds);

    void press(int item) override;
    void movedTo(int item) override;
    // Shows the choice nearest to an attribute without telling the owner.
    void setAttribute(uint8_t attribute);
    uint8_t attribute() const;

    static constexpr uint8_t attributes[] = {0x07, 0x0F, 0x01, 0x70};
};

// The sample of the element being edited: "Text " repeated in its attribute.
class ColourDisplay : public View {
  public:
    explicit ColourDisplay(const Rect& bounds);

    void draw() override;
    void setAttribute(uint8_t attribute);
    uint8_t attribute() const { return attribute_; }

  private:
    uint8_t attribute_ = 0;
};

}  // namespace pelto
