// Loading 100 MB of a million lines into a growing store, jumping to the end, typing a
// character and jumping back, against a plain memcpy of the same bytes.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "bench_text.hpp"
#include "ratios.hpp"

namespace pelto::bench {
namespace {

void Load_memcpy(benchmark::State& state) {
    const std::string& text = hundredMegabyteText();
    std::string dest(text.size(), '\0');
    for (auto _ : state) {
        std::memcpy(dest.data(), text.data(), text.size());
        benchmark::ClobberMemory();
    }
}

// Loading always fills a new block, whose first touch costs page faults; this is that baseline.
void Load_memcpyIntoNewBlock(benchmark::State& state) {
    const std::string& text = hundredMegabyteText();
    for (auto _ : state) {
        std::unique_ptr<char[]> dest(new char[text.size()]);
        std::memcpy(dest.get(), text.data(), text.size());
        benchmark::ClobberMemory();
    }
}

void Load_loadEndTypeStart(benchmark::State& state) {
    const std::string& text = hundredMegabyteText();
    for (auto _ : state) {
        FileStore b;
        b.load(text);
        b.setMarks(b.textLength, b.textLength, false);
        b.insertText("x", 1, false);
        b.setMarks(0, 0, true);
        benchmark::DoNotOptimize(b.cursorLine);
    }
}

// The gap moves alone, on a store that stays loaded.
void Load_jumpEndAndBack(benchmark::State& state) {
    FileStore b;
    b.load(hundredMegabyteText());
    for (auto _ : state) {
        b.setMarks(b.textLength, b.textLength, false);
        b.setMarks(0, 0, true);
        benchmark::DoNotOptimize(b.cursorLine);
    }
}

BENCHMARK(Load_memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(Load_memcpyIntoNewBlock)->Unit(benchmark::kMillisecond);
BENCHMARK(Load_loadEndTypeStart)->Unit(benchmark::kMillisecond);
BENCHMARK(Load_jumpEndAndBack)->Unit(benchmark::kMillisecond);

const bool ratiosAdded = [] {
    addCostRatio("Load_loadEndTypeStart", "Load_memcpy");
    addCostRatio("Load_loadEndTypeStart", "Load_memcpyIntoNewBlock");
    addCostRatio("Load_jumpEndAndBack", "Load_memcpy");
    return true;
}();

}  // namespace
}  // namespace pelto::bench
