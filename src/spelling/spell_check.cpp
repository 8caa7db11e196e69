#include "spelling/spell_check.hpp"

#include <array>
#include <cstring>
#include <vector>

#include "editor/editor.hpp"
#include "editor/editor_query.hpp"
#include "editor/options.hpp"
#include "spelling/known_words.hpp"
#include "spelling/word_scanner.hpp"

namespace pelto {

namespace {

// The words found known so far in one check, each in the slot its letters hash to. Prose repeats
// its common words, and this small table stays in the processor's cache where the dictionary's
// index does not.
class RecentlyKnown {
  public:
    bool contains(std::string_view word) const {
        if (word.size() > maxLength) return false;
        const Slot& slot = slots_[slotOf(word)];
        return slot.length == word.size() &&
               std::memcmp(slot.letters.data(), word.data(), word.size()) == 0;
    }
    void add(std::string_view word) {
        if (word.empty() || word.size() > maxLength) return;
        Slot& slot = slots_[slotOf(word)];
        slot.length = static_cast<uint8_t>(word.size());
        std::memcpy(slot.letters.data(), word.data(), word.size());
    }

  private:
    static constexpr size_t slotCount = 65536;  // a power of two
    static constexpr size_t maxLength = 23;
    struct Slot {
        uint8_t length = 0;  // 0: empty
        std::array<char, maxLength> letters;
    };
    static size_t slotOf(std::string_view word) {
        uint32_t h = 2166136261u;
        for (char c : word) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
        return h & (slotCount - 1);
    }
    std::vector<Slot> slots_ = std::vector<Slot>(slotCount);
};

void endOfText() {
    showMessage("\x03Textende erreicht.", {}, mfInformation | mfOKButton);
}

}  // namespace

bool spellCheck(Editor& editor, const KnownWords& known, SpellCheckMark& mark,
                TextPos checkedFrom) {
    if (editor.textLength == 0) {
        endOfText();
        return false;
    }
    const WordWalk walk{(pelto::options().optSpellFlags & spellSkipQuotes) != 0,
                        known.system() != nullptr, checkedFrom};
    WordScanner words(editor, walk);
    RecentlyKnown recent;
    const bool markedByCheck =
        editor.cursor == mark.start && editor.markStart == mark.start && editor.markEnd == mark.end;
    TextPos p = markedByCheck ? words.wordEnd(editor.cursor) : words.wordStart(editor.cursor);
    for (p = words.nextWordStart(p);; p = words.nextWordStart(p)) {
        const TextPos e = words.wordEnd(p);
        const bool last = e >= editor.textLength - 1 || e == p;
        if (!words.isSkipped(p) && !recent.contains(words.word())) {
            if (!known.contains(words.word(), words.wordForeign())) {
                editor.setMarks(p, e, true);
                editor.followCursor(false);
                mark = {p, e};
                return true;
            }
            if (words.wordForeign().empty()) recent.add(words.word());
        }
        if (last) {
            endOfText();
            return false;
        }
        p = e;
    }
}

}  // namespace pelto
