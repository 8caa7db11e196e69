// "Sonderzeichen ersetzen" over 10 MB of German text with umlauts, beside sed doing the same
// seven replacements on the same text as UTF-8 with LF line ends.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "bench_text.hpp"
#include "editor/editor.hpp"
#include "message/special_chars.hpp"
#include "platform/cp437.hpp"
#include "ratios.hpp"

namespace pelto::bench {
namespace {

constexpr size_t textBytes = 10'000'000;

// CP437 lines of German words, about every fifth word with an umlaut or ß.
const std::string& umlautText() {
    static const std::string text = [] {
        const std::string words[] = {"Grüße",  "schön",  "Brief",   "heute",   "wir",
                                     "haben",  "den",    "Text",    "gelesen", "Ärger",
                                     "und",    "die",    "Zeile",   "Übung",   "lang",
                                     "morgen", "wieder", "Antwort", "Öl",      "Gruss"};
        std::string s;
        s.reserve(textBytes + 100);
        // A fixed seed gives the same text in every run, so results stay comparable.
        uint32_t seed = 1;
        while (s.size() < textBytes) {
            for (size_t length = 0; length < 72;) {
                // The product wraps modulo 2^32, and the upper half picks the word because the low
                // bits of such a generator repeat quickly.
                seed = seed * 1103515245 + 12345;
                const std::string& w = words[(seed >> 16) % std::size(words)];
                s += w + ' ';
                length += w.size() + 1;
            }
            // The space after the last word turns into the CR: "Text " ends as "Text", CR, LF.
            s.back() = '\r';
            s += '\n';
        }
        // The words and the size limit count UTF-8 bytes; each umlaut shrinks from two bytes to
        // one here, so the result is shorter than what was built.
        return cp437::fromUtf8(s);
    }();
    return text;
}

const std::string& utf8File() {
    static const std::string path = [] {
        std::string lf;
        for (char c : umlautText())
            if (c != '\r') lf += c;
        const std::string p = "/tmp/pelto-bench-umlauts-" + std::to_string(getpid()) + ".txt";
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before sed opens it.
        std::ofstream(p, std::ios::binary) << cp437::toUtf8(lf);
        std::atexit([] { std::remove(utf8File().c_str()); });
        return p;
    }();
    return path;
}

class UmlautEditor : public Editor {
  public:
    // Room for twice the text: a CP437 umlaut is one byte and becomes two letters, so even a text
    // of nothing but umlauts would fit.
    UmlautEditor()
        : Editor(Rect(0, 0, 80, 23), nullptr, nullptr, nullptr,
                 static_cast<int32_t>(umlautText().size() * 2)) {
        initStore();
        const auto n = static_cast<int32_t>(umlautText().size());
        std::memcpy(store + storeSize - n, umlautText().data(), static_cast<size_t>(n));
        setTextLength(n);
    }
};

// Every iteration needs a fresh editor, as the replaced text has no umlauts left to find; building
// and destroying it stay outside the timing.
void SpecialChars_replace(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = std::make_unique<UmlautEditor>();
        state.ResumeTiming();
        replaceGermanSpecialChars(*editor);
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * umlautText().size()));
}

void SpecialChars_sed(benchmark::State& state) {
    // The file is written while this argument is built, before the loop starts, so making it is
    // not timed.
    runEachIteration(state,
                     "sed 's/ä/ae/g;s/Ä/Ae/g;s/ö/oe/g;s/Ö/Oe/g;s/ü/ue/g;s/Ü/Ue/g;s/ß/ss/g' " +
                         utf8File() + " > /dev/null");
    // Counts the CP437 size, not that of sed's file, so both rates refer to the same amount of
    // text.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * umlautText().size()));
}

BENCHMARK(SpecialChars_replace)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(SpecialChars_sed)->Unit(benchmark::kMillisecond)->Iterations(5);

const bool ratiosAdded = [] {
    // The library appends "/iterations:5" to the names because of Iterations(5) above; change the
    // count in both places or the names no longer match.
    addCostRatio("SpecialChars_replace/iterations:5", "SpecialChars_sed/iterations:5");
    return true;
}();

}  // namespace
}  // namespace pelto::bench
