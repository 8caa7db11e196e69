#include "spelling/spell_check.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "editor/editor.hpp"
#include "editor/editor_query.hpp"
#include "editor/options.hpp"
#include "platform/helper_thread.hpp"
#include "spelling/known_words.hpp"
#include "spelling/word_scanner.hpp"

namespace pelto {

namespace {

// The words found known so far in one check, each as a 64-bit fingerprint in the slot its letters
// hash to. Prose repeats its common words, and this table of half a megabyte stays in the
// processor's cache where the dictionary's index does not; two words of one fingerprint are not
// to be expected in a lifetime of checks.
class RecentlyKnown {
  public:
    bool contains(std::string_view word) const {
        const uint64_t print = fingerprintOf(word);
        return slots_[slotOf(print)] == print;
    }
    void add(std::string_view word) {
        const uint64_t print = fingerprintOf(word);
        slots_[slotOf(print)] = print;
    }

  private:
    static constexpr int slotBits = 16;
    // FNV-1a, never 0, which marks an empty slot.
    static uint64_t fingerprintOf(std::string_view word) {
        uint64_t h = 0xcbf29ce484222325ULL;
        for (char c : word) h = (h ^ static_cast<uint8_t>(c)) * 0x100000001b3ULL;
        return h | 1;
    }
    // The top bits, which the multiplications mix best.
    static size_t slotOf(uint64_t print) { return print >> (64 - slotBits); }
    std::vector<uint64_t> slots_ = std::vector<uint64_t>(size_t{1} << slotBits);
};

// A text longer than this is checked in parts, each on a thread of its own.
constexpr TextPos partedCheckBytes = TextPos{4} << 20;
constexpr unsigned mostCheckParts = 4;
// The words between two looks at whether an earlier part found one.
constexpr unsigned wordsBetweenLooks = 1024;

// The first word that starts in [from, to) and is not known.
struct UnknownWord {
    TextPos start = -1;
    TextPos end = -1;
    bool found() const { return start >= 0; }
};

// The parts of one check: each looks for its first unknown word, and gives up once a part
// before it has found one, which comes first in the text.
class CheckParts {
  public:
    CheckParts(const Editor& editor, const KnownWords& known, const WordWalk& walk)
        : editor_(editor), known_(known), walk_(walk) {}

    UnknownWord firstUnknown(TextPos from) {
        const TextPos length = editor_.textLength;
        const unsigned threads =
            std::clamp(std::thread::hardware_concurrency(), 1u, mostCheckParts);
        bounds_ = {from};
        if (length - from >= partedCheckBytes) {
            // Parts end where a word does, so that no word is split between two.
            WordScanner words(editor_, walk_);
            for (unsigned i = 1; i < threads; ++i) {
                const TextPos bound = words.wordEnd(from + (length - from) / threads * i);
                if (bound > bounds_.back() && bound < length) bounds_.push_back(bound);
            }
        }
        bounds_.push_back(length);
        const size_t parts = bounds_.size() - 1;
        results_.assign(parts, UnknownWord{});
        firstFound_ = parts;
        std::vector<std::thread> helpers;
        for (size_t i = 1; i < parts; ++i) {
            try {
                helpers.push_back(helperThread([this, i] { check(i); }));
            } catch (const std::system_error&) {
                check(i);  // no thread: this part after the others
            }
        }
        check(0);
        for (std::thread& t : helpers) t.join();
        for (const UnknownWord& w : results_)
            if (w.found()) return w;
        return {};
    }

  private:
    void check(size_t part) {
        WordScanner words(editor_, walk_);
        RecentlyKnown recent;
        unsigned sinceLook = 0;
        for (TextPos p = words.nextWordStart(bounds_[part]); p < bounds_[part + 1];
             p = words.nextWordStart(p)) {
            const TextPos e = words.wordEnd(p);
            if (!words.isSkipped(p) && !recent.contains(words.word())) {
                if (known_.contains(words.word(), words.wordForeign())) {
                    if (words.wordForeign().empty()) recent.add(words.word());
                } else if (!known_.containsAsWritten(words.word(), words.wordForeign(),
                                                     words.surroundings(p, e))) {
                    results_[part] = {p, e};
                    size_t first = firstFound_.load();
                    while (part < first && !firstFound_.compare_exchange_weak(first, part)) {
                    }
                    return;
                }
            }
            if (++sinceLook == wordsBetweenLooks) {
                sinceLook = 0;
                if (firstFound_.load(std::memory_order_relaxed) < part) return;
            }
            p = e;
        }
    }

    const Editor& editor_;
    const KnownWords& known_;
    const WordWalk& walk_;
    std::vector<TextPos> bounds_;        // part i covers the words that start in [i, i + 1)
    std::vector<UnknownWord> results_;   // each written by its own part only
    std::atomic<size_t> firstFound_{0};  // the first part that found a word so far
};

void endOfText() {
    showMessage("\x03Textende erreicht.", {}, mfInformation | mfOKButton);
}

}  // namespace

bool spellCheck(Editor& editor, const KnownWords& known, SpellCheckMark& mark,
                const LeftOutHeader& header) {
    if (editor.textLength == 0) {
        endOfText();
        return false;
    }
    const WordWalk walk{(pelto::options().optSpellFlags & spellSkipQuotes) != 0,
                        known.system() != nullptr, header, editor.commentLines()};
    WordScanner words(editor, walk);
    const bool markedByCheck =
        editor.cursor == mark.start && editor.markStart == mark.start && editor.markEnd == mark.end;
    const TextPos from =
        markedByCheck ? words.wordEnd(editor.cursor) : words.wordStart(editor.cursor);
    const UnknownWord unknown = CheckParts(editor, known, walk).firstUnknown(from);
    if (!unknown.found()) {
        endOfText();
        return false;
    }
    editor.setMarks(unknown.start, unknown.end, true);
    editor.followCursor(false);
    mark = {unknown.start, unknown.end};
    return true;
}

}  // namespace pelto
