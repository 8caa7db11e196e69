// Line counting and character search over 100 MB, against memchr over the same bytes.

#include <benchmark/benchmark.h>

#include <cstring>

#include "bench_text.hpp"
#include "ratios.hpp"

namespace pelto::bench {
namespace {

// A byte the text does not hold, so every search runs over all of it.
constexpr uint8_t absent = 0xFF;

// The text with the gap in the middle, so scans cross it.
const FileStore& loadedStore() {
    // Built on the first call and shared by the store benchmarks. Nothing deletes it, so the
    // returned reference stays valid until the process ends.
    static const FileStore* store = [] {
        auto* s = new FileStore;
        s->load(hundredMegabyteText());
        s->setMarks(s->textLength / 2, s->textLength / 2, true);
        return s;
    }();
    return *store;
}

// Call this after the timing loop, when iterations() is final. It credits one pass over the whole
// text per iteration, so 10 iterations over 100 MB report 1 GB; a benchmark that stops early would
// report too much.
void setBytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(hundredMegabyteText().size()));
}

void Scan_memchr(benchmark::State& state) {
    const std::string& text = hundredMegabyteText();
    for (auto _ : state) benchmark::DoNotOptimize(std::memchr(text.data(), absent, text.size()));
    setBytes(state);
}

void Scan_memrchr(benchmark::State& state) {
    const std::string& text = hundredMegabyteText();
    for (auto _ : state) benchmark::DoNotOptimize(memrchr(text.data(), absent, text.size()));
    setBytes(state);
}

void Scan_countLines(benchmark::State& state) {
    // Fetched before the loop, so building the store on first use is not timed.
    const FileStore& b = loadedStore();
    for (auto _ : state) benchmark::DoNotOptimize(b.countLines(0, b.textLength));
    setBytes(state);
}

void Scan_findCharForward(benchmark::State& state) {
    const FileStore& b = loadedStore();
    // The end argument is the position of the last byte, not the length.
    for (auto _ : state) benchmark::DoNotOptimize(b.findChar(absent, 0, b.textLength - 1));
    setBytes(state);
}

void Scan_findCharBackward(benchmark::State& state) {
    const FileStore& b = loadedStore();
    // The same range with its ends swapped, which makes the search run backward.
    for (auto _ : state) benchmark::DoNotOptimize(b.findChar(absent, b.textLength - 1, 0));
    setBytes(state);
}

BENCHMARK(Scan_memchr)->Unit(benchmark::kMillisecond);
BENCHMARK(Scan_memrchr)->Unit(benchmark::kMillisecond);
BENCHMARK(Scan_countLines)->Unit(benchmark::kMillisecond);
BENCHMARK(Scan_findCharForward)->Unit(benchmark::kMillisecond);
BENCHMARK(Scan_findCharBackward)->Unit(benchmark::kMillisecond);

// Runs during static initialization, before main. The strings must match the registered function
// names exactly.
const bool ratiosAdded = [] {
    addThroughputRatio("Scan_countLines", "Scan_memchr");
    addThroughputRatio("Scan_findCharForward", "Scan_memchr");
    // The backward search is set against both C scans: memchr relates it to the forward figures,
    // memrchr to a scan in its own direction.
    addThroughputRatio("Scan_findCharBackward", "Scan_memchr");
    addThroughputRatio("Scan_findCharBackward", "Scan_memrchr");
    return true;
}();

}  // namespace
}  // namespace pelto::bench
