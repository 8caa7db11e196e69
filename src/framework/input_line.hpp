#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/validator.hpp"
#include "framework/view.hpp"
#include "platform/message_form.hpp"
#include "platform/text_clusters.hpp"

namespace pelto {

// A one-line text field of at most maxLen CP437 characters (255 at most). The text scrolls
// sideways with arrows at the sides; Shift with the cursor keys selects, and the whole text is
// selected whenever the line takes the focus. Ins switches between insert and overwrite (block
// cursor). Its dialog data is a string record: a length byte and maxLen bytes.
class InputLine : public View {
  public:
    InputLine(const Rect& bounds, int maxLen, std::unique_ptr<Validator> validator = nullptr);

    void draw() override;
    void handleEvent(Event& event) override;
    void setState(uint16_t flag, bool enable) override;
    Palette getPalette() const override;
    // Every check but Cancel runs the validator, which reports a refused text itself; the line
    // then takes the focus.
    bool valid(uint16_t command) override;

    size_t dataSize() const override;
    void getData(void* record) override;
    void setData(const void* record) override;

    const std::string& text() const { return data_; }
    // The characters that CP437 lacks in text() (positions relative to it, ascending); only a
    // line that keeps them holds any.
    const std::vector<ForeignChar>& foreign() const { return foreign_; }
    // text() with each character that CP437 lacks replaced by its stand-in ("€" as "EUR"), or by
    // "?" where it has none, cut to maxLen: what a CP437 record keeps of it.
    std::string textWithStandIns() const;
    // Replaces the text (cut to maxLen) and selects all of it.
    void setText(std::string_view text, std::span<const ForeignChar> foreign = {});
    // Whether a typed character that CP437 lacks is kept as it is (for a text that can hold it)
    // rather than replaced by its stand-in.
    void setKeepsForeign(bool keep) { keepsForeign_ = keep; }
    void selectAll(bool enable);
    int cursorPos() const { return curPos_; }
    int selectionStart() const { return selStart_; }
    int selectionEnd() const { return selEnd_; }
    int firstPos() const { return firstPos_; }

    void setValidator(std::unique_ptr<Validator> validator);
    Validator* validator() const { return validator_.get(); }

    const int maxLen;

  private:
    struct Snapshot {
        std::string data;
        std::vector<ForeignChar> foreign;
        int curPos, firstPos, selStart, selEnd;
    };
    Snapshot snapshot() const { return {data_, foreign_, curPos_, firstPos_, selStart_, selEnd_}; }
    void restore(const Snapshot& s);
    bool editKey(const Event& event);
    // foreign: the character that CP437 lacks which c (the placeholder) stands for, or 0.
    void typeChar(char c, char32_t foreign = 0);
    // Removes the bytes pos .. pos+count-1, with the characters that CP437 lacks among them.
    void eraseChars(int pos, int count);
    // The text changed: its characters are found anew when next asked for, once for all the
    // changes of a key.
    void textChanged() { clustersCurrent_ = false; }
    // The characters of the text, in order.
    const std::vector<TextCluster>& clusters() const;
    // The character that covers pos (the last one at the text's end).
    size_t clusterAt(int pos) const;
    // Where the character after the one at pos starts, and the one before it.
    int charAfter(int pos) const;
    int charBefore(int pos) const;
    // The screen cells of the characters that start in from .. to-1, and the position whose cells
    // from `from` reach `cells` (never inside a character).
    int cellsOf(int from, int to) const;
    int posAtCells(int from, int cells) const;
    // The start of the word before or after pos; words are separated by spaces.
    int wordBefore(int pos) const;
    int wordAfter(int pos) const;
    void typeForeign(char32_t code);
    // A paste's first line, as if typed.
    void pasteFirstLine(const PastedText& pasted);
    bool deleteSelection();
    // Lets the validator see the edited text; an edit it refuses is undone.
    void checkValid(const Snapshot& before, bool noAutoFill);
    int mousePos(const Event& event) const;
    void trackMouse(Event& event);
    void makeCursorVisible();

    std::string data_;
    std::vector<ForeignChar> foreign_;           // ascending, every pos < data_.size()
    mutable std::vector<TextCluster> clusters_;  // clusters() while clustersCurrent_
    mutable bool clustersCurrent_ = false;
    bool keepsForeign_ = false;
    int curPos_ = 0;    // 0 … text length
    int firstPos_ = 0;  // first character shown, in column 1
    int selStart_ = 0;  // selection [selStart_, selEnd_), empty when equal
    int selEnd_ = 0;
    std::unique_ptr<Validator> validator_;
};

}  // namespace pelto
