#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "editor/text_buffer.hpp"
#include "editor/word_marks.hpp"
#include "framework/view.hpp"
#include "platform/eight_bit_sets.hpp"
#include "platform/transliteration.hpp"

namespace pelto {

class EditorIndicator;
class LongScrollBar;

// Select modes of moveCursor.
inline constexpr uint8_t selExtend = 1;  // keep the other end of the selection as anchor
inline constexpr uint8_t selLines = 2;   // extend to whole lines (double click)

// The editing view over one text buffer: draws the visible lines in their colours, follows the
// cursor, turns keys and the mouse into editing commands and keeps the window's scroll bars,
// position indicator and the application's command set in step.
//
// Like the buffer, the store comes from initStore(), which the most-derived constructor (or the
// creator of a plain Editor) calls once construction is complete.
class Editor : public View, public TextBuffer {
  public:
    // The companions may be null; they belong to the owner.
    Editor(const Rect& bounds, LongScrollBar* hScroll, LongScrollBar* vScroll,
           EditorIndicator* posIndicator, int32_t storeSize);

    // The text position, not the view's hardware cursor.
    using TextBuffer::cursor;

    // --- view
    void changeBounds(const Rect& bounds) override;
    void draw() override;
    Palette getPalette() const override;
    void handleEvent(Event& event) override;
    void setState(uint16_t flag, bool enable) override;
    // Whether the store was obtained, for every command. (The field itself is reached as
    // TextBuffer::valid, since this operation hides it.)
    bool valid(uint16_t command) override;

    // --- buffer hooks
    void applyUpdate() override;
    int32_t viewHeight() const override { return size.y; }
    bool isClipboard() const override;
    void textReplaced(TextPos pos, int32_t removed, int32_t inserted) override;

    // --- drawing and scrolling
    // Draws count rows from screen row `row` on, starting with the line that holds pos.
    void paintLines(int32_t row, int32_t count, TextPos pos);
    void scrollView(int32_t column, int32_t line);
    // Scrolls so the cursor shows; centre puts its line in the middle of the view.
    void followCursor(bool centre);
    bool cursorInView() const;
    // The text position under a mouse point (screen coordinates), clamped to the view.
    TextPos posAtMouse(Point where);

    // --- keys and editing
    // Turns a key into a command through the key tables; prefix keys are consumed.
    virtual void translateKey(Event& event);
    virtual void refreshCommands();
    // Enables the command while this view is the active one; disables it otherwise.
    void setCommandState(uint16_t command, bool enable);

    void moveCursor(TextPos pos, uint8_t mode);
    // Inserts a line break (replacing a selection) and, in indent mode, the leading spaces of
    // the line it broke.
    void breakLine();
    // Deletes from .. to around the cursor; an existing selection is dropped, not deleted.
    void deleteSpan(TextPos from, TextPos to);
    // Inserts at the cursor; an existing selection is dropped, not replaced.
    void typeText(const char* text, int32_t length, std::span<const ForeignChar> foreign = {});
    // Whether the text is written as UTF-8, so that typed characters CP437 lacks are kept as
    // they are; otherwise they are transliterated.
    virtual bool utf8Text() const { return false; }
    // The clipboard holds them for whichever text they are pasted into.
    bool keepsForeign() const { return utf8Text() || isClipboard(); }
    // The 8-bit set the text is written in, none for UTF-8 and CP437: what it receives is held to
    // the characters of the set, each other one transliterated.
    virtual EightBitSet eightBitSet() const { return EightBitSet::none; }
    void toggleOverwrite();
    void beginMark();
    void unmark();

    // --- clipboard
    // Copies the selection into the clipboard, whose selection becomes exactly that text (an
    // empty selection empties it). False without a clipboard or in the clipboard itself.
    virtual bool copyToClipboard();
    // Copies, then deletes the selection when the copy succeeded.
    virtual void cutToClipboard();
    // Replaces the selection by the clipboard's selection.
    virtual void pasteFromClipboard();
    // Replaces the selection by the text selected in source, which is not changed; in the
    // clipboard the inserted text stays selected. Without memory: reported, the selection
    // collapses to its start, false.
    virtual bool insertFromEditor(const Editor& source);
    // Text holding characters that CP437 lacks (positions relative to text, ascending) as this
    // text can hold it: a UTF-8 text and the clipboard keep them, a CP437 text gets their
    // stand-ins, an 8-bit text the stand-ins of what its set lacks; `missing` where there is none.
    FittedText fitForText(std::string_view text, std::span<const ForeignChar> foreign,
                          std::string_view missing) const;
    // replaceMarked for message text holding characters that CP437 lacks, fitted to this text;
    // "?" where a stand-in is missing.
    bool insertMessageText(const char* text, int32_t length, std::span<const ForeignChar> foreign,
                           bool markInserted);

    // --- undo and redo
    // Take back the last step or bring back the last one undone, and show where it was.
    virtual void undoLast();
    virtual void redoLast();

    // --- search and replace
    // The find dialog; when confirmed, its text and options are taken over and searched for.
    virtual void openFind();
    // The replace dialog; when confirmed, the texts and options are taken over and replaced.
    virtual void openReplace();
    // Repeats the last find or replace with the shared texts and options.
    virtual void runFindReplace();
    // Searches forward from the cursor for text, which holds the characters that CP437 lacks
    // given by foreign; a match becomes the selection, the cursor at its end, brought into the
    // middle of the view when it was off-screen.
    bool findText(std::string_view text, uint16_t options,
                  std::span<const ForeignChar> foreign = {});

    LongScrollBar* hScroll;
    LongScrollBar* vScroll;
    EditorIndicator* posIndicator;
    bool overwrite = false;
    bool autoIndent = false;
    uint16_t prefixState = 0;  // 0, or the prefix key pressed last (1 Ctrl+Q, 2 Ctrl+K)
    // The words drawn as unknown, put here by whoever checks the text; the one the cursor stands
    // in stays plain until the cursor leaves it.
    WordMarks wordMarks;

  private:
    // The part of a line in sight, its selection included, into a row of cells.
    void paintText(DrawBuffer& cells, TextPos lineStart, TextPos lineEnd, uint8_t selected);
    // The words marked as unknown among the positions first .. last-1, drawn from the row's cell 0
    // on, one cell each.
    void paintWordMarks(DrawBuffer& cells, TextPos first, TextPos last);
    // The start of the marked word the cursor stands in, or -1.
    TextPos hiddenMarkStart() const;
    // Whether the inserted bytes at pos are letters and the byte behind them no foreign character
    // (a joining mark there would join another letter now).
    bool writesLettersOnly(TextPos pos, int32_t inserted) const;
    // How an event's change joins the steps before it.
    static StepKind stepKindOf(const Event& event);
    void trackMouse(Event& event, uint8_t mode);
    // foreign: the character that CP437 lacks which ch (foreignPlaceholder) stands for, or 0.
    void typeChar(uint8_t ch, bool centre, char32_t foreign = 0);
    // Kept, transliterated or refused with a beep.
    void typeForeign(char32_t code, bool centre);
    // Text the terminal pasted replaces the selection as it is: no indent, no wrap, no commands.
    void insertPasted(const PastedText& pasted, bool centre);
    // Carries out an editing command; false when it is none of the editor's.
    bool executeCommand(uint16_t command, bool centre, uint8_t mode);
    void takeScrollBarValue(const LongScrollBar* bar);
    // The largest first visible column.
    int32_t lastScrollCol() const;
    int32_t horizontalBarEnd() const;
    // Replace-all without questions as one change; false, changing nothing, without memory.
    bool replaceAllAtOnce();
    // Whether text goes in as it is, with foreign characters or without: fitForText would change
    // nothing.
    bool takesAsIs(bool withForeign) const;

    TextPos hiddenMark_ = -1;  // hiddenMarkStart() when the view was drawn last
};

// The editor that serves as clipboard, or null.
extern Editor* clipboardEditor;

}  // namespace pelto
