#include "framework/group.hpp"

#include <algorithm>

#include "framework/event_guard.hpp"

namespace pelto {

Group::Group(const Rect& bounds) : View(bounds) {
    options |= ofSelectable;
    eventMask = 0xFFFF;
}

Group::~Group() {
    current = nullptr;
    // Owners are cleared before owned_ destroys its views, so no child refers back to a group
    // being torn down. Children that are not in owned_ live on without an owner.
    for (View* v : children_) v->owner = nullptr;
    children_.clear();
    owned_.clear();
}

View* Group::insert(std::unique_ptr<View> view) {
    return insertBefore(std::move(view), first());
}

View* Group::insertBefore(std::unique_ptr<View> view, View* target) {
    View* p = view.get();
    owned_.push_back(std::move(view));
    insertView(p, target);
    return p;
}

// A target that is null or no child of this group puts the view at the back. A view that already
// has an owner is left alone.
void Group::insertView(View* p, View* target) {
    if (p == nullptr || p->owner != nullptr) return;
    // A view 60 wide in a group 80 wide gets x = 10.
    if (p->options & ofCenterX) p->origin.x = (size.x - p->size.x) / 2;
    if (p->options & ofCenterY) p->origin.y = (size.y - p->size.y) / 2;
    // The view is linked in hidden, then visible and active are switched on through setState, so
    // that their side effects run with the owner already set.
    uint16_t saved = p->state;
    p->state &= ~sfVisible;
    p->owner = this;
    auto it = std::find(children_.begin(), children_.end(), target);
    children_.insert(it, p);
    if (saved & sfVisible) p->setState(sfVisible, true);
    if (saved & sfActive) p->setState(sfActive, true);
}

std::unique_ptr<View> Group::remove(View* p) {
    auto it = std::find(children_.begin(), children_.end(), p);
    if (it == children_.end()) return nullptr;
    bool wasVisible = p->state & sfVisible;
    // Erased before a new current view is sought, otherwise firstMatch could pick the same view
    // again.
    children_.erase(it);
    if (current == p) {
        if (state & sfFocused) p->setState(sfFocused, false);
        p->setState(sfSelected, false);
        current = nullptr;
        setCurrent(firstMatch(sfVisible, ofSelectable), SelectMode::normal);
    }
    p->owner = nullptr;
    p->state &= ~sfExposed;
    if (wasVisible) drawView();
    // Stays null for a view that came in through insertView, as its caller still owns it.
    std::unique_ptr<View> result;
    auto own = std::find_if(owned_.begin(), owned_.end(), [p](auto& u) { return u.get() == p; });
    if (own != owned_.end()) {
        result = std::move(*own);
        owned_.erase(own);
    }
    return result;
}

void Group::forEach(const std::function<void(View*)>& action) {
    // The action may insert or remove children, so the walk uses a copy and skips views that have
    // left the group.
    auto copy = children_;
    for (View* v : copy)
        if (v->owner == this) action(v);
}

View* Group::firstThat(const std::function<bool(View*)>& test) {
    for (View* v : children_)
        if (test(v)) return v;
    return nullptr;
}

View* Group::firstMatch(uint16_t aState, uint16_t aOptions) {
    return firstThat([&](View* v) {
        return (v->state & aState) == aState && (v->options & aOptions) == aOptions;
    });
}

void Group::draw() {
    drawSubViews();
}

void Group::drawSubViews() {
    // Clipping keeps every cell to the view in front, so the order only matters for speed.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) (*it)->drawView();
}

void Group::changeBounds(const Rect& bounds) {
    // Must be computed before setBounds overwrites size. Growing from 40 to 50 columns gives
    // delta.x = 10; a mere move gives zero and leaves the children as they are.
    Point delta = (bounds.b - bounds.a) - size;
    setBounds(bounds);
    if (delta.x != 0 || delta.y != 0) {
        for (View* v : children_) {
            Rect r;
            v->calcBounds(r, delta);
            v->changeBounds(r);
        }
    }
    drawView();
}

void Group::doHandleEvent(View* view, Event& event) {
    if (view == nullptr) return;
    // A disabled view misses mouse and focused events but still receives broadcasts.
    if ((view->state & sfDisabled) && (event.what & (positionalEvents | focusedEvents))) return;
    if (view->eventMask & event.what) view->handleEvent(event);
}

void Group::handleEvent(Event& event) {
    View::handleEvent(event);
    // Focused events pass through three rounds: views with ofPreProcess, the current view, then
    // those with ofPostProcess. A handler that consumes the event sets it to evNothing, which
    // stops the remaining rounds. phase tells a handler which round it is in.
    if (event.what & focusedEvents) {
        phase = Phase::preProcess;
        for (View* v : std::vector<View*>(children_)) {
            if (event.what == evNothing) break;
            if (v->owner == this && (v->options & ofPreProcess)) doHandleEvent(v, event);
        }
        phase = Phase::focused;
        if (event.what != evNothing) doHandleEvent(current, event);
        phase = Phase::postProcess;
        for (View* v : std::vector<View*>(children_)) {
            if (event.what == evNothing) break;
            if (v->owner == this && (v->options & ofPostProcess)) doHandleEvent(v, event);
        }
        phase = Phase::focused;
    } else if (event.what & positionalEvents) {
        // Only the frontmost child under the mouse gets the event, even if it ignores it.
        View* target = firstThat([&](View* v) { return v->containsMouse(event); });
        doHandleEvent(target, event);
    } else if (event.what != evNothing) {
        for (View* v : std::vector<View*>(children_)) {
            if (event.what == evNothing) break;
            if (v->owner == this) doHandleEvent(v, event);
        }
    }
}

void Group::setState(uint16_t flag, bool enable) {
    View::setState(flag, enable);
    // Active and dragging concern all children, focus only the current one, and exposure only
    // those that are visible.
    if (flag & (sfActive | sfDragging))
        for (View* v : children_) v->setState(flag & (sfActive | sfDragging), enable);
    if ((flag & sfFocused) && current) current->setState(sfFocused, enable);
    if (flag & sfExposed)
        for (View* v : children_)
            if (v->state & sfVisible) v->setState(sfExposed, enable);
}

bool Group::valid(uint16_t command) {
    // Leaving a field asks just the current view, and only if it has ofValidate. Other commands
    // need the consent of all children; the first refusal ends the search.
    if (command == cmdReleasedFocus)
        return current == nullptr || !(current->options & ofValidate) || current->valid(command);
    for (View* v : std::vector<View*>(children_))
        if (!v->valid(command)) return false;
    return true;
}

uint16_t Group::getHelpCtx() {
    uint16_t h = current ? current->getHelpCtx() : hcNoContext;
    return h == hcNoContext ? View::getHelpCtx() : h;
}

uint16_t Group::execute() {
    do {
        endState = 0;
        do {
            Event e;
            getEvent(e);
            handleGuarded(*this, e);
        } while (endState == 0);
    } while (!valid(endState));
    return endState;
}

void Group::endModal(uint16_t command) {
    if (state & sfModal)
        endState = command;
    else
        View::endModal(command);
}

uint16_t Group::execView(View* p) {
    if (p == nullptr) return cmdCancel;
    uint16_t savedOptions = p->options;
    Group* savedOwner = p->owner;
    View* savedCurrent = current;
    CommandSet savedCommands = currentCommands();
    // While it runs, the modal view cannot be picked by selectNext or firstMatch.
    p->options &= ~ofSelectable;
    p->setState(sfModal, true);
    // A view without an owner is inserted just for this call and taken out again below; one that
    // already has an owner stays where it is.
    if (savedOwner == nullptr) insertView(p, first());
    setCurrent(p, SelectMode::enter);
    uint16_t result = p->execute();
    // The previous view is current again before the modal one leaves, so that removing it
    // selects no stand-in that restoring would then deselect.
    setCurrent(savedCurrent, SelectMode::leave);
    if (savedOwner == nullptr) remove(p);
    p->setState(sfModal, false);
    p->options = savedOptions;
    // Command changes made during the modal run are undone, and the change is flagged only if the
    // sets differ.
    if (!(savedCommands == currentCommands())) {
        currentCommands() = savedCommands;
        commandSetChanged() = true;
    }
    return result;
}

// With enter the old view keeps its selected and focused state beneath the modal one. With leave
// that view becomes current again without being selected a second time.
void Group::setCurrent(View* p, SelectMode mode) {
    if (current == p) return;
    if (current && mode != SelectMode::enter) {
        current->setState(sfSelected, false);
        if (state & sfFocused) current->setState(sfFocused, false);
    }
    if (p && mode != SelectMode::leave) p->setState(sfSelected, true);
    if (p && (state & sfFocused)) p->setState(sfFocused, true);
    current = p;
}

void Group::selectNext(bool forwards) {
    if (current == nullptr) return;
    // Tab order is insertion order, the reverse of front-to-back.
    auto n = static_cast<long>(children_.size());
    auto idx = std::find(children_.begin(), children_.end(), current) - children_.begin();
    // Starts at 1 to pass over the current view and wraps around: with three children and index 0,
    // forwards tries 2, then 1. If none qualifies, the current view stays.
    for (long i = 1; i < n; ++i) {
        long k = forwards ? (idx - i + n) % n : (idx + i) % n;
        View* v = children_[static_cast<size_t>(k)];
        if ((v->state & sfVisible) && !(v->state & sfDisabled) && (v->options & ofSelectable)) {
            v->select();
            return;
        }
    }
}

bool Group::focusNext(bool forwards) {
    View* before = current;
    if (current && (current->options & ofValidate) && !current->valid(cmdReleasedFocus))
        return false;
    selectNext(forwards);
    // False means there was no current view; if there was one the result is true, even when no
    // other view could take over.
    return current != before || before != nullptr;
}

// Places p directly in front of target, or at the back when target is null or not found. Nothing
// is redrawn here.
void Group::moveBehind(View* p, View* target) {
    auto it = std::find(children_.begin(), children_.end(), p);
    if (it == children_.end()) return;
    children_.erase(it);
    children_.insert(std::find(children_.begin(), children_.end(), target), p);
}

size_t Group::dataSize() const {
    size_t n = 0;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) n += (*it)->dataSize();
    return n;
}

// Walks back to front, in step with dataSize and setData. Fields of 80 and 2 bytes, inserted in
// that order, lie at offsets 0 and 80.
void Group::getData(void* record) {
    auto* bytes = static_cast<unsigned char*>(record);
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        (*it)->getData(bytes);
        bytes += (*it)->dataSize();
    }
}

void Group::setData(const void* record) {
    auto* bytes = static_cast<const unsigned char*>(record);
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        (*it)->setData(bytes);
        bytes += (*it)->dataSize();
    }
}

}  // namespace pelto
