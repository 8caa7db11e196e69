/*
 * Edits one line of CP437 text, with characters outside that set kept beside it as position and
 * code. Keys, paste and mouse change the text or the cursor, after which the handler scrolls the
 * cursor into view and redraws. Positions count bytes in the text, while widths count screen
 * cells; clusters, rebuilt on demand after a text change, translate between the two and keep the
 * cursor off the middle of a joined character. Edits take a snapshot first, so that a validator's
 * refusal can put text, cursor and selection back together.
 */
#include "framework/input_line.hpp"

#include <algorithm>
#include <cstring>

#include "framework/cluster_drawing.hpp"
#include "platform/keys.hpp"
#include "platform/transliteration.hpp"

namespace pelto {

namespace {
constexpr int maxStringLength = 255;
constexpr uint8_t leftArrow = 0x11;
constexpr uint8_t rightArrow = 0x10;
}  // namespace

InputLine::InputLine(const Rect& bounds, int aMaxLen, std::unique_ptr<Validator> validator)
    : View(bounds),
      maxLen(std::clamp(aMaxLen, 0, maxStringLength)),
      validator_(std::move(validator)) {
    state |= sfCursorVis;
    eventMask |= evPaste;
    options |= ofSelectable | ofFirstClick;
}

Palette InputLine::getPalette() const {
    // Passive, focused, selected text, arrows.
    return "\x13\x13\x14\x15";
}

void InputLine::setValidator(std::unique_ptr<Validator> validator) {
    validator_ = std::move(validator);
}

// One length byte plus maxLen characters. The size doesn't depend on the current text, so the
// fields after this one in a dialog record keep their offsets.
size_t InputLine::dataSize() const {
    return static_cast<size_t>(maxLen) + 1;
}

void InputLine::getData(void* record) {
    // The record is CP437: it never gets the placeholder of a character kept beside the text.
    const std::string text = foreign_.empty() ? data_ : textWithStandIns();
    auto* bytes = static_cast<unsigned char*>(record);
    // Clearing the whole record first leaves no old bytes behind a text shorter than the one
    // stored before.
    std::memset(bytes, 0, dataSize());
    bytes[0] = static_cast<unsigned char>(text.size());
    std::memcpy(bytes + 1, text.data(), text.size());
}

void InputLine::setData(const void* record) {
    const auto* bytes = static_cast<const unsigned char*>(record);
    // The stored length is cut to maxLen so that reading stays inside the record: with maxLen 20,
    // a length byte of 200 still reads 20 characters.
    size_t len = std::min<size_t>(bytes[0], static_cast<size_t>(maxLen));
    setText(std::string_view(reinterpret_cast<const char*>(bytes + 1), len));
}

void InputLine::setText(std::string_view text, std::span<const ForeignChar> foreign) {
    data_.assign(text.substr(0, static_cast<size_t>(maxLen)));
    foreign_.clear();
    // Foreign characters whose position fell to the cut at maxLen are dropped, since each one must
    // belong to a byte in data_.
    for (const ForeignChar& c : foreign)
        if (c.pos >= 0 && c.pos < static_cast<int>(data_.size())) foreign_.push_back(c);
    textChanged();
    firstPos_ = 0;
    selectAll(true);
}

std::string InputLine::textWithStandIns() const {
    return withStandIns(data_, foreign_).substr(0, static_cast<size_t>(maxLen));
}

// The cursor goes to the end of the selection, so selecting a text longer than the field scrolls
// to its end. Deselecting returns to the start.
void InputLine::selectAll(bool enable) {
    selStart_ = 0;
    selEnd_ = enable ? static_cast<int>(data_.size()) : 0;
    curPos_ = selEnd_;
    firstPos_ = 0;
    makeCursorVisible();
    drawView();
}

// The returned reference is to the cache, which the next call after a text change refills; don't
// hold it across an edit.
const std::vector<TextCluster>& InputLine::clusters() const {
    if (!clustersCurrent_) {
        clusters_ = clustersOf(data_, foreign_);
        clustersCurrent_ = true;
    }
    return clusters_;
}

// Index of the last cluster starting at or before pos. With clusters at 0, 1 and 3, position 2
// gives index 1. An empty text also gives 0, so callers must check for that before indexing.
size_t InputLine::clusterAt(int pos) const {
    const std::vector<TextCluster>& all = clusters();
    const auto after = std::upper_bound(all.begin(), all.end(), pos,
                                        [](int p, const TextCluster& c) { return p < c.pos; });
    return after == all.begin() ? 0 : static_cast<size_t>(after - all.begin() - 1);
}

int InputLine::charAfter(int pos) const {
    const int len = static_cast<int>(data_.size());
    if (pos >= len) return len;
    const size_t next = clusterAt(pos) + 1;
    return next < clusters().size() ? clusters()[next].pos : len;
}

// Looks up the cluster holding the byte just before pos, which also works from a cluster's middle.
// With clusters at 0, 1 and 3, going back from 3 looks up 2 and lands on 1.
int InputLine::charBefore(int pos) const {
    if (pos <= 0 || clusters().empty()) return 0;
    return clusters()[clusterAt(pos - 1)].pos;
}

// Counts the clusters that start in from up to, but not including, to. A cluster that began before
// from adds nothing.
int InputLine::cellsOf(int from, int to) const {
    const std::vector<TextCluster>& all = clusters();
    int cells = 0;
    for (size_t i = all.empty() ? 0 : clusterAt(from); i < all.size() && all[i].pos < to; ++i)
        if (all[i].pos >= from) cells += all[i].cells;
    return cells;
}

// Rounds down to whole clusters: with widths 1, 2 and 1, two cells reach only past the first one.
// The result is the first position that no longer fits.
int InputLine::posAtCells(int from, int cells) const {
    const int len = static_cast<int>(data_.size());
    int pos = from;
    while (pos < len && cellsOf(from, charAfter(pos)) <= cells) pos = charAfter(pos);
    return pos;
}

// Both edge columns are reserved for the arrows, so a field 10 wide shows 8 cells of text.
// Scrolling right drops whole clusters from the left and stops at the latest when firstPos_
// reaches the cursor, where the distance is 0.
void InputLine::makeCursorVisible() {
    int width = std::max(size.x - 2, 1);
    if (curPos_ < firstPos_) firstPos_ = curPos_;
    // The cursor may stand behind the last character in the right arrow's column, so a full
    // short field shows all its characters.
    while (cellsOf(firstPos_, curPos_) > width) firstPos_ = charAfter(firstPos_);
    setCursor(cellsOf(firstPos_, curPos_) + 1, 0);
}

void InputLine::draw() {
    bool focused = state & sfFocused;
    uint8_t colour = getColor(focused ? 2 : 1);
    int width = size.x - 2;
    int len = static_cast<int>(data_.size());
    DrawBuffer b(size.x);
    b.moveChar(0, ' ', colour, size.x);
    const uint8_t selected = getColor(3);
    // The first position that doesn't fit bounds the drawing loop and also decides whether the
    // right arrow appears.
    const int last = posAtCells(firstPos_, width);
    int at = 1;
    const std::vector<TextCluster>& all = clusters();
    for (size_t k = all.empty() ? 0 : clusterAt(firstPos_); k < all.size() && all[k].pos < last;
         ++k) {
        const TextCluster& c = all[k];
        putCluster(b, at, c, static_cast<uint8_t>(data_[static_cast<size_t>(c.pos)]));
        // The selection is kept but not highlighted while the line lacks the focus.
        if (focused && c.pos >= selStart_ && c.pos < selEnd_)
            for (int i = 0; i < c.cells; ++i) b.putAttribute(at + i, selected);
        at += c.cells;
    }
    uint8_t arrows = getColor(4);
    if (firstPos_ > 0) b.moveChar(0, leftArrow, arrows, 1);
    if (len > last) b.moveChar(size.x - 1, rightArrow, arrows, 1);
    writeLine(0, 0, size.x, size.y, b);
    setCursor(cellsOf(firstPos_, curPos_) + 1, 0);
}

void InputLine::setState(uint16_t flag, bool enable) {
    View::setState(flag, enable);
    // Runs after the base call because it tests the updated state. Becoming selected marks the
    // whole text, so the next typed character replaces it; a change of sfActive counts only for
    // the selected line.
    if (flag == sfSelected || (flag == sfActive && (state & sfSelected))) selectAll(enable);
    if (flag & sfFocused) drawView();
}

// cmdValid and cmdCancel skip the check, so a dialog can be cancelled with an unfinished text in
// it. On failure the line selects itself, which brings the user to the text to correct.
bool InputLine::valid(uint16_t command) {
    if (command == cmdValid || command == cmdCancel || validator_ == nullptr) return true;
    if (validator_->validate(data_)) return true;
    select();
    return false;
}

// Text and foreign characters go back together, as the positions of one refer to the other.
// Drawing is left to the caller.
void InputLine::restore(const Snapshot& s) {
    data_ = s.data;
    foreign_ = s.foreign;
    curPos_ = s.curPos;
    firstPos_ = s.firstPos;
    selStart_ = s.selStart;
    selEnd_ = s.selEnd;
    textChanged();
}

void InputLine::checkValid(const Snapshot& before, bool noAutoFill) {
    if (validator_ == nullptr) return;
    // The validator works on a copy because it may alter the text. A refusal also brings back a
    // selection that the edit had deleted.
    std::string text = data_;
    if (!validator_->isValidInput(text, noAutoFill)) {
        restore(before);
        return;
    }
    // A text the validator changed no longer matches the kept characters.
    if (text != data_) foreign_.clear();
    data_ = text.substr(0, static_cast<size_t>(maxLen));
    textChanged();
    curPos_ = std::min(curPos_, static_cast<int>(data_.size()));
}

// Erasing 3 characters at position 2 drops a foreign character at 3 and moves one at 6 to 3.
// Cursor and selection are not adjusted here; callers do that.
void InputLine::eraseChars(int pos, int count) {
    data_.erase(static_cast<size_t>(pos), static_cast<size_t>(count));
    std::erase_if(foreign_,
                  [&](const ForeignChar& c) { return c.pos >= pos && c.pos < pos + count; });
    for (ForeignChar& c : foreign_)
        if (c.pos >= pos + count) c.pos -= count;
    textChanged();
}

// The result tells Backspace and Del whether a selection was removed; only if not do they erase a
// single character.
bool InputLine::deleteSelection() {
    if (selStart_ >= selEnd_) return false;
    eraseChars(selStart_, selEnd_ - selStart_);
    curPos_ = selStart_;
    selEnd_ = selStart_;
    return true;
}

void InputLine::typeChar(char c, char32_t foreign) {
    // Taken before the selection is deleted, so that a refused character doesn't cost the user the
    // selected text.
    Snapshot before = snapshot();
    deleteSelection();
    bool overwrite = state & sfCursorIns;
    auto at = static_cast<size_t>(curPos_);
    if (overwrite && at < data_.size()) {
        // Overwriting removes the whole cluster, which may be several bytes, and so makes room
        // even in a full line. Only inserting has to check the limit.
        eraseChars(curPos_, charAfter(curPos_) - curPos_);
    } else if (static_cast<int>(data_.size()) >= maxLen) {
        restore(before);
        return;
    }
    data_.insert(at, 1, c);
    // Later foreign characters move up first, then the new one goes in by position, which keeps
    // the list sorted. With the cursor at 2, positions 1, 2 and 5 become 1, 3 and 6, and the new 2
    // lands between 1 and 3.
    for (ForeignChar& f : foreign_)
        if (f.pos >= curPos_) ++f.pos;
    if (foreign != 0) {
        const auto place = std::find_if(foreign_.begin(), foreign_.end(),
                                        [&](const ForeignChar& f) { return f.pos > curPos_; });
        foreign_.insert(place, {curPos_, foreign});
    }
    textChanged();
    ++curPos_;
    checkValid(before, false);
}

// Skips spaces, then the word before them: in "ab cd  " it goes from 7 back to 5 and then to 3.
int InputLine::wordBefore(int pos) const {
    while (pos > 0 && data_[static_cast<size_t>(pos - 1)] == ' ') --pos;
    while (pos > 0 && data_[static_cast<size_t>(pos - 1)] != ' ') --pos;
    // A mark may join a space: the word's start is that character's.
    return pos < static_cast<int>(data_.size()) ? clusters()[clusterAt(pos)].pos : pos;
}

int InputLine::wordAfter(int pos) const {
    const int len = static_cast<int>(data_.size());
    while (pos < len && data_[static_cast<size_t>(pos)] != ' ') ++pos;
    while (pos < len && data_[static_cast<size_t>(pos)] == ' ') ++pos;
    // If the scan stops inside a cluster, such as at a mark joined to the last space, it moves on
    // to the next cluster's start.
    return pos < len && clusters()[clusterAt(pos)].pos != pos ? charAfter(pos) : pos;
}

void InputLine::typeForeign(char32_t code) {
    if (keepsForeign_) {
        typeChar(static_cast<char>(foreignPlaceholder), code);
        return;
    }
    // The line holds CP437: a character it lacks comes as its stand-in, or not at all.
    if (const std::optional<std::string> standIn = transliterate(code))
        for (char c : *standIn) typeChar(c);
    else
        beep();
}

// Only the text up to the first carriage return is used. The foreign list is walked in step with
// the text, which relies on its positions being in ascending order. Characters go through
// typeChar(), so the first one accepted replaces the selection and control characters are left
// out.
void InputLine::pasteFirstLine(const PastedText& pasted) {
    const std::string_view text = pasted.text;
    const size_t lineEnd = std::min(text.find('\r'), text.size());
    auto foreign = pasted.foreign.begin();
    for (size_t i = 0; i < lineEnd; ++i) {
        while (foreign != pasted.foreign.end() && static_cast<size_t>(foreign->pos) < i) ++foreign;
        if (foreign != pasted.foreign.end() && static_cast<size_t>(foreign->pos) == i)
            typeForeign(foreign->code);
        else if (static_cast<uint8_t>(text[i]) >= ' ')
            typeChar(text[i]);
    }
}

// Handles one key; false when the key is none of the line's.
bool InputLine::editKey(const Event& event) {
    uint16_t key = event.key.keyCode;
    int len = static_cast<int>(data_.size());
    int oldPos = curPos_;
    bool moved = true;
    switch (key) {
        case kb::left:
            curPos_ = charBefore(curPos_);
            break;
        case kb::right:
            curPos_ = charAfter(curPos_);
            break;
        case kb::home:
            curPos_ = 0;
            break;
        case kb::end:
            curPos_ = len;
            break;
        case kb::ctrlLeft:
            curPos_ = wordBefore(curPos_);
            break;
        case kb::ctrlRight:
            curPos_ = wordAfter(curPos_);
            break;
        default:
            moved = false;
    }
    if (moved) {
        if (event.shiftState & kb::shift) {
            // The end of the selection away from the cursor stays put.
            int anchor =
                selStart_ == selEnd_ ? oldPos : (oldPos == selStart_ ? selEnd_ : selStart_);
            selStart_ = std::min(anchor, curPos_);
            selEnd_ = std::max(anchor, curPos_);
        } else {
            selStart_ = selEnd_ = 0;
        }
        return true;
    }
    // Only the keys that change text get this far, so the snapshot holds the state before the edit
    // for checkValid().
    Snapshot before = snapshot();
    switch (key) {
        case kb::back:
            if (!deleteSelection() && curPos_ > 0) {
                const int start = charBefore(curPos_);
                eraseChars(start, curPos_ - start);
                curPos_ = start;
            }
            checkValid(before, true);
            return true;
        case kb::del:
            if (!deleteSelection() && curPos_ < len)
                eraseChars(curPos_, charAfter(curPos_) - curPos_);
            checkValid(before, true);
            return true;
        case kb::ins:
            // typeChar() reads this flag as overwrite mode.
            setState(sfCursorIns, !(state & sfCursorIns));
            return true;
        case kb::ctrlY:
            data_.clear();
            foreign_.clear();
            textChanged();
            curPos_ = selStart_ = selEnd_ = 0;
            checkValid(before, true);
            return true;
        default:
            break;
    }
    // Tested before the character code, so that the foreign character is entered and not whatever
    // code the key also carries.
    if (event.key.foreign != 0) {
        typeForeign(event.key.foreign);
        return true;
    }
    auto c = event.key.charCode();
    // Returning false leaves the event uncleared, so control codes and Ctrl or Alt combinations
    // can still reach other views.
    if (c < ' ' || c == 0x7F || (event.shiftState & (kb::ctrlShift | kb::altShift))) return false;
    typeChar(static_cast<char>(c));
    return true;
}

int InputLine::mousePos(const Event& event) const {
    int x = makeLocal(event.mouse.where).x;
    if (x < 1) {
        int pos = firstPos_;
        // Goes back one character for each column left of the text: column 0 gives one step,
        // column -2 gives three. Dragging further out therefore scrolls faster.
        for (int i = x; i < 1; ++i) pos = charBefore(pos);
        return pos;
    }
    return posAtCells(firstPos_, x - 1);
}

void InputLine::trackMouse(Event& event) {
    // The anchor is a text position, not a column, so it stays on the same character while the
    // text scrolls under the mouse.
    int anchor = mousePos(event);
    do {
        // Holding the mouse on an arrow scrolls that way.
        curPos_ = mousePos(event);
        selStart_ = std::min(anchor, curPos_);
        selEnd_ = std::max(anchor, curPos_);
        makeCursorVisible();
        drawView();
    } while (mouseEvent(event, evMouseMove | evMouseAuto));
}

void InputLine::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what == evMouseDown) {
        if (event.mouse.doubleClick)
            selectAll(true);
        else
            trackMouse(event);
        clearEvent(event);
    } else if (event.what == evPaste && (state & sfFocused)) {
        pasteFirstLine(*event.pasted);
        makeCursorVisible();
        drawView();
        clearEvent(event);
    } else if (event.what == evKeyDown && (state & sfFocused)) {
        // A key the line doesn't use stays uncleared, which is how Down can get through to the
        // history button beside it.
        if (editKey(event)) {
            makeCursorVisible();
            drawView();
            clearEvent(event);
        }
    }
}

}  // namespace pelto
