/*
 * Shows a page of characters as the text of a small editor and types the one under the cursor into
 * another editor. The table takes its text store and cursor arithmetic from Editor but handles
 * events itself, acting only on cursor movement, page turning and insertion. A page is loaded by
 * showPage, the cursor moves over it, and insertIntoTarget reads the character at the cursor and
 * passes it to the target. The target is held as a plain pointer and must outlive the table;
 * runCharTable ensures this by running the dialog modally.
 */
#include "message/char_table.hpp"

#include <iterator>
#include <string>
#include <vector>

#include "editor/editor_commands.hpp"
#include "framework/application.hpp"
#include "framework/button.hpp"
#include "framework/desktop.hpp"
#include "platform/cp437.hpp"
#include "platform/keys.hpp"
#include "platform/transliteration.hpp"

namespace pelto {

namespace {

// The first page needs 236 bytes of this: 224 characters and six line breaks of two bytes.
constexpr int32_t tableStoreSize = 400;
constexpr int tableColumns = 32;
constexpr int tableRows = 7;
constexpr uint16_t hcCharTable = 21;

// Typographic quotes, dashes, the ellipsis, the euro sign and the bullet.
constexpr char32_t secondPage[] = {U'\u201E', U'\u201C', U'\u201A', U'\u2018', U'\u2013',
                                   U'\u2014', U'\u2026', U'\u20AC', U'\u2022'};

std::string tableText() {
    std::string text;
    for (int code = 32; code <= 255; ++code) {
        text += static_cast<char>(code);
        // Breaks follow 63, 95 and so on up to 223. None follows 255, which would add an empty
        // eighth line.
        if (code % tableColumns == tableColumns - 1 && code != 255) text += "\r\n";
    }
    return text;
}

}  // namespace

CharTableEditor::CharTableEditor(const Rect& bounds, Editor* target)
    : Editor(bounds, nullptr, nullptr, nullptr, tableStoreSize), target(target) {
    initStore();
    showPage(0);
    setState(sfCursorIns, true);
}

void CharTableEditor::showPage(int page) {
    // The whole old page is marked so that the text inserted below replaces it; nothing else here
    // removes it.
    setMarks(0, textLength, false);
    if (page == 0) {
        const std::string text = tableText();
        insertText(text.data(), static_cast<uint16_t>(text.size()), false);
    } else {
        // Each character of this page is a placeholder byte in the text, and its real code stands
        // in a list beside it, keyed by position.
        const std::string text(std::size(secondPage), static_cast<char>(foreignPlaceholder));
        std::vector<ForeignChar> chars;
        // The size of the list before each push is the position, so the euro sign, the eighth
        // character, gets 7.
        for (const char32_t code : secondPage)
            chars.push_back({static_cast<int32_t>(chars.size()), code});
        insertTextWithForeign(text.data(), static_cast<int32_t>(text.size()), chars, false);
    }
    moveTo(0);
}

void CharTableEditor::moveTo(TextPos pos) {
    moveCursor(pos, 0);
    followCursor(false);
}

void CharTableEditor::handleEvent(Event& event) {
    // Goes to View and past the Editor's own handler, so that its editing cannot change the table.
    // Events that return early below stay uncleared for others to handle.
    View::handleEvent(event);
    // The keys themselves turn the page; the scrolling commands pass like every other.
    if (event.what == evKeyDown &&
        (event.key.keyCode == kb::pgDn || event.key.keyCode == kb::pgUp)) {
        showPage(event.key.keyCode == kb::pgDn ? 1 : 0);
        clearEvent(event);
        return;
    }
    // A key that becomes a command here goes on to the evCommand case, which is why the page keys
    // are tested before this call.
    translateKey(event);
    switch (event.what) {
        case evMouseDown:
            if (event.mouse.doubleClick) {
                insertIntoTarget();
            } else {
                // The first pass places the cursor for the click itself; further passes follow the
                // mouse until mouseEvent returns false.
                do {
                    lockUpdates();
                    moveCursor(posAtMouse(event.mouse.where), 0);
                    unlockUpdates();
                } while (mouseEvent(event, evMouseMove | evMouseAuto));
            }
            break;
        case evKeyDown: {
            const uint8_t ch = event.key.charCode();
            // Control codes such as Tab (9) are not in the table, so their event is left for the
            // dialog. A printable key moves the cursor to its character.
            if (ch < 32) return;
            const TextPos at = findChar(ch, textLength - 1, 0);
            if (at < 0) return;
            moveTo(at);
            break;
        }
        case evCommand:
            if (!moveByCommand(event.message.command)) return;
            break;
        default:
            return;
    }
    clearEvent(event);
}

// True means that the command belongs to the table, even when the cursor is at an edge and stays
// put; the caller then clears the event.
bool CharTableEditor::moveByCommand(uint16_t command) {
    switch (command) {
        case cmdCharLeft:
            if (cursorCol != 0) moveTo(charBefore(cursor));
            return true;
        case cmdCharRight:
            // The column test alone does not do for the second page, whose single line has nine
            // characters: from position 8 the next one is already the line end.
            if (cursorCol < tableColumns - 1 && charAfter(cursor) < endOfLine(cursor))
                moveTo(charAfter(cursor));
            return true;
        case cmdLineStart:
            moveTo(startOfLine(cursor));
            return true;
        case cmdLineEnd:
            // The line end lies behind the last character, so one step back keeps the cursor on a
            // character, column 31 in a full row.
            moveTo(charBefore(endOfLine(cursor)));
            return true;
        case cmdLineUp:
            moveTo(cursorLine == 0 ? startOfLine(cursor) : moveLines(cursor, -1));
            return true;
        case cmdLineDown:
            if (cursorLine < tableRows - 1) moveTo(moveLines(cursor, 1));
            return true;
        case cmdTextStart:
            moveTo(0);
            return true;
        case cmdTextEnd:
            moveTo(charBefore(textLength));
            return true;
        case cmdNewLine:
            insertIntoTarget();
            return true;
        default:
            return false;
    }
}

void CharTableEditor::insertIntoTarget() {
    if (target == nullptr) return;
    const char ch = static_cast<char>(charAt(cursor));
    // A code of 0 means an ordinary character, and the list passed on below is then empty. The
    // position is 0 because the text is one character long.
    const ForeignChar foreign{0, foreignAt(cursor)};
    Editor& t = *target;
    // Overwriting never swallows a line break: at a line end the character is inserted.
    if (t.overwrite && t.endOfLine(t.cursor) != t.cursor) {
        t.setMarks(t.cursor, t.charAfter(t.cursor), true);
        t.deleteMarked();
    }
    // As typed: what the text cannot hold as its stand-in, or the bell.
    const FittedText fitted = t.fitForText({&ch, 1}, {&foreign, foreign.code != 0 ? 1u : 0u}, "");
    // The bell does not end the insertion; the fitted text is typed in either case.
    if (fitted.standInMissing) t.beep();
    t.typeText(fitted.text.data(), static_cast<int32_t>(fitted.text.size()), fitted.foreign);
}

std::unique_ptr<Dialog> makeCharTableDialog(Editor& target, Point desktopSize) {
    constexpr int width = 36;
    constexpr int height = 13;
    // On a desktop of 80 by 23 the top is 5 and the dialog spans columns 2 to 38; a target cursor
    // left of column 40 moves it to 42 to 78.
    const int top = (desktopSize.y - height) / 2;
    Rect bounds(2, top, 2 + width, top + height);
    // Keep the target's cursor in sight: a cursor in the left half puts the table on the right.
    const Point cursorAt = target.makeGlobal(
        Point{target.cursorCol - target.scrollCol, target.cursorLine - target.scrollLine});
    if (cursorAt.x < desktopSize.x / 2)
        bounds = Rect(desktopSize.x - width - 2, top, desktopSize.x - 2, top + height);
    auto dialog = std::make_unique<Dialog>(bounds, "Zeichen einfügen"_cp);
    dialog->helpCtx = hcCharTable;
    // The dialog owns the table. Its rectangle is 32 wide and 7 high, which must agree with
    // tableColumns and tableRows.
    auto* table = dialog->add(std::make_unique<CharTableEditor>(Rect(2, 2, 34, 9), &target));
    dialog->insert(
        std::make_unique<Button>(Rect(12, 10, 24, 12), "Schließen"_cp, cmdCancel, bfNormal));
    // Selected last, so that keys go to the table and not to the button.
    table->select();
    return dialog;
}

void runCharTable(Editor& target) {
    Application* app = Application::instance();
    if (app == nullptr || app->desktop == nullptr) return;
    auto dialog = makeCharTableDialog(target, app->desktop->size);
    app->executeDialog(dialog.get());
}

}  // namespace pelto
