#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/group.hpp"

namespace pelto {

class Frame;

// Window flags.
constexpr uint8_t wfMove = 0x01;
constexpr uint8_t wfGrow = 0x02;
constexpr uint8_t wfClose = 0x04;
constexpr uint8_t wfZoom = 0x08;

// Colour schemes of windows; each picks its own range of the application palette.
enum class WindowScheme { blue, cyan, gray };

// A framed, movable group on the desktop with a title and a number (1 … 9 selects it with
// Alt+number; 0 is none).
class Window : public Group {
  public:
    Window(const Rect& bounds, std::string_view title, int number);

    virtual std::string getTitle(int maxLength);
    virtual void close();
    virtual void zoom();
    // Before the screen changes size: notes the window's shape, which a smaller screen may
    // squeeze, so that bringInside can give it back.
    void keepShape();
    // After the screen changed size: moves the window back inside limits as far as it must,
    // then shrinks it to fit, never below its minimum size. A window squeezed so takes back
    // its size and its inner layout once there is room again.
    void bringInside(const Rect& limits);

    void handleEvent(Event& event) override;
    void setState(uint16_t flag, bool enable) override;
    void sizeLimits(Point& min, Point& max) override;
    Palette getPalette() const override;

    std::string title;
    int number = 0;
    uint8_t flags = wfMove | wfGrow | wfClose | wfZoom;
    Rect zoomRect;
    WindowScheme scheme = WindowScheme::blue;
    Frame* frame = nullptr;

    // The smallest size any window may take.
    static constexpr Point minWindowSize{16, 6};

  private:
    // The window as it was before a smaller screen shrank it. Growing back by the difference
    // cannot restore the layout: a view squeezed to nothing grows by more than it lost.
    struct Unshrunk {
        Point size;
        Point shrunkTo;
        std::vector<std::pair<View*, Rect>> children;
    };
    std::optional<Unshrunk> unshrunk_;
};

// The border of a window: lines, title, number, close and zoom icons; dragging it moves or
// sizes the window.
class Frame : public View {
  public:
    explicit Frame(const Rect& bounds);
    void draw() override;
    void handleEvent(Event& event) override;
    void setState(uint16_t flag, bool enable) override;
    Palette getPalette() const override;
};

}  // namespace pelto
