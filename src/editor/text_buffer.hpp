#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "editor/comment_lines.hpp"
#include "editor/foreign_store.hpp"
#include "editor/undo_history.hpp"
#include "platform/message_file.hpp"

namespace pelto {

// A byte position in a text, 0 to its length.
using TextPos = int32_t;

// Columns are 16-bit: 0 .. 32,767.
inline constexpr int32_t columnLimit = 32768;

// Screen work requested from the view, combined by bitwise or.
inline constexpr uint8_t updCursor = 1;  // cursor, scroll bars and indicator
inline constexpr uint8_t updLine = 2;    // also the cursor's line
inline constexpr uint8_t updView = 4;    // also the whole view

// The text of one editing view, kept in a gap buffer whose gap always stands at the cursor.
//
// Store layout by index: text positions 0 .. cursor-1 at indexes 0 .. cursor-1, the gap at
// cursor .. cursor+gapSize-1, text positions cursor .. textLength-1 at cursor+gapSize ..
// storeSize-1. A line ends at CR; a LF right after a CR belongs to that line break, and the pair
// is one step for cursor movement. Every byte, tab included, takes one column; a character that
// CP437 lacks takes the cells the terminal gives it.
//
// The view half derives from this class and overrides the hooks at the end. Because virtual calls
// from a constructor never reach an override, the store is obtained by initStore(), which the
// most-derived constructor calls.
class TextBuffer {
  public:
    // Remembers the capacity that the plain allocStore allocates; call initStore() next.
    explicit TextBuffer(int32_t capacity);
    virtual ~TextBuffer();
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;

    // Obtains the store through allocStore and empties the text. Without memory the query hook
    // reports it, `valid` stays false and `storeSize` becomes 0.
    void initStore();

    // Reading; none of these changes anything. Positions outside the text are tolerated.

    // The text byte at pos; a space outside 0 .. textLength-1. Inline: the walks over a text
    // ask it for every byte.
    uint8_t charAt(TextPos pos) const {
        if (pos < 0 || pos >= textLength) return ' ';
        return pos < cursor ? store[pos] : store[pos + gapSize];
    }
    // The store byte at index 0 .. storeSize-1, gap included, for in-place conversion of the
    // whole store. The caller keeps the index in range.
    uint8_t readStoreByte(int32_t index) const { return store[index]; }
    void writeStoreByte(int32_t index, uint8_t ch) { store[index] = ch; }
    // The first position holding ch from `from` towards `to` (both included, either direction),
    // or -1. Only text is examined, never the gap.
    TextPos findChar(uint8_t ch, TextPos from, TextPos to) const;
    // The number of CR bytes in pos .. pos+count-1; 0 when count <= 0.
    int32_t countLines(TextPos pos, int32_t count) const;

    // Start of pos's line (a LF after the line's CR is skipped); pos itself when pos <= 0.
    TextPos startOfLine(TextPos pos) const;
    // The first CR at or after pos, else textLength; pos itself when pos >= textLength.
    TextPos endOfLine(TextPos pos) const;
    // One character on, CR LF taken as one, a character with the marks that join it too; pos
    // itself at the end.
    TextPos charAfter(TextPos pos) const;
    // One character back, CR LF taken as one, a character with the marks that join it too; pos
    // itself at 0.
    TextPos charBefore(TextPos pos) const;
    // Whether pos holds a mark of no width that joins the character before it on its line.
    bool joinsBefore(TextPos pos) const;
    // Start of the next line; textLength on the last line.
    TextPos lineAfter(TextPos pos) const;
    // From a line start, the start of the previous line (0 on the first line); from inside a
    // line, its own start.
    TextPos lineBefore(TextPos pos) const;
    // Past the current word and the non-word characters after it.
    TextPos wordAfter(TextPos pos) const;
    // Back over non-word characters, then to the start of the word before them.
    TextPos wordBefore(TextPos pos) const;
    // count lines down (negative: up) keeping pos's column where the target line is long enough;
    // stops at the first or last line.
    TextPos moveLines(TextPos pos, int32_t count) const;

    // The screen cells from lineStart to pos (a byte takes one, characters that CP437 lacks as
    // the terminal draws them), 0 when pos <= lineStart; held at the largest 16-bit column.
    int16_t columnOf(TextPos lineStart, TextPos pos) const;
    // pos advanced by up to `column` cells, never past the end of its line nor into a character
    // (a wide one the column falls into is not passed).
    TextPos posAtColumn(TextPos pos, int16_t column) const;

    // Copies text positions from .. to (both included, clipped to the text) into dest across the
    // gap; returns the number of bytes copied.
    int32_t copyOut(char* dest, TextPos from, TextPos to) const;
    // Text positions from .. to-1 (clipped to the text) as they lie in the store: the piece before
    // the gap and the piece after it, either of them empty. For work on blocks of bytes (writing,
    // searching, converting in place byte for byte) that the gap would otherwise split.
    template <class Byte>
    struct Pieces {
        std::span<Byte> beforeGap;
        std::span<Byte> afterGap;
    };
    Pieces<const uint8_t> piecesOf(TextPos from, TextPos to) const;
    // The same to rewrite byte for byte, which no history records (a text being loaded).
    Pieces<uint8_t> piecesToRewrite(TextPos from, TextPos to) { return storePieces(from, to); }
    bool hasMarked() const { return markStart != markEnd; }

    // Characters that CP437 lacks, kept beside the text; the text holds foreignPlaceholder there.
    bool isForeign(TextPos pos) const { return foreignAt(pos) != 0; }
    // The character at pos, or 0 when pos holds none.
    char32_t foreignAt(TextPos pos) const;
    // Those in from .. to-1, positions relative to from.
    std::vector<ForeignChar> foreignIn(TextPos from, TextPos to) const;
    // The same into found, whose room is used again.
    void foreignIn(TextPos from, TextPos to, std::vector<ForeignChar>& found) const;
    // foreignAt for positions asked in ascending order, as a writer does; hint starts as made.
    char32_t foreignAt(TextPos pos, ForeignStore::Hint& hint) const;
    bool holdsForeign() const { return !foreign_.empty(); }

    // Changing.

    // Selects newStart .. newEnd (clipped to the text, end not before start) and moves cursor and
    // gap to newStart (cursorAtStart) or newEnd.
    void setMarks(TextPos newStart, TextPos newEnd, bool cursorAtStart);
    // setMarks for a span that is changed at once, so its selection is never seen: only what
    // disappears of an earlier selection is redrawn, and the change asks for the rest.
    void markForChange(TextPos newStart, TextPos newEnd, bool cursorAtStart);
    // The one primitive through which every text change passes: replaces the selection (or
    // inserts at the cursor when nothing is selected) by `length` bytes of text. With
    // markInserted the new bytes stay selected. Without memory: reported, selection collapsed
    // to its start, nothing else changed, false.
    bool replaceMarked(const char* text, int32_t length, bool markInserted);
    // Replaces the selection as replaceMarked does by the text selected in source, which is not
    // changed. False, changing nothing, when source is this buffer.
    bool replaceMarkedFrom(const TextBuffer& source, bool markInserted);
    // replaceMarked for text holding characters that CP437 lacks (positions relative to text,
    // ascending).
    // kept: pieces of text that are copies of the replaced text, so that undo keeps only what
    // differs (ascending; see KeptPiece).
    bool insertTextWithForeign(const char* text, int32_t length,
                               std::span<const ForeignChar> foreign, bool markInserted,
                               std::span<const KeptPiece> kept = {});
    // Replaces from .. to-1 in one change by newLength bytes that rewrite writes in place: it gets
    // the store address of from, where the old bytes of the span still stand, with room behind
    // them for newLength bytes, and must read each old byte before writing over it. foreign: the
    // characters that CP437 lacks in the new bytes (relative to from, ascending). Afterwards the
    // cursor stands behind them and nothing is marked. When the store cannot grow, it returns
    // false and reports nothing; the text is unchanged and from .. to marked.
    bool rewriteSpan(TextPos from, TextPos to, int32_t newLength,
                     std::span<const ForeignChar> foreign,
                     const std::function<void(uint8_t*)>& rewrite);
    bool insertText(const char* text, uint16_t length, bool markInserted) {
        return replaceMarked(text, length, markInserted);
    }
    bool deleteMarked() { return replaceMarked(nullptr, 0, false); }
    // Declares that the last n bytes of the store hold the whole text (after loading) and resets
    // every position to the start; the characters that CP437 lacks are forgotten. lineEnds: the
    // text's CR bytes where whoever wrote it counted them, else -1.
    void setTextLength(int32_t n, int32_t lineEnds = -1);
    // After loading: the characters that CP437 lacks, at absolute positions.
    void setForeignChars(std::vector<ForeignChar> chars);
    // The same, keyed by their distance from the text's end, as a file is read.
    void setForeignCharsFromEnd(ForeignRuns fromEnd);

    // Undo and redo. Every change is recorded by the replacing primitive into the step that
    // ChangeStep (below) holds open; a change outside any step is a step of its own.
    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    // Takes back the last step (or brings back the last one undone): the text, the characters
    // CP437 lacks, the selection and the cursor as they were, and `modified` as it was at the
    // saved text. False when there is none or, reported, without memory.
    bool undo();
    bool redo();
    // A mark for takeBackStepsSince.
    uint64_t stepsMade() const { return history_.stepsMade(); }
    // Takes back the steps made since the mark, as of a command that failed half-way, and
    // forgets them, so that redo cannot bring them again. False when one could not be taken
    // back (reported).
    bool takeBackStepsSince(uint64_t mark);
    void beginStep(StepKind kind) { history_.beginStep(*this, kind); }
    void endStep() { history_.endStep(*this); }
    // The text as it is now is the saved one.
    void markSaved() { history_.markSaved(); }
    // The saved text cannot be reached by undo (a rescued text was loaded).
    void forgetSavedState() { history_.forgetSaved(); }
    // Forgets every step, as for a new text: steps made in another form would bring back bytes
    // that mean other characters in this one.
    void forgetSteps() { history_.clear(); }
    const UndoHistory& undoHistory() const { return history_; }
    // Whether a step of this many bytes, over the history's bound, can still be kept.
    virtual bool undoMemoryAvailable(uint64_t bytes) const;
    // Asked before a change that cannot be recorded; false cancels the change.
    virtual bool confirmWithoutUndo() const;

    // Screen updates: a locked buffer only collects the flags; the last unlock applies them.
    void lockUpdates();
    void unlockUpdates();
    virtual void requestUpdate(uint8_t flags);
    virtual void applyUpdate() { pendingUpdate = 0; }
    // Rows of the view, for keeping scrollLine on the last page.
    virtual int32_t viewHeight() const { return 1; }
    // The clipboard's text never counts as modified.
    virtual bool isClipboard() const { return false; }
    // Where the header block that a draft starts with ends: the lines before it are header lines,
    // coloured as such and never reformatted. A plain text has none.
    virtual TextPos headerBlockEnd() const { return 0; }
    // Told of every change: `removed` bytes at pos were replaced by `inserted` ones.
    virtual void textReplaced(TextPos, int32_t /*removed*/, int32_t /*inserted*/) {}
    // The comment lines of a git message; a plain text has none.
    virtual CommentLines commentLines() const { return {}; }

    // Storage. The plain buffer has the fixed capacity given to the constructor.
    virtual bool allocStore();
    virtual void freeStore();
    // Makes room for a text of n bytes; the plain buffer succeeds only without growth.
    virtual bool resizeStore(int32_t n) { return n <= storeSize; }
    virtual void reportOutOfMemory();

    uint8_t* store = nullptr;  // from allocateStoreMemory, or null; storeSize bytes
    int32_t storeSize;         // == textLength + gapSize (0 when no block was obtained)
    int32_t textLength = 0;    // number of text bytes, >= 0
    bool recordUndo = true;    // changes are recorded for undo
    int32_t gapSize = 0;       // bytes in the gap, which starts at store index `cursor`
    uint16_t wrapColumn = 0;   // line length for word wrap and reformatting
    TextPos markStart = 0;     // 0 <= markStart <= markEnd
    TextPos markEnd = 0;       // markEnd <= textLength
    TextPos cursor = 0;        // start of the gap; markStart or markEnd unless both are equal
    int16_t cursorCol = 0;     // columnOf(startOfLine(cursor), cursor)
    int32_t cursorLine = 0;    // CR bytes before the cursor
    int16_t scrollCol = 0;     // first visible column, 0 .. maxColumns - view width
    int32_t scrollLine = 0;    // first visible line, 0 .. lineCount - view height
    // Horizontal scroll limit: every 16-bit column.
    int32_t maxColumns = columnLimit;
    int32_t lineCount = 1;      // CR bytes in the text + 1
    int32_t paintLine = 0;      // line number of paintPos
    TextPos paintPos = 0;       // start of line paintLine, the anchor for drawing
    bool valid = false;         // the store was obtained
    bool modified = false;      // the text changed since it was loaded or saved
    bool extending = false;     // block marking started by the user is in progress
    uint8_t lockDepth = 0;      // nesting of lockUpdates
    uint8_t pendingUpdate = 0;  // update flags collected while locked

  protected:
    // Growth and shrinking in 4,096-byte steps, for buffers bound to a file: the store becomes n
    // rounded up to 4,096 (4,096 for an empty text), the text after the gap moves to the new
    // end. Fails, changing nothing, only when a larger block cannot be had.
    bool resizeStoreInSteps(int32_t n);

  private:
    Pieces<uint8_t> storePieces(TextPos from, TextPos to) const;
    // shown: whether the new selection is seen, and must be drawn.
    void placeMarks(TextPos newStart, TextPos newEnd, bool cursorAtStart, bool shown);
    // replaceMarked with the new bytes written by fill at the given store address.
    bool replaceWith(int32_t length, bool markInserted, const std::function<void(uint8_t*)>& fill,
                     std::span<const ForeignChar> foreign, std::span<const KeptPiece> kept = {});
    // The replacement itself, in a store that has room for it; nothing is recorded.
    void splice(int32_t length, bool markInserted, const std::function<void(uint8_t*)>& fill,
                std::span<const ForeignChar> foreign);
    // Undo (undoing) or redo of the step: each edit's bytes in the text and in the step change
    // places.
    bool swapStep(UndoStep& step, bool undoing);
    // The only place where the gap moves; keeps cursorLine.
    void moveGapTo(TextPos target);
    // Resets the drawing anchor and the column to the cursor's line.
    void anchorAtCursor();

    ForeignStore foreign_;
    UndoHistory history_;
};

// Makes the changes to a buffer one undo step while it lives; steps opened inside it join it.
class ChangeStep {
  public:
    explicit ChangeStep(TextBuffer& buffer, StepKind kind = StepKind::command) : buffer_(buffer) {
        buffer_.beginStep(kind);
    }
    ~ChangeStep() { buffer_.endStep(); }
    ChangeStep(const ChangeStep&) = delete;
    ChangeStep& operator=(const ChangeStep&) = delete;

  private:
    TextBuffer& buffer_;
};

}  // namespace pelto
