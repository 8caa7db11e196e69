#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/command_set.hpp"
#include "framework/commands.hpp"
#include "framework/draw_buffer.hpp"
#include "framework/event.hpp"
#include "platform/geometry.hpp"

namespace pelto {

class Group;

// View state bits.
constexpr uint16_t sfVisible = 0x0001;
constexpr uint16_t sfCursorVis = 0x0002;
constexpr uint16_t sfCursorIns = 0x0004;  // block cursor
constexpr uint16_t sfShadow = 0x0008;
constexpr uint16_t sfActive = 0x0010;
constexpr uint16_t sfSelected = 0x0020;
constexpr uint16_t sfFocused = 0x0040;
constexpr uint16_t sfDragging = 0x0080;
constexpr uint16_t sfDisabled = 0x0100;
constexpr uint16_t sfModal = 0x0200;
constexpr uint16_t sfDefault = 0x0400;
constexpr uint16_t sfExposed = 0x0800;

// View option bits.
constexpr uint16_t ofSelectable = 0x0001;
constexpr uint16_t ofTopSelect = 0x0002;
constexpr uint16_t ofFirstClick = 0x0004;
constexpr uint16_t ofFramed = 0x0008;
constexpr uint16_t ofPreProcess = 0x0010;
constexpr uint16_t ofPostProcess = 0x0020;
constexpr uint16_t ofTileable = 0x0080;
constexpr uint16_t ofCenterX = 0x0100;
constexpr uint16_t ofCenterY = 0x0200;
constexpr uint16_t ofCentered = 0x0300;
constexpr uint16_t ofValidate = 0x0400;

// Grow modes: which edges follow the owner's bottom-right corner when it is resized.
constexpr uint8_t gfGrowLoX = 0x01;
constexpr uint8_t gfGrowLoY = 0x02;
constexpr uint8_t gfGrowHiX = 0x04;
constexpr uint8_t gfGrowHiY = 0x08;
constexpr uint8_t gfGrowAll = 0x0F;
constexpr uint8_t gfGrowRel = 0x10;

// Drag modes.
constexpr uint8_t dmDragMove = 0x01;
constexpr uint8_t dmDragGrow = 0x02;
constexpr uint8_t dmLimitLoX = 0x10;
constexpr uint8_t dmLimitLoY = 0x20;
constexpr uint8_t dmLimitHiX = 0x40;
constexpr uint8_t dmLimitHiY = 0x80;
constexpr uint8_t dmLimitAll = 0xF0;

// A palette maps a view's colour indexes (1-based) into its owner's; the application's palette
// holds the attributes themselves. An empty palette passes indexes through unchanged.
using Palette = std::string_view;

// Selection modes of Group::setCurrent.
enum class SelectMode { normal, enter, leave };

// The base of everything on screen: a rectangle in its owner's coordinates that draws itself
// and handles events.
class View {
  public:
    explicit View(const Rect& bounds);
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // --- geometry
    Rect getBounds() const { return Rect(origin, origin + size); }
    Rect getExtent() const { return Rect(0, 0, size.x, size.y); }
    Rect getClipRect() const;
    virtual void changeBounds(const Rect& bounds);
    void setBounds(const Rect& bounds);
    void locate(Rect bounds);
    void moveTo(int x, int y);
    void growTo(int x, int y);
    virtual void sizeLimits(Point& min, Point& max);
    virtual void calcBounds(Rect& bounds, Point delta);
    Point makeGlobal(Point local) const;
    Point makeLocal(Point global) const;
    bool containsMouse(const Event& event) const;
    // Moves or sizes the view with the mouse (from a mouse-down event) or with the keyboard.
    void dragView(Event& event, uint8_t mode, Rect limits, Point minSize, Point maxSize);

    // --- drawing
    virtual void draw();
    void drawView();
    bool exposed() const;
    virtual Palette getPalette() const;
    // The attribute for this view's palette index, mapped through every owner.
    uint8_t getColor(uint8_t index) const;
    // Two attributes at once: low byte index → low byte attribute, high byte → high byte.
    uint16_t getColorPair(uint16_t indexes) const;
    void writeBuf(int x, int y, int w, int h, const DrawBuffer& buffer);
    void writeLine(int x, int y, int w, int h, const DrawBuffer& buffer);
    void writeCells(int x, int y, const Cell* cells, int count);
    // Sounds the terminal's bell.
    void beep();
    // Whether the terminal shows the block cursor (sfCursorIns) unlike the normal one.
    static bool cursorShapeShown();
    void writeChar(int x, int y, uint8_t ch, uint8_t colorIndex, int count);
    void writeStr(int x, int y, std::string_view text, uint8_t colorIndex);

    // --- cursor
    void setCursor(int x, int y);
    void showCursor();
    void hideCursor();
    void blockCursor();
    void normalCursor();

    // --- state
    virtual void setState(uint16_t flag, bool enable);
    bool getState(uint16_t flag) const { return (state & flag) == flag; }
    void show();
    void hide();
    void select();
    bool focus();
    void makeFirst();
    void putInFrontOf(View* target);
    View* nextView() const;  // the view behind this one in its owner, or null
    View* prevView() const;  // the view in front of this one, or null
    View* topView();
    virtual bool valid(uint16_t command);
    virtual uint16_t getHelpCtx();

    // --- events
    virtual void handleEvent(Event& event);
    virtual void getEvent(Event& event);
    virtual void putEvent(const Event& event);
    // Waits for the next mouse event of the mask; false when the button was released.
    bool mouseEvent(Event& event, uint16_t mask);
    void clearEvent(Event& event);
    virtual uint16_t execute();
    virtual void endModal(uint16_t command);

    // --- data exchange with dialogs: a plain record in the order of the controls
    virtual size_t dataSize() const { return 0; }
    virtual void getData(void* /*record*/) {}
    virtual void setData(const void* /*record*/) {}

    // --- the command set shared by every view
    static bool commandEnabled(uint16_t command);
    static void enableCommand(uint16_t command);
    static void disableCommand(uint16_t command);
    static void enableCommands(const CommandSet& commands);
    static void disableCommands(const CommandSet& commands);
    static CommandSet& currentCommands();
    static bool& commandSetChanged();

    Group* owner = nullptr;
    Point origin;
    Point size;
    Point cursor;
    uint8_t growMode = 0;
    uint8_t dragMode = dmLimitLoY;
    uint16_t helpCtx = hcNoContext;
    uint16_t state = sfVisible;
    uint16_t options = 0;
    uint16_t eventMask = evMouseDown | evKeyDown | evCommand;

  protected:
    // Lets a derived view start with its own bounds change without invoking overrides.
    void setBoundsOnly(const Rect& bounds);
};

// Sends an event to a view directly; returns the info pointer of the event when a view cleared
// it (the one that answered), else null.
void* message(View* receiver, uint16_t what, uint16_t command, void* info);

}  // namespace pelto
