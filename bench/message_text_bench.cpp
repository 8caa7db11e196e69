// Find, replace-all, quoting and reformatting over 100 MB of German text, side by side with
// memmem and with the standard tools that do the same job on the same text (sed, fmt).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench_text.hpp"
#include "editor/editor.hpp"
#include "editor/find_text.hpp"
#include "editor/paragraph_format.hpp"
#include "editor/search_replace.hpp"
#include "message/quote.hpp"
#include "ratios.hpp"

namespace pelto::bench {
namespace {

constexpr size_t textBytes = 100'000'000;
constexpr size_t tenMegabytesOfMail = 10'000'000;
constexpr int occurrences = 100'000;
const std::string needle = "Kohlrabi12";  // only at the very end of the text
const std::string target = "Zielwort";    // replaced everywhere

// Lines of German words ending in CR LF, an empty line after every seven; every tenth line holds
// the target word until there are 100,000 of them; the needle ends the text.
const std::string& germanText() {
    static const std::string text = [] {
        static const char* const words[] = {
            "Nachricht", "Antwort", "gestern", "haben", "wir",    "den",    "Brief",
            "gelesen,",  "und",     "die",     "Zeile", "war",    "nicht",  "lang.",
            "Gruss",     "Erika",   "schrieb", "heute", "morgen", "wieder", "Text",
            "Umbruch",   "Absatz",  "Zitat",   "Punkt", "Komma",  "Frage?", "Mittwoch"};
        constexpr size_t wordCount = sizeof(words) / sizeof(words[0]);
        std::string s;
        s.reserve(textBytes + 200);
        uint32_t seed = 1;
        int placed = 0;
        for (size_t line = 0; s.size() < textBytes; ++line) {
            if (line % 8 != 7) {
                size_t length = 0;
                if (line % 10 == 0 && placed < occurrences) {
                    s += target + ' ';
                    length += target.size() + 1;
                    ++placed;
                }
                while (length < 72) {
                    seed = seed * 1103515245 + 12345;
                    const char* w = words[(seed >> 16) % wordCount];
                    s += w;
                    s += ' ';
                    length += std::strlen(w) + 1;
                }
                s.pop_back();
            }
            s += "\r\n";
        }
        return s + needle + "\r\n";
    }();
    return text;
}

// Ten megabytes of replies as they are written today: an attribution line, quoted paragraphs
// two levels deep holding numbers, abbreviations and links longer than a line, a quoted list
// with numbered items and continuation lines, lines of the prefix alone, then the answer.
const std::string& quotedMail() {
    static const std::string text = [] {
        static const char* const words[] = {
            "wir",
            "treffen",
            "uns",
            "am",
            "Mittwoch",
            "in",
            "Raum",
            "3.105",
            "z.B.",
            "um",
            "10:30",
            "Uhr.",
            "Die",
            "Unterlagen",
            "liegen",
            "unter",
            "https://example.org/termine/2026/dezember/protokoll-der-sitzung.html",
            "bitte",
            "vorher",
            "lesen,",
            "danke!",
            "Gruss",
            "Erika",
            "Budget"};
        constexpr size_t wordCount = sizeof(words) / sizeof(words[0]);
        uint32_t seed = 7;
        const auto paragraph = [&](std::string& s, const std::string& lead, int lines) {
            for (int line = 0; line < lines; ++line) {
                std::string row = lead;
                while (row.size() < 68) {
                    seed = seed * 1103515245 + 12345;
                    row += words[(seed >> 16) % wordCount];
                    row += ' ';
                }
                row.pop_back();
                s += row + "\r\n";
            }
        };
        std::string s;
        s.reserve(tenMegabytesOfMail + 4096);
        while (s.size() < tenMegabytesOfMail) {
            s += "Am 14.12.2026 schrieb Erika Mustermann <erika@example.org>:\r\n";
            paragraph(s, "> ", 5);
            s += ">\r\n> Offene Punkte:\r\n";
            paragraph(s, "> - ", 1);
            paragraph(s, ">   ", 2);
            paragraph(s, "> 1. ", 1);
            paragraph(s, "> 2. ", 1);
            s += ">\r\n";
            paragraph(s, "> > ", 4);
            s += "\r\n";
            paragraph(s, "", 4);
            s += "\r\n";
        }
        return s;
    }();
    return text;
}

std::vector<std::string>& benchFiles() {
    static std::vector<std::string> files;
    return files;
}

// The text with LF line ends, as the tools read it, in a file of its own that goes at exit.
std::string writeLfFile(const std::string& text, const std::string& name) {
    std::string lf;
    lf.reserve(text.size());
    for (char c : text)
        if (c != '\r') lf += c;
    const std::string path = "/tmp/pelto-bench-" + name + "-" + std::to_string(getpid()) + ".txt";
    std::ofstream(path, std::ios::binary) << lf;
    if (benchFiles().empty())
        std::atexit([] {
            for (const std::string& file : benchFiles()) std::remove(file.c_str());
        });
    benchFiles().push_back(path);
    return path;
}

const std::string& lfFile() {
    static const std::string path = writeLfFile(germanText(), "text");
    return path;
}

const std::string& quotedMailLfFile() {
    static const std::string path = writeLfFile(quotedMail(), "mail");
    return path;
}

void setBytes(benchmark::State& state, size_t bytes) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

// A tool run through the shell on the text's file.
void runTool(benchmark::State& state, const std::string& command,
             const std::string& text = germanText(), const std::string& file = lfFile()) {
    runEachIteration(state, command + " " + file + " > /dev/null");
    setBytes(state, text.size());
}

// The text with the gap in the middle, as after editing somewhere inside it.
FileStore& searchStore() {
    static FileStore* store = [] {
        auto* s = new FileStore;
        s->load(germanText());
        s->setMarks(s->textLength / 2, s->textLength / 2, true);
        return s;
    }();
    return *store;
}

void Find_memmem(benchmark::State& state) {
    const std::string& text = germanText();
    for (auto _ : state)
        benchmark::DoNotOptimize(memmem(text.data(), text.size(), needle.data(), needle.size()));
    setBytes(state, germanText().size());
}

void Find_caseSensitive(benchmark::State& state) {
    FileStore& b = searchStore();
    for (auto _ : state) benchmark::DoNotOptimize(findMatch(b, 0, needle, efCaseSensitive));
    setBytes(state, germanText().size());
}

void Find_caseInsensitive(benchmark::State& state) {
    FileStore& b = searchStore();
    for (auto _ : state) benchmark::DoNotOptimize(findMatch(b, 0, "kOHLRABI12", 0));
    setBytes(state, germanText().size());
}

// An editor whose store holds the first `bytes` of the text, the cursor at the start.
class LoadedEditor : public Editor {
  public:
    explicit LoadedEditor(size_t bytes)
        : Editor(Rect(0, 0, 80, 23), nullptr, nullptr, nullptr,
                 static_cast<int32_t>(bytes + bytes / 4)) {
        initStore();
        std::memcpy(store + storeSize - bytes, germanText().data(), bytes);
        setTextLength(static_cast<int32_t>(bytes));
    }
};

// Replace-all without questions; Arg is the text's size in MB, for the linearity ratio.
void Replace_all(benchmark::State& state) {
    const size_t bytes = static_cast<size_t>(state.range(0)) * 1'000'000;
    findString = target;
    replaceString = "Volltreffer";
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = std::make_unique<LoadedEditor>(bytes);
        editorOptions = efReplaceAll | efDoReplace;
        state.ResumeTiming();
        editor->runFindReplace();
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
    setBytes(state, bytes);
}

void Replace_sed(benchmark::State& state) {
    runTool(state, "sed 's/" + target + "/Volltreffer/g'");
}

// Every line of the whole text marked and quoted, or reformatted.
template <class Work>
void markedWhole(benchmark::State& state, Work work, const std::string& text = germanText()) {
    for (auto _ : state) {
        state.PauseTiming();
        auto b = std::make_unique<FileStore>();
        b->load(text);
        b->wrapColumn = 70;
        b->setMarks(0, b->textLength, false);
        state.ResumeTiming();
        work(*b);
        state.PauseTiming();
        b.reset();
        state.ResumeTiming();
    }
    setBytes(state, text.size());
}

void Quote_all(benchmark::State& state) {
    markedWhole(state, [](FileStore& b) { quoteMarkedLines(b, " > "); });
}

void Quote_sed(benchmark::State& state) {
    runTool(state, "sed 's/^/ > /'");
}

uint64_t memoryUnknown() {
    return 0;
}

void Format_all(benchmark::State& state) {
    markedWhole(state, [](FileStore& b) { reformatParagraphs(b, memoryUnknown); });
}

void formatLines(FileStore& b) {
    reformatParagraphs(b, memoryUnknown);
}

void Format_fmt(benchmark::State& state) {
    runTool(state, "fmt -w 70");
}

void Format_quotedMail(benchmark::State& state) {
    markedWhole(state, formatLines, quotedMail());
}

void Format_quotedMailFmt(benchmark::State& state) {
    runTool(state, "fmt -w 70", quotedMail(), quotedMailLfFile());
}

// Undo against the change it takes back: replace-all of the 100,000 words in the 100 MB text,
// quoting and reformatting 10 MB. Each pair times the change (Done) and its undo (Undone) on
// the same text; the history's size after replace-all is printed beside the bound of twice the
// replaced and replacing bytes plus a position each.
constexpr size_t tenMegabytes = 10'000'000;

void Undo_replaceAll(benchmark::State& state, bool timeUndo) {
    findString = target;
    replaceString = "Volltreffer";
    size_t held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = std::make_unique<LoadedEditor>(germanText().size());
        editorOptions = efReplaceAll | efDoReplace;
        if (timeUndo) {
            editor->runFindReplace();
            held = editor->undoHistory().heldBytes();
        }
        state.ResumeTiming();
        if (timeUndo)
            editor->undo();
        else
            editor->runFindReplace();
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
    if (timeUndo) {
        state.counters["historyBytes"] = static_cast<double>(held);
        state.counters["boundBytes"] = static_cast<double>(
            occurrences * (2 * (target.size() + replaceString.size()) + sizeof(TextPos)));
    }
    setBytes(state, germanText().size());
}

void Undo_replaceAllDone(benchmark::State& state) {
    Undo_replaceAll(state, false);
}

void Undo_replaceAllUndone(benchmark::State& state) {
    Undo_replaceAll(state, true);
}

// Every line of the first 10 MB (whole lines) marked; work, then timed: the work or its undo.
template <class Work>
void tenMegabytesMarked(benchmark::State& state, bool timeUndo, Work work) {
    const std::string& text = germanText();
    const std::string part = text.substr(0, text.find("\r\n", tenMegabytes) + 2);
    for (auto _ : state) {
        state.PauseTiming();
        auto b = std::make_unique<FileStore>();
        b->load(part);
        b->wrapColumn = 70;
        b->setMarks(0, b->textLength, false);
        if (timeUndo) work(*b);
        state.ResumeTiming();
        if (timeUndo)
            b->undo();
        else
            work(*b);
        state.PauseTiming();
        b.reset();
        state.ResumeTiming();
    }
    setBytes(state, part.size());
}

void quoteLines(FileStore& b) {
    quoteMarkedLines(b, " > ");
}

void Undo_quoteDone(benchmark::State& state) {
    tenMegabytesMarked(state, false, quoteLines);
}

void Undo_quoteUndone(benchmark::State& state) {
    tenMegabytesMarked(state, true, quoteLines);
}

void Undo_formatDone(benchmark::State& state) {
    tenMegabytesMarked(state, false, formatLines);
}

void Undo_formatUndone(benchmark::State& state) {
    tenMegabytesMarked(state, true, formatLines);
}

BENCHMARK(Find_memmem)->Unit(benchmark::kMillisecond);
BENCHMARK(Find_caseSensitive)->Unit(benchmark::kMillisecond);
BENCHMARK(Find_caseInsensitive)->Unit(benchmark::kMillisecond);
BENCHMARK(Replace_all)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Replace_sed)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Quote_all)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Quote_sed)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Format_all)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Format_fmt)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Format_quotedMail)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Format_quotedMailFmt)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Undo_replaceAllDone)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Undo_replaceAllUndone)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Undo_quoteDone)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Undo_quoteUndone)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Undo_formatDone)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Undo_formatUndone)->Unit(benchmark::kMillisecond)->Iterations(3);

const bool ratiosAdded = [] {
    addThroughputRatio("Find_caseSensitive", "Find_memmem");
    addThroughputRatio("Find_caseInsensitive", "Find_memmem");
    addCostRatio("Undo_replaceAllUndone/iterations:3", "Undo_replaceAllDone/iterations:3");
    addCostRatio("Undo_quoteUndone/iterations:3", "Undo_quoteDone/iterations:3");
    addCostRatio("Undo_formatUndone/iterations:3", "Undo_formatDone/iterations:3");
    addCostRatio("Replace_all/100/iterations:3", "Replace_sed/iterations:3");
    addCostRatio("Replace_all/100/iterations:3", "Replace_all/50/iterations:3");
    addCostRatio("Quote_all/iterations:3", "Quote_sed/iterations:3");
    addCostRatio("Format_all/iterations:3", "Format_fmt/iterations:3");
    addCostRatio("Format_quotedMail/iterations:3", "Format_quotedMailFmt/iterations:3");
    return true;
}();

}  // namespace
}  // namespace pelto::bench
