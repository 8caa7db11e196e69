// Wide characters: redrawing a view full of them against one of ASCII, typing in a 100 MB UTF-8
// text of a million of them against a 1 KB text, and finding "€" against memmem on UTF-8 bytes.

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_text.hpp"
#include "editor/editor.hpp"
#include "editor/find_text.hpp"
#include "framework/application.hpp"
#include "framework/window.hpp"
#include "platform/keys.hpp"
#include "platform/memory_terminal.hpp"
#include "ratios.hpp"

namespace pelto::bench {
namespace {

constexpr int viewColumns = 100;
constexpr int viewRows = 30;
constexpr int64_t largeText = 100'000'000;
constexpr int64_t smallText = 1024;
constexpr char32_t wideCodes[] = {U'日', U'本', U'😀', U'語', U'🎉'};

// Widths come from the character type, as under the program's UTF-8 terminal.
void useUtf8Locale() {
    static const bool set = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    (void)set;
}

class Utf8Editor : public Editor {
  public:
    using Editor::Editor;
    bool utf8Text() const override { return true; }
};

// An application on a memory terminal with a window whose editor is viewColumns x viewRows.
struct BenchView {
    MemoryTerminal terminal{viewColumns + 2, viewRows + 4};
    Application app{terminal};
    Editor* editor = nullptr;

    explicit BenchView(int32_t capacity) {
        auto window = std::make_unique<Window>(Rect(0, 0, viewColumns + 2, viewRows + 2), "", 1);
        auto e = std::make_unique<Utf8Editor>(Rect(1, 1, viewColumns + 1, viewRows + 1), nullptr,
                                              nullptr, nullptr, capacity);
        e->initStore();
        editor = window->add(std::move(e));
        app.insertWindow(std::move(window));
    }
};

// Lines of `lineBytes` bytes: each a run of wide characters (placeholders beside the text) and
// ASCII, or ASCII alone; every line ends with CR LF.
void fillLines(Editor& e, int64_t bytes, int lineBytes, int widePerLine) {
    const int64_t lines = std::max<int64_t>(bytes / lineBytes, 1);
    std::string text;
    text.reserve(static_cast<size_t>(lines * lineBytes));
    std::vector<ForeignChar> foreign;
    for (int64_t i = 0; i < lines; ++i) {
        for (int k = 0; k < lineBytes - 2; ++k) {
            if (k < widePerLine) {
                foreign.push_back(
                    {static_cast<int32_t>(text.size()), wideCodes[(i + k) % std::size(wideCodes)]});
                text += static_cast<char>(foreignPlaceholder);
            } else {
                text += static_cast<char>('a' + (i + k) % 26);
            }
        }
        text += "\r\n";
    }
    e.setMarks(0, e.textLength, false);
    e.insertTextWithForeign(text.data(), static_cast<int32_t>(text.size()), foreign, false);
    e.setMarks(0, 0, false);
}

// A view whose every row is full: 50 wide characters make 100 cells.
void Wide_redrawAscii(benchmark::State& state) {
    useUtf8Locale();
    BenchView v(1 << 20);
    fillLines(*v.editor, viewRows * (viewColumns + 2), viewColumns + 2, 0);
    for (auto _ : state) v.editor->drawView();
}

void Wide_redrawWide(benchmark::State& state) {
    useUtf8Locale();
    BenchView v(1 << 20);
    fillLines(*v.editor, viewRows * (52 + 2), 52 + 2, 50);
    for (auto _ : state) v.editor->drawView();
}

// One character typed and taken back with Backspace, in the middle of the text; 100-byte lines,
// one wide character each.
void typeIn(benchmark::State& state, int64_t bytes) {
    useUtf8Locale();
    BenchView v(static_cast<int32_t>(bytes + (1 << 20)));
    Editor& e = *v.editor;
    fillLines(e, bytes, 100, 1);
    e.moveCursor(e.startOfLine(e.textLength / 2) + 40, 0);
    e.followCursor(true);
    v.app.redrawAll();
    for (auto _ : state) {
        Event typed = Event::keyDown('x');
        v.app.handleEvent(typed);
        Event back = Event::keyDown(kb::back);
        v.app.handleEvent(back);
    }
    state.counters["foreign"] = static_cast<double>(e.foreignIn(0, e.textLength).size());
}

void Wide_typeSmall(benchmark::State& state) {
    typeIn(state, smallText);
}

void Wide_typeLarge(benchmark::State& state) {
    typeIn(state, largeText);
}

// 100 MB of text lines with 100,000 "€" in it; the gap in the middle.
constexpr int euroCount = 100'000;

const std::string& euroUtf8() {
    static const std::string text = [] {
        std::string t;
        const std::string& plain = hundredMegabyteText();
        const size_t step = plain.size() / euroCount;
        t.reserve(plain.size() + 2 * euroCount);
        for (size_t i = 0; i < plain.size(); i += step) {
            t.append(plain, i, std::min(step, plain.size() - i) - 1);
            t += "\xE2\x82\xAC";
        }
        return t;
    }();
    return text;
}

const FileStore& euroStore() {
    static const FileStore* store = [] {
        auto* s = new FileStore;
        const std::string& plain = hundredMegabyteText();
        const size_t step = plain.size() / euroCount;
        std::string text;
        std::vector<ForeignChar> euros;
        text.reserve(plain.size());
        for (size_t i = 0; i < plain.size(); i += step) {
            text.append(plain, i, std::min(step, plain.size() - i) - 1);
            euros.push_back({static_cast<int32_t>(text.size()), U'€'});
            text += static_cast<char>(foreignPlaceholder);
        }
        s->load(text);
        s->setForeignChars(std::move(euros));
        s->setMarks(s->textLength / 2, s->textLength / 2, true);
        return s;
    }();
    return *store;
}

void Wide_memmemEuro(benchmark::State& state) {
    const std::string& text = euroUtf8();
    const char euro[] = "\xE2\x82\xAC";
    for (auto _ : state) {
        int found = 0;
        for (const char *p = text.data(), *end = p + text.size();
             (p = static_cast<const char*>(memmem(p, end - p, euro, 3))) != nullptr; p += 3)
            ++found;
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}

void Wide_findEuro(benchmark::State& state) {
    const FileStore& b = euroStore();
    const char placeholder = static_cast<char>(foreignPlaceholder);
    const ForeignChar euro[] = {{0, U'€'}};
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (TextPos i = 0; (i = findMatch(b, i, {&placeholder, 1}, 0, euro)) >= 0; ++i) ++found;
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * b.textLength);
}

BENCHMARK(Wide_redrawAscii)->Unit(benchmark::kMicrosecond);
BENCHMARK(Wide_redrawWide)->Unit(benchmark::kMicrosecond);
BENCHMARK(Wide_typeSmall)->Unit(benchmark::kMicrosecond);
BENCHMARK(Wide_typeLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(Wide_memmemEuro)->Unit(benchmark::kMillisecond);
BENCHMARK(Wide_findEuro)->Unit(benchmark::kMillisecond);

const bool ratiosAdded = [] {
    addCostRatio("Wide_redrawWide", "Wide_redrawAscii");
    addCostRatio("Wide_typeLarge", "Wide_typeSmall");
    addThroughputRatio("Wide_findEuro", "Wide_memmemEuro");
    return true;
}();

}  // namespace
}  // namespace pelto::bench
