// Instruction counts of typing and redrawing through the editor view, read by callgrind.
//
//   typing_cost BYTES [utf8|wide|cjk] [unrecorded]
//
// builds a text of about BYTES bytes in an editor inside a window on a memory terminal, puts the
// cursor at a line start in the middle, and then, with callgrind's instrumentation on, types
// `typed` characters (dump "typing") and redraws the whole view `redraws` times (dump
// "redraw"). Outside callgrind the requests do nothing and the program only runs.
//
// With "utf8" the text is a UTF-8 message as loaded: umlauts on most lines, one "€" (a character
// CP437 lacks, kept beside the text) per 1,000 lines, and the typed characters are "ä" and "€"
// in turn. With "wide" it is a UTF-8 message of 100-byte lines with one wide character each (a
// million in 100 MB), and the typed characters are "x" and "日" in turn; with "cjk" one of lines of
// 40 CJK characters each, every one kept beside the text, typed into the same way. With
// "unrecorded" the changes are not recorded for undo.
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor.hpp"
#include "editor/editor_indicator.hpp"
#include "editor/long_scroll_bar.hpp"
#include "framework/application.hpp"
#include "framework/window.hpp"
#include "platform/memory_terminal.hpp"

namespace {

using namespace pelto;

constexpr int typed = 20;
constexpr int redraws = 10;
constexpr char sampleLine[] = "Ein Absatz mit einer Zeile Text von etwa sechzig Zeichen.\r\n";
// CP437: "Grüße aus Köln, schön wär's, wenn es wärmer würde.", and a line of the same length with
// a "€" (its placeholder byte) at euroColumn.
constexpr char umlautLine[] =
    "Gr\x81\xE1"
    "e aus K\x94ln, sch\x94n w\x84r's, wenn es w\x84rmer w\x81rde.\r\n";
constexpr char euroLine[] = "Das kostet 5 \xFE, sch\x94n w\x84r's, wenn es w\x84rmer w\x81rde!\r\n";
static_assert(sizeof umlautLine == sizeof euroLine);
constexpr int euroColumn = 13;
constexpr int linesPerEuro = 1000;
constexpr int wideLineLength = 100;
constexpr int wideColumn = 10;
constexpr char32_t wideCodes[] = {U'日', U'本', U'😀', U'語', U'🎉'};
constexpr int cjkLineChars = 40;
constexpr char32_t cjkCodes[] = U"日本語の文章と絵文字を含む行です東京大阪京都に住んでいます中文的句子也在这里";

class Utf8Editor : public Editor {
  public:
    using Editor::Editor;
    bool utf8Text() const override { return true; }
};

// The window of the program in short: the editor with its companions on the frame.
class BenchWindow : public Window {
  public:
    BenchWindow(const Rect& r, int32_t capacity, bool utf8) : Window(r, "", 1) {
        const int w = r.width();
        const int h = r.height();
        auto* hs = add(std::make_unique<LongScrollBar>(Rect(18, h - 1, w - 2, h)));
        auto* vs = add(std::make_unique<LongScrollBar>(Rect(w - 1, 1, w, h - 1)));
        auto* ind = add(std::make_unique<EditorIndicator>(Rect(2, h - 1, 16, h)));
        const Rect inside(1, 1, w - 1, h - 1);
        std::unique_ptr<Editor> e =
            utf8 ? std::make_unique<Utf8Editor>(inside, hs, vs, ind, capacity)
                 : std::make_unique<Editor>(inside, hs, vs, ind, capacity);
        e->initStore();
        e->wrapColumn = 70;
        editor = add(std::move(e));
    }
    Editor* editor;
};

// Fills the top of the store with whole sample lines, doubling the copied block each step.
void fillText(Editor& e, int64_t bytes) {
    const auto lineLength = static_cast<int64_t>(std::strlen(sampleLine));
    const int64_t length = std::max<int64_t>(bytes / lineLength, 1) * lineLength;
    uint8_t* top = e.store + e.storeSize - length;
    std::memcpy(top, sampleLine, lineLength);
    for (int64_t done = lineLength; done < length; done *= 2)
        std::memcpy(top + done, top, std::min(done, length - done));
    e.setTextLength(static_cast<int32_t>(length));
}

// Whole lines of the UTF-8 message, each 1,000th with a "€" beside the text.
void fillUtf8Text(Editor& e, int64_t bytes) {
    const int64_t lineLength = sizeof umlautLine - 1;
    const int64_t lines = std::max<int64_t>(bytes / lineLength, 1);
    uint8_t* top = e.store + e.storeSize - lines * lineLength;
    std::vector<ForeignChar> euros;
    for (int64_t i = 0; i < lines; ++i) {
        const bool euro = i % linesPerEuro == 0;
        std::memcpy(top + i * lineLength, euro ? euroLine : umlautLine, lineLength);
        if (euro) euros.push_back({static_cast<int32_t>(i * lineLength + euroColumn), U'€'});
    }
    e.setTextLength(static_cast<int32_t>(lines * lineLength));
    e.setForeignChars(std::move(euros));
}

// Whole lines of 100 bytes, each with one wide character beside the text.
void fillWideText(Editor& e, int64_t bytes) {
    const int64_t lines = std::max<int64_t>(bytes / wideLineLength, 1);
    uint8_t* top = e.store + e.storeSize - lines * wideLineLength;
    std::vector<ForeignChar> wide;
    wide.reserve(static_cast<size_t>(lines));
    for (int64_t i = 0; i < lines; ++i) {
        uint8_t* line = top + i * wideLineLength;
        for (int k = 0; k < wideLineLength - 2; ++k)
            line[k] = static_cast<uint8_t>('a' + (i + k) % 26);
        line[wideColumn] = foreignPlaceholder;
        line[wideLineLength - 2] = '\r';
        line[wideLineLength - 1] = '\n';
        wide.push_back({static_cast<int32_t>(i * wideLineLength + wideColumn),
                        wideCodes[i % std::size(wideCodes)]});
    }
    e.setTextLength(static_cast<int32_t>(lines * wideLineLength));
    e.setForeignChars(std::move(wide));
}

// Whole lines of 40 CJK characters, all beside the text.
void fillCjkText(Editor& e, int64_t bytes) {
    constexpr int64_t lineLength = cjkLineChars + 2;
    const int64_t lines = std::max<int64_t>(bytes / lineLength, 1);
    uint8_t* top = e.store + e.storeSize - lines * lineLength;
    std::vector<ForeignChar> cjk;
    cjk.reserve(static_cast<size_t>(lines * cjkLineChars));
    for (int64_t i = 0; i < lines; ++i) {
        uint8_t* line = top + i * lineLength;
        std::memset(line, foreignPlaceholder, cjkLineChars);
        line[cjkLineChars] = '\r';
        line[cjkLineChars + 1] = '\n';
        for (int k = 0; k < cjkLineChars; ++k)
            cjk.push_back({static_cast<int32_t>(i * lineLength + k),
                           cjkCodes[(i + k) % (std::size(cjkCodes) - 1)]});
    }
    e.setTextLength(static_cast<int32_t>(lines * lineLength));
    e.setForeignChars(std::move(cjk));
}

}  // namespace

int main(int argc, char** argv) {
    bool utf8 = false;
    bool wide = false;
    bool cjk = false;
    bool recorded = true;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "utf8") == 0)
            utf8 = true;
        else if (std::strcmp(argv[i], "wide") == 0)
            utf8 = wide = true;
        else if (std::strcmp(argv[i], "cjk") == 0)
            utf8 = wide = cjk = true;
        else if (std::strcmp(argv[i], "unrecorded") == 0)
            recorded = false;
        else
            argc = 0;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s BYTES [utf8|wide|cjk] [unrecorded]\n", argv[0]);
        return 2;
    }
    const int64_t bytes = std::atoll(argv[1]);
    MemoryTerminal terminal(80, 25);
    Application app(terminal);
    auto* window = static_cast<BenchWindow*>(app.insertWindow(std::make_unique<BenchWindow>(
        Rect(0, 0, 80, 23), static_cast<int32_t>(bytes + (1 << 16)), utf8)));
    if (window == nullptr) {
        std::fprintf(stderr, "no memory for a text of %lld bytes\n", static_cast<long long>(bytes));
        return 1;
    }
    Editor& editor = *window->editor;
    editor.recordUndo = recorded;
    if (cjk)
        fillCjkText(editor, bytes);
    else if (wide)
        fillWideText(editor, bytes);
    else if (utf8)
        fillUtf8Text(editor, bytes);
    else
        fillText(editor, bytes);
    const TextPos middle = editor.startOfLine(editor.textLength / 2);
    editor.moveCursor(middle, 0);
    editor.followCursor(true);
    app.redrawAll();

    Event key = Event::keyDown('x');
    Event umlaut = Event::keyDown(0x84);  // ä
    Event euro = Event::keyDown(0);
    euro.key.foreign = U'€';
    Event kanji = Event::keyDown(0);
    kanji.key.foreign = U'日';
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_ZERO_STATS;
    for (int i = 0; i < typed; ++i) {
        Event e = wide ? (i % 2 == 0 ? key : kanji) : !utf8 ? key : i % 2 == 0 ? umlaut : euro;
        app.handleEvent(e);
    }
    CALLGRIND_DUMP_STATS_AT("typing");
    for (int i = 0; i < redraws; ++i) editor.drawView();
    CALLGRIND_DUMP_STATS_AT("redraw");
    CALLGRIND_STOP_INSTRUMENTATION;

    std::printf("text %d bytes, %d lines, %zu foreign, cursor line %d, typed %d, redrawn %d\n",
                editor.textLength, editor.lineCount, editor.foreignIn(0, editor.textLength).size(),
                editor.cursorLine, typed, redraws);
    return 0;
}
