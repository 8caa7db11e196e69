// The editor's event handler: keys through the key tables, the mouse, the editing commands and
// typed characters with overwrite and word wrap.
#include "editor/editor.hpp"
#include "editor/editor_commands.hpp"
#include "editor/key_tables.hpp"
#include "editor/long_scroll_bar.hpp"
#include "platform/cp437.hpp"
#include "platform/eight_bit_sets.hpp"
#include "platform/foreign_glyph.hpp"
#include "platform/keys.hpp"
#include "platform/transliteration.hpp"

namespace pelto {

namespace {
constexpr char CR = 13;
constexpr char LF = 10;
}  // namespace

void Editor::translateKey(Event& event) {
    // The namespace must be named here, as the member function hides the free one of the same
    // name. prefixState carries a prefix key over to the next call.
    if (pelto::translateKey(event, prefixState) == KeyOutcome::prefix) clearEvent(event);
}

void Editor::handleEvent(Event& event) {
    View::handleEvent(event);
    translateKey(event);
    // Built after the translation, so that stepKindOf sees the command a key has become, and kept
    // to the end of the handler, so that it spans whatever the event changes.
    ChangeStep step(*this, stepKindOf(event));
    // Taken before the event moves anything: a cursor that was out of sight is later brought to
    // the middle of the view instead of its edge.
    const bool centre = !cursorInView();
    const uint8_t mode = (extending || (event.shiftState & kb::shift)) ? selExtend : 0;
    switch (event.what) {
        case evMouseDown:
            trackMouse(event, mode);
            break;
        case evKeyDown:
            if (event.key.foreign != 0) {
                typeForeign(event.key.foreign, centre);
                break;
            }
            // Tab, Esc and unmapped control keys belong to others.
            if (event.key.charCode() < 32) return;
            if (event.key.charCode() >= 0x80 && eightBitSet() != EightBitSet::none &&
                byteOfChar(eightBitSet(), cp437::glyphOf(event.key.charCode())) < 0) {
                typeForeign(cp437::glyphOf(event.key.charCode()), centre);
                break;
            }
            typeChar(event.key.charCode(), centre);
            break;
        case evCommand:
            // Returning without clearEvent leaves a command that is not the editor's to other
            // views.
            if (!executeCommand(event.message.command, centre, mode)) return;
            break;
        case evMouseWheel:
            // The cursor stays where it is in the text, in sight or not.
            lockUpdates();
            // No range check is needed here, as scrollView clamps a line before the start or past
            // the last page.
            scrollView(scrollCol, scrollLine + event.mouse.wheel * wheelLines);
            unlockUpdates();
            break;
        case evPaste:
            insertPasted(*event.pasted, centre);
            break;
        case evBroadcast:
            // The null test matters when a scroll bar is missing: a message without a sender would
            // otherwise equal the null hScroll or vScroll and pass.
            if (event.message.command != cmdScrollBarChanged ||
                (event.message.infoPtr != hScroll && event.message.infoPtr != vScroll) ||
                event.message.infoPtr == nullptr)
                return;
            takeScrollBarValue(static_cast<const LongScrollBar*>(event.message.infoPtr));
            break;
        default:
            return;
    }
    clearEvent(event);
}

// The first round places the cursor, or extends the selection if mode says so; later rounds always
// extend, so the point first clicked stays the anchor while dragging. Updates are locked per
// round, not around the loop, so the view can be redrawn before the next mouse event is awaited.
void Editor::trackMouse(Event& event, uint8_t mode) {
    if (event.mouse.doubleClick) mode |= selLines;
    do {
        lockUpdates();
        if (event.what == evMouseAuto) {
            // Held beside the view, the text scrolls towards the mouse.
            const Point p = makeLocal(event.mouse.where);
            int32_t column = scrollCol;
            int32_t line = scrollLine;
            if (p.x < 0) --column;
            if (p.x >= size.x) ++column;
            if (p.y < 0) --line;
            if (p.y >= size.y) ++line;
            scrollView(column, line);
        }
        // posAtMouse clamps a point beside the view to its edge and allows for scrolling not yet
        // drawn, so the selection grows into the line or column just scrolled in.
        moveCursor(posAtMouse(event.mouse.where), mode);
        mode |= selExtend;
        unlockUpdates();
    } while (mouseEvent(event, evMouseMove | evMouseAuto));
}

bool Editor::executeCommand(uint16_t command, bool centre, uint8_t mode) {
    switch (command) {
        // The search commands return before updates are locked, so their dialogs do not run under
        // this function's lock.
        case cmdFind:
            openFind();
            return true;
        case cmdReplace:
            openReplace();
            return true;
        case cmdSearchAgain:
            runFindReplace();
            return true;
        default:
            break;
    }
    lockUpdates();
    switch (command) {
        case cmdCut:
            cutToClipboard();
            break;
        case cmdCopy:
            copyToClipboard();
            break;
        case cmdPaste:
            pasteFromClipboard();
            break;
        case cmdUndo:
            undoLast();
            break;
        case cmdRedo:
            redoLast();
            break;
        case cmdClear:
            deleteMarked();
            break;
        case cmdCharLeft:
            moveCursor(charBefore(cursor), mode);
            break;
        case cmdCharRight:
            moveCursor(charAfter(cursor), mode);
            break;
        case cmdWordLeft:
            moveCursor(wordBefore(cursor), mode);
            break;
        case cmdWordRight:
            moveCursor(wordAfter(cursor), mode);
            break;
        case cmdLineStart:
            moveCursor(startOfLine(cursor), mode);
            break;
        case cmdLineEnd:
            moveCursor(endOfLine(cursor), mode);
            break;
        case cmdLineUp:
            moveCursor(moveLines(cursor, -1), mode);
            break;
        case cmdLineDown:
            moveCursor(moveLines(cursor, 1), mode);
            break;
        case cmdPageUp:
            // One line less than the view's height: with 20 rows the cursor moves 19 lines.
            moveCursor(moveLines(cursor, -(size.y - 1)), mode);
            break;
        case cmdPageDown:
            moveCursor(moveLines(cursor, size.y - 1), mode);
            break;
        case cmdTextStart:
            moveCursor(0, mode);
            break;
        case cmdTextEnd:
            moveCursor(textLength, mode);
            break;
        case cmdNewLine:
            breakLine();
            break;
        case cmdBackSpace:
            deleteSpan(charBefore(cursor), cursor);
            break;
        case cmdDelChar:
            deleteSpan(cursor, charAfter(cursor));
            break;
        case cmdDelWord:
            deleteSpan(cursor, wordAfter(cursor));
            break;
        case cmdDelStart:
            deleteSpan(startOfLine(cursor), cursor);
            break;
        case cmdDelEnd:
            deleteSpan(cursor, endOfLine(cursor));
            break;
        case cmdDelLine:
            // The span ends at the start of the next line, so the line break goes too.
            deleteSpan(startOfLine(cursor), lineAfter(cursor));
            break;
        case cmdInsMode:
            toggleOverwrite();
            break;
        case cmdStartSelect:
            beginMark();
            break;
        case cmdHideSelect:
            unmark();
            break;
        case cmdIndentMode:
            autoIndent = !autoIndent;
            break;
        default:
            // The lock was taken before the command was known, so it has to be released on this
            // way out as well.
            unlockUpdates();
            return false;
    }
    followCursor(centre);
    unlockUpdates();
    return true;
}

void Editor::typeForeign(char32_t code, bool centre) {
    const EightBitSet set = eightBitSet();
    // A kept character enters the text as the placeholder byte with its real code alongside, even
    // when the 8-bit set has a byte for it.
    if (utf8Text() || (set != EightBitSet::none && byteOfChar(set, code) >= 0)) {
        typeChar(foreignPlaceholder, centre, code);
        return;
    }
    const std::optional<std::string> standIn = transliterate(code, set);
    if (!standIn) {
        beep();
        return;
    }
    lockUpdates();
    for (char c : *standIn) typeChar(static_cast<uint8_t>(c), centre);
    unlockUpdates();
}

void Editor::insertPasted(const PastedText& pasted, bool centre) {
    lockUpdates();
    // As typed: each character the text cannot hold as its stand-in, or left out with the bell.
    const FittedText fitted = fitForText(pasted.text, pasted.foreign, "");
    // One beep for the whole paste, however many characters were left out.
    if (fitted.standInMissing) beep();
    // This goes past typeChar, so a paste in overwrite mode replaces only the selection and not
    // the characters behind the cursor.
    insertTextWithForeign(fitted.text.data(), static_cast<int32_t>(fitted.text.size()),
                          fitted.foreign, false);
    followCursor(centre);
    unlockUpdates();
}

// Overwriting comes first, because the wrap test needs the cursor's column after the old character
// is gone. Then the character is typed, with a line break before or after it if it would pass
// wrapColumn.
void Editor::typeChar(uint8_t ch, bool centre, char32_t foreign) {
    lockUpdates();
    if (overwrite) {
        // The character under the cursor goes, never a line break; a selection is dropped.
        markStart = cursor;
        if (endOfLine(cursor) != cursor) {
            markEnd = charAfter(cursor);
            deleteMarked();
        } else {
            markEnd = markStart;
        }
    }
    const char c = static_cast<char>(ch);
    const ForeignChar typed{0, foreign};
    // The character's position is 0 because it is relative to the one-byte text. A plain character
    // passes an empty span.
    const auto typeOne = [&] { typeText(&c, 1, {&typed, foreign != 0 ? 1u : 0u}); };
    // Without a line length (an editor nobody configured) nothing wraps.
    const int typedWidth = foreign != 0 ? cellWidth(foreign) : 1;
    // With wrapColumn 72 and the cursor in column 71, a character one cell wide still fits, while
    // one two cells wide gives 73 and wraps.
    if (wrapColumn == 0 || cursorCol + typedWidth <= wrapColumn) {
        typeOne();
    } else if (ch == ' ') {
        // The space stays at the line's end: a reader of flowed text joins the lines again.
        typeOne();
        breakLine();
    } else {
        // Lines break only between words; a word that fills the line alone (a link) stays whole.
        const TextPos lineStart = startOfLine(cursor);
        // p becomes the start of the word before the cursor, and before the end of the text ahead
        // of it. In "aaa bbb" with the cursor at the end they are 4 and 3, so the line breaks at
        // 4. In a line of three spaces and a link, before runs back to the line's start and
        // nothing breaks.
        TextPos p = cursor;
        while (p > lineStart && charAt(p - 1) != ' ') --p;
        TextPos before = p;
        while (before > lineStart && charAt(before - 1) == ' ') --before;
        if (before > lineStart) {
            // The partial word moves to the new line, behind the indentation.
            const int32_t d = cursor - p;
            // Mode 0 leaves no selection, so breakLine replaces nothing. Afterwards the cursor
            // stands where the moved word begins, and d puts it back to its place within the word:
            // in "aaa bbb" d is 3, so the next letter follows the last b.
            moveCursor(p, 0);
            breakLine();
            moveCursor(cursor + d, 0);
        }
        typeOne();
    }
    followCursor(centre);
    unlockUpdates();
}

void Editor::typeText(const char* text, int32_t length, std::span<const ForeignChar> foreign) {
    // With the selection collapsed, the insertion has nothing to replace.
    markEnd = markStart;
    insertTextWithForeign(text, length, foreign, false);
}

void Editor::moveCursor(TextPos pos, uint8_t mode) {
    TextPos anchor = pos;
    // The cursor stands at one end of the selection, and the other end is the anchor. With 10 to
    // 20 selected and the cursor at 10, the anchor is 20: moving to 5 selects 5 to 20, moving to
    // 25 selects 20 to 25. Without selExtend the anchor equals pos and the selection is empty.
    if (mode & selExtend) anchor = cursor == markStart ? markEnd : markStart;
    if (pos < anchor) {
        // In line mode the earlier end goes back to the start of its line and the later one on
        // past its line's break, whichever of them is the cursor.
        if (mode & selLines) {
            pos = lineBefore(lineAfter(pos));
            anchor = lineAfter(lineBefore(anchor));
        }
        setMarks(pos, anchor, true);
    } else {
        if (mode & selLines) {
            pos = lineAfter(pos);
            anchor = lineBefore(lineAfter(anchor));
        }
        setMarks(anchor, pos, false);
    }
}

// The indentation is measured before the break goes in, and only up to the cursor. With the cursor
// at column 2 of eight leading spaces, two are inserted and the other six move down with the text,
// which gives eight again.
void Editor::breakLine() {
    const TextPos start = startOfLine(cursor);
    TextPos indentEnd = start;
    // Only spaces count as indentation.
    while (indentEnd < cursor && charAt(indentEnd) == ' ') ++indentEnd;
    static constexpr char lineBreak[] = {CR, LF};
    insertText(lineBreak, 2, false);
    if (!autoIndent) return;
    for (TextPos i = start; i < indentEnd; ++i) insertText(" ", 1, false);
}

void Editor::deleteSpan(TextPos from, TextPos to) {
    // One change: a question about the history comes before any of the span is gone. The gap
    // stays where it is unless the span lies on both sides of the cursor.
    markForChange(from, to, to != cursor);
    deleteMarked();
}

void Editor::toggleOverwrite() {
    overwrite = !overwrite;
    // Both flags are flipped, so they must start out in step. The overwrite flag changes first;
    // setState then requests the update that shows the new mode in the position indicator.
    setState(sfCursorIns, !getState(sfCursorIns));
}

void Editor::beginMark() {
    // This has to come first, as unmark switches extending off again.
    unmark();
    extending = true;
}

void Editor::unmark() {
    extending = false;
    setMarks(cursor, cursor, false);
}

// --- commands

void Editor::setCommandState(uint16_t command, bool enable) {
    if (enable && getState(sfActive))
        enableCommand(command);
    else
        disableCommand(command);
}

void Editor::refreshCommands() {
    // In the clipboard these three keep the state they had, since it can neither copy to itself
    // nor paste from itself.
    if (!isClipboard()) {
        setCommandState(cmdCut, hasMarked());
        setCommandState(cmdCopy, hasMarked());
        // Pasting depends on the clipboard's selection, not on its text, because the selection is
        // what gets inserted.
        setCommandState(cmdPaste, clipboardEditor != nullptr && clipboardEditor->hasMarked());
    }
    setCommandState(cmdClear, hasMarked());
    setCommandState(cmdFind, true);
    setCommandState(cmdReplace, true);
    setCommandState(cmdSearchAgain, true);
    setCommandState(cmdUndo, canUndo());
    setCommandState(cmdRedo, canRedo());
}

}  // namespace pelto
