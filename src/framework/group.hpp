#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "framework/view.hpp"

namespace pelto {

// A view made of views. Children are kept front to back; the front one draws last and gets
// the mouse first. The group owns the children given to it with insert().
class Group : public View {
  public:
    enum class Phase { focused, preProcess, postProcess };

    explicit Group(const Rect& bounds);
    ~Group() override;

    // Puts the view in front of all children (or before target) and takes ownership.
    View* insert(std::unique_ptr<View> view);
    View* insertBefore(std::unique_ptr<View> view, View* target);
    template <class T>
    T* add(std::unique_ptr<T> view) {
        return static_cast<T*>(insert(std::move(view)));
    }
    // Inserts a view that stays owned by the caller (a modal dialog being executed).
    void insertView(View* view, View* target);
    // Takes the view out; returns ownership when the group owned it.
    std::unique_ptr<View> remove(View* view);

    const std::vector<View*>& children() const { return children_; }
    View* first() const { return children_.empty() ? nullptr : children_.front(); }
    View* current = nullptr;
    Phase phase = Phase::focused;

    void forEach(const std::function<void(View*)>& action);  // front to back
    View* firstThat(const std::function<bool(View*)>& test);
    View* firstMatch(uint16_t state, uint16_t options);

    void draw() override;
    void redraw() { drawSubViews(); }
    void drawSubViews();
    void changeBounds(const Rect& bounds) override;
    void handleEvent(Event& event) override;
    void setState(uint16_t flag, bool enable) override;
    bool valid(uint16_t command) override;
    uint16_t getHelpCtx() override;
    uint16_t execute() override;
    void endModal(uint16_t command) override;
    uint16_t execView(View* view);

    void setCurrent(View* view, SelectMode mode);
    void selectNext(bool forwards);
    bool focusNext(bool forwards);
    void moveBehind(View* view, View* target);

    size_t dataSize() const override;
    void getData(void* record) override;
    void setData(const void* record) override;

    uint16_t endState = 0;

  private:
    void focusView(View* view, bool enable);
    void selectView(View* view, bool enable);
    static void doHandleEvent(View* view, Event& event);

    std::vector<View*> children_;
    std::vector<std::unique_ptr<View>> owned_;
};

}  // namespace pelto
