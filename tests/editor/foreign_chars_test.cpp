// Characters that CP437 lacks, kept beside the text: random edits, the clipboard and undo
// against a model that holds every character as one code.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "clipboard_fixture.hpp"
#include "editor/editor_commands.hpp"

namespace pelto {
namespace {

// One character of the model: a CP437 byte (0 .. 255) or a foreign code with this bit set.
using Code = uint32_t;
constexpr Code foreignBit = 0x1000000;
using Codes = std::vector<Code>;

Codes codesOf(const TextBuffer& b, TextPos from, TextPos to) {
    Codes out;
    for (TextPos p = from; p < to; ++p)
        out.push_back(b.isForeign(p) ? foreignBit | b.foreignAt(p) : b.charAt(p));
    return out;
}

Codes codesOf(const TextBuffer& b) {
    return codesOf(b, 0, b.textLength);
}

// The bytes and the side entries that insertTextWithForeign takes for codes.
struct Encoded {
    std::string text;
    std::vector<ForeignChar> foreign;
};

Encoded encode(const Codes& codes) {
    Encoded e;
    for (Code c : codes) {
        if (c & foreignBit) {
            e.foreign.push_back({static_cast<int32_t>(e.text.size()), c & ~foreignBit});
            e.text += static_cast<char>(foreignPlaceholder);
        } else {
            e.text += static_cast<char>(c);
        }
    }
    return e;
}

struct ForeignModel : test::ClipboardFixtureOf<test::Utf8Editor> {
    Codes text, clipText;
    std::vector<Codes> past, future;  // the texts undo and redo bring back
    std::mt19937 rng{12345};

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    Codes randomCodes() {
        // Line breaks, a real "■" beside a foreign one, umlauts, €, „ “, an emoji, CJK.
        static const Code pool[] = {'a',
                                    'b',
                                    ' ',
                                    '\r',
                                    '\n',
                                    0xFE,
                                    0x84,
                                    0x81,
                                    foreignBit | 0x20AC,
                                    foreignBit | 0x201E,
                                    foreignBit | 0x201C,
                                    foreignBit | 0x1F600,
                                    foreignBit | 0x4E2D};
        Codes codes(pick(0, 6));
        for (Code& c : codes) c = pool[pick(0, std::size(pool) - 1)];
        return codes;
    }
    void command(uint16_t cmd) {
        Event e = Event::command(cmd);
        editor->handleEvent(e);
    }
    void replace(TextPos s, TextPos e, const Codes& with) {
        // Every change is a step of its own here; an empty one is none.
        if (s == e && with.empty()) return;
        past.push_back(text);
        future.clear();
        text.erase(text.begin() + s, text.begin() + e);
        text.insert(text.begin() + s, with.begin(), with.end());
    }
    Codes span(TextPos s, TextPos e) const { return Codes(text.begin() + s, text.begin() + e); }

    void step() {
        const auto size = static_cast<TextPos>(text.size());
        const TextPos a = pick(0, size), b = pick(0, size);
        const TextPos s = std::min(a, b), e = std::max(a, b);
        editor->setMarks(s, e, pick(0, 1) == 0);
        switch (pick(0, 7)) {
            case 0: {
                const Codes ins = randomCodes();
                const Encoded enc = encode(ins);
                ASSERT_TRUE(editor->insertTextWithForeign(
                    enc.text.data(), static_cast<int32_t>(enc.text.size()), enc.foreign, false));
                replace(s, e, ins);
                break;
            }
            case 1:
                command(cmdClear);
                replace(s, e, {});
                break;
            case 2:
            case 3: {
                const bool cut = pick(0, 1) == 0;
                command(cut ? cmdCut : cmdCopy);
                clipText = span(s, e);
                if (cut) replace(s, e, {});
                break;
            }
            case 4:
                command(cmdPaste);
                replace(s, e, clipText);
                break;
            case 5:
            case 6: {
                const bool undo = pick(5, 6) == 5;
                command(undo ? cmdUndo : cmdRedo);
                std::vector<Codes>& from = undo ? past : future;
                std::vector<Codes>& to = undo ? future : past;
                if (!from.empty()) {
                    to.push_back(text);
                    text = from.back();
                    from.pop_back();
                }
                break;
            }
            default:
                break;  // only the gap moves
        }
    }
};

TEST_F(ForeignModel, RandomEditsClipboardAndUndoKeepEveryCharacter) {
    for (int i = 0; i < 3000; ++i) {
        ASSERT_NO_FATAL_FAILURE(step());
        ASSERT_EQ(codesOf(*editor), text) << "after step " << i;
        ASSERT_EQ(codesOf(*clip, clip->markStart, clip->markEnd), clipText) << "after step " << i;
        // No entry outside the text or twice at one place.
        ASSERT_EQ(editor->foreignIn(0, editor->textLength).size(),
                  static_cast<size_t>(std::count_if(text.begin(), text.end(),
                                                    [](Code c) { return c & foreignBit; })));
    }
}

using ForeignPaste = test::ClipboardFixture;

TEST_F(ForeignPaste, ACp437TextGetsStandInsAndNothingDisappears) {
    Editor& utf8 = *openWindow<test::Utf8Editor>()->editor;
    const Encoded e = encode({'5', ' ', foreignBit | U'€', ' ', foreignBit | U'„', 'x',
                              foreignBit | U'“', ' ', foreignBit | U'中', ' ', 0xFE});
    utf8.insertTextWithForeign(e.text.data(), static_cast<int32_t>(e.text.size()), e.foreign,
                               false);
    utf8.setMarks(0, utf8.textLength, false);
    ASSERT_TRUE(utf8.copyToClipboard());
    // The clipboard keeps them for a UTF-8 text.
    EXPECT_EQ(clip->foreignIn(clip->markStart, clip->markEnd).size(), 4u);

    editor->pasteFromClipboard();
    // No stand-in for 中: "?" keeps its place; the real "■" stays.
    EXPECT_EQ(test::textOf(*editor), "5 EUR ,,x\" ? \xFE");
    EXPECT_FALSE(editor->holdsForeign());
}

TEST(ForeignChars, LoadedCharactersAreKeptWhereTheyStandAndReadRelativeToTheStart) {
    test::FixedBuffer b(64);
    b.load(
        "a\xFE"
        "b\xFE\xFE");
    b.setMarks(3, 3, false);  // the gap splits the loaded entries
    // Out of the text, repeated, unordered: only the sound entries stay; 4 is a real "■".
    b.setForeignChars({{3, 0x201C}, {1, 0x20AC}, {5, 0x2013}, {-1, 0x2014}, {1, 0x2026}});
    EXPECT_EQ(codesOf(b), (Codes{'a', foreignBit | 0x20AC, 'b', foreignBit | 0x201C, 0xFE}));
    b.setMarks(2, 2, false);
    EXPECT_EQ(b.foreignIn(1, 5), (std::vector<ForeignChar>{{0, 0x20AC}, {2, 0x201C}}));
    EXPECT_EQ(b.foreignIn(2, 3), std::vector<ForeignChar>{});
    b.setTextLength(0);
    EXPECT_FALSE(b.holdsForeign());
}

}  // namespace
}  // namespace pelto
