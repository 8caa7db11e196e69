/*
 * Supplies the shared text, store loading and command timing of the benchmarks. The text is built
 * on first use and then kept. Loading puts a text at the end of its store, with the free space in
 * front. Commands are charged by the CPU time of finished children, read before and after the
 * loop.
 */
#include "bench_text.hpp"

#include <sys/resource.h>

#include <cstdlib>
#include <cstring>

namespace pelto::bench {

const std::string& hundredMegabyteText() {
    static const std::string text = [] {
        static const char words[] = "Nachricht Antwort Gruss Zeile Text Brief ";
        constexpr size_t lineBytes = 100;
        std::string s;
        s.reserve(lineBytes * 1'000'000);
        for (size_t line = 0; line < 1'000'000; ++line) {
            for (size_t i = 0; i < lineBytes - 2; ++i) s += words[(line + i) % (sizeof(words) - 1)];
            s += "\r\n";
        }
        return s;
    }();
    return text;
}

bool FileStore::load(const std::string& text) {
    const auto n = static_cast<int32_t>(text.size());
    if (!resizeStore(n)) return false;
    std::memcpy(store + storeSize - n, text.data(), n);
    setTextLength(n);
    return true;
}

void runEachIteration(benchmark::State& state, const std::string& line) {
    rusage before{}, after{};
    getrusage(RUSAGE_CHILDREN, &before);
    for (auto _ : state)
        if (std::system(line.c_str()) != 0) state.SkipWithError(("failed: " + line).c_str());
    getrusage(RUSAGE_CHILDREN, &after);
    const auto seconds = [](const rusage& r) {
        return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
               double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
    };
    state.counters["childSeconds"] =
        (seconds(after) - seconds(before)) / static_cast<double>(state.iterations());
}

}  // namespace pelto::bench
