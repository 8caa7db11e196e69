// Random command sequences on a text: marking, typing, deleting, searching (checked against a
// plain search over a copy), quoting and reformatting. After every command the buffer's
// bookkeeping must still describe its text.
#include <cstring>
#include <string>

#include "editor/find_text.hpp"
#include "editor/paragraph_format.hpp"
#include "editor/search_replace.hpp"
#include "editor/text_buffer.hpp"
#include "editor/word_letters.hpp"
#include "fuzz/fuzz_check.hpp"
#include "message/quote.hpp"

using namespace pelto;

namespace {

// The text under test, with a bounded store and no message when memory runs out, so that a refused
// resize is an ordinary outcome of a run.
class Store : public TextBuffer {
  public:
    // initStore() is called in this constructor's body, where virtual calls already reach the
    // overrides of this class.
    Store() : TextBuffer(0) { initStore(); }
    // Sizes up to 1048576 are passed on; a larger one is refused before anything is allocated for
    // it.
    bool resizeStore(int32_t n) override { return n <= 1 << 20 && resizeStoreInSteps(n); }
    void reportOutOfMemory() override {}
};

// Reads the input a piece at a time; zeros once it is used up.
struct Reader {
    // Only a view: the fuzzer's input has to outlive the Reader.
    std::string_view rest;
    uint8_t byte() {
        if (rest.empty()) return 0;
        const auto b = static_cast<uint8_t>(rest.front());
        rest.remove_prefix(1);
        return b;
    }
    // One byte gives the wanted length, modulo maxLength + 1, and the characters follow it. With
    // maxLength 40 a byte of 100 asks for 100 % 41 = 18 characters.
    std::string text(size_t maxLength) {
        const size_t n = std::min<size_t>(byte() % (maxLength + 1), rest.size());
        std::string s(rest.substr(0, n));
        rest.remove_prefix(n);
        return s;
    }
};

// The end passed to copyOut is the position of the last character, which makes it -1 for an empty
// text.
std::string textOf(const TextBuffer& b) {
    std::string out(b.textLength, '\0');
    b.copyOut(out.data(), 0, b.textLength - 1);
    return out;
}

// Folds the ASCII letters alone, 'a' (97) to 'A' (65). Other bytes, accented letters among them,
// match only themselves, and findMatch is held to the same rule.
uint8_t folded(uint8_t c) {
    return c >= 'a' && c <= 'z' ? c - 32 : c;
}

// The search done the plain way, one window after the other.
TextPos plainFind(const std::string& t, TextPos from, const std::string& p, uint16_t options) {
    const auto n = static_cast<TextPos>(p.size());
    // The last window ends exactly at the end of the text. An empty pattern has n = 0 and so fits
    // at from itself, even behind the last character.
    for (TextPos i = std::max(from, 0); i + n <= static_cast<TextPos>(t.size()); ++i) {
        bool same = true;
        for (TextPos k = 0; k < n && same; ++k) {
            const auto a = static_cast<uint8_t>(t[i + k]), b = static_cast<uint8_t>(p[k]);
            same = options & efCaseSensitive ? a == b : folded(a) == folded(b);
        }
        if (!same) continue;
        // The neighbours on both sides must not be word letters; the ends of the text count as
        // boundaries. In "concat cat" the word "cat" is rejected at 3, after the "n", and found at
        // 7.
        if (options & efWholeWordsOnly) {
            if (i > 0 && isWordLetter(static_cast<uint8_t>(t[i - 1]))) continue;
            if (i + n < static_cast<TextPos>(t.size()) &&
                isWordLetter(static_cast<uint8_t>(t[i + n])))
                continue;
        }
        return i;
    }
    return -1;
}

// A fixed amount, so that reformatting is told the same on every machine and an input repeats its
// result.
uint64_t plentyOfMemory() {
    return uint64_t{1} << 40;
}

// Counts the lines afresh and compares them with the numbers the buffer keeps. An empty text has
// one line, while cursorLine starts from 0.
void checkBookkeeping(const Store& b) {
    fuzz::check(0 <= b.markStart && b.markStart <= b.markEnd && b.markEnd <= b.textLength,
                "the selection lies in the text");
    fuzz::check(0 <= b.cursor && b.cursor <= b.textLength, "the cursor lies in the text");
    fuzz::check(b.storeSize == b.textLength + b.gapSize, "store = text + gap");
    fuzz::check(b.lineCount == b.countLines(0, b.textLength) + 1, "the line count");
    fuzz::check(b.cursorLine == b.countLines(0, b.cursor), "the cursor's line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in{fuzz::bytesOf(data, size)};
    Store b;
    const std::string start = in.text(255);
    b.insertText(start.data(), static_cast<uint16_t>(start.size()), false);
    // Each step uses up at least its command byte, so a short input ends the loop before 32 steps.
    for (int step = 0; step < 32 && !in.rest.empty(); ++step) {
        const uint8_t op = in.byte() % 6;
        if (op == 0) {
            // Both ends may lie behind the last character, hence the + 1, which also avoids a
            // division by zero on an empty text. They come in either order and are sorted for
            // setMarks.
            const TextPos a = in.byte() % (b.textLength + 1);
            const TextPos e = in.byte() % (b.textLength + 1);
            b.setMarks(std::min(a, e), std::max(a, e), in.byte() & 1);
        } else if (op == 1) {
            const std::string t = in.text(40);
            b.insertText(t.data(), static_cast<uint16_t>(t.size()), false);
        } else if (op == 2) {
            b.deleteMarked();
        } else if (op == 3) {
            const std::string pattern = in.text(maxSearchLength);
            const uint16_t options = in.byte() & (efCaseSensitive | efWholeWordsOnly);
            const TextPos from = in.byte() % (b.textLength + 1);
            fuzz::check(findMatch(b, from, pattern, options) ==
                            plainFind(textOf(b), from, pattern, options),
                        "the search finds what a plain search finds");
        } else if (op == 4) {
            const std::string before = textOf(b);
            const std::string quote = in.text(maxQuoteLength);
            // Counted before quoting, which changes the text. A selection with one line end in it
            // counts as 2 lines, so a quote of 3 characters may add up to 6.
            const int32_t lines =
                b.hasMarked() ? 1 + b.countLines(b.markStart, b.markEnd - b.markStart) : 0;
            quoteMarkedLines(b, quote);
            fuzz::check(b.textLength <= static_cast<int32_t>(before.size() + lines * quote.size()),
                        "quoting adds at most one string per marked line");
        } else {
            // Gives a wrap column from 20 to 200.
            b.wrapColumn = static_cast<uint16_t>(20 + in.byte() % 181);
            if (b.hasMarked()) reformatParagraphs(b, plentyOfMemory);
        }
        checkBookkeeping(b);
    }
    return 0;
}
