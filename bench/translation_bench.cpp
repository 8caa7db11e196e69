// The F8 lookup in a translation table of 1,000,000 lines, against reading the same file; the
// aim is an answer within 0.1 s for a word whose keyword is the table's last, or absent.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/file_io.hpp"
#include "ratios.hpp"
#include "spelling/translation.hpp"

namespace pelto::bench {
namespace {

constexpr int tableLines = 1000000;

// Keywords "*wortN" with three translations each, CR LF line ends; removed at exit.
const std::string& tablePath() {
    static const std::string path = [] {
        const std::string p = (std::filesystem::temp_directory_path() /
                               ("pelto-uebers-" + std::to_string(::getpid()) + ".txt"))
                                  .string();
        std::ofstream out(p, std::ios::binary);
        for (int line = 0; line < tableLines; line += 4)
            out << "*wort" << line << "\r\nword " << line << "\r\nterm\r\nexpression " << line
                << "\r\n";
        std::atexit([] { std::filesystem::remove(tablePath()); });
        return p;
    }();
    return path;
}

void lookupWord(benchmark::State& state, const std::string& word, bool expectFound) {
    for (auto _ : state) {
        FileReader table;
        table.open(tablePath());
        const TranslationResult r = lookupTranslation(table, word);
        if (r.found != expectFound) state.SkipWithError("wrong answer");
        benchmark::DoNotOptimize(r);
    }
}

void Translate_lastKeyword(benchmark::State& state) {
    lookupWord(state, "WORT" + std::to_string(tableLines - 4), true);
}

void Translate_absentWord(benchmark::State& state) {
    lookupWord(state, "Baum", false);
}

void Translate_readFile(benchmark::State& state) {
    std::string bytes;
    for (auto _ : state) {
        FileReader table;
        table.open(tablePath());
        bytes.resize(static_cast<size_t>(table.size()));
        benchmark::DoNotOptimize(table.read(bytes.data(), bytes.size()));
    }
}

BENCHMARK(Translate_readFile)->Unit(benchmark::kMillisecond);
BENCHMARK(Translate_lastKeyword)->Unit(benchmark::kMillisecond);
BENCHMARK(Translate_absentWord)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool ratios = [] {
    addCostRatio("Translate_lastKeyword", "Translate_readFile");
    addCostRatio("Translate_absentWord", "Translate_readFile");
    return true;
}();

}  // namespace
}  // namespace pelto::bench
