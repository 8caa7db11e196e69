// The passes of reading and writing a message file over 100 MB, against memchr over the same
// bytes (reading) and a plain write of them (writing).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_text.hpp"
#include "message/special_chars.hpp"
#include "platform/file_io.hpp"
#include "platform/message_file.hpp"
#include "ratios.hpp"

namespace pelto::bench {
namespace {

// German UTF-8 with LF line ends: umlauts on most lines, one "€" per 1,000 lines.
const std::string& germanUtf8Text() {
    static const std::string text = [] {
        static const char* const lines[] = {
            "K\u00f6nnen wir uns am Donnerstag treffen? Gr\u00fc\u00dfe aus K\u00f6ln, \u00fcber "
            "die Br\u00fccke\n",
            "Das Wetter ist sch\u00f6n, wir gehen spazieren und essen danach zu Abend.\n",
            "Die Stra\u00dfe ist lang; dahinter liegt ein gro\u00dfer, gr\u00fcner Garten mit "
            "\u00c4pfeln\n"};
        std::string block;
        for (int i = 0; i < 999; ++i) block += lines[i % 3];
        block += "Der Eintritt kostet 5 \u20ac pro Person.\n";
        std::string s;
        while (s.size() + block.size() <= 100'000'000) s += block;
        return s;
    }();
    return text;
}

const uint8_t* bytesOf(const std::string& s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

void setBytes(benchmark::State& state, const std::string& text) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}

void MessageFile_memchr(benchmark::State& state) {
    const std::string& text = germanUtf8Text();
    for (auto _ : state) benchmark::DoNotOptimize(std::memchr(text.data(), 0xFF, text.size()));
    setBytes(state, text);
}

// Finding the form runs while the file is read: CP437 with CR LF (decided early) and UTF-8
// with LF (checked to the last byte).
template <const std::string& (*textOf)()>
void scan(benchmark::State& state) {
    const std::string& text = textOf();
    for (auto _ : state) {
        MessageFormScanner scanner;
        constexpr size_t block = 32768;
        for (size_t done = 0; done < text.size(); done += block)
            scanner.scan(bytesOf(text) + done, std::min(block, text.size() - done));
        benchmark::DoNotOptimize(scanner.form(true));
    }
    setBytes(state, text);
}

void MessageFile_scanCp437(benchmark::State& state) {
    scan<hundredMegabyteText>(state);
}

void MessageFile_scanUtf8(benchmark::State& state) {
    scan<germanUtf8Text>(state);
}

// Converting a file in place after reading it whole, as for the files that are not UTF-8 with LF
// (here the UTF-8 LF file, for the figure).
void MessageFile_convertUtf8(benchmark::State& state) {
    const std::string& text = germanUtf8Text();
    MessageFormScanner scanner;
    scanner.scan(bytesOf(text), text.size());
    const MessageForm form = scanner.form(true);
    std::vector<uint8_t> block(text.size() + static_cast<size_t>(scanner.growth(form)));
    ForeignRuns foreign;
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(block.data(), text.data(), text.size());
        foreign.clear();
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            convertToText(block.data(), text.size(), block.data() + block.size(), form, foreign));
    }
    setBytes(state, text);
}

// Loading the UTF-8 LF file from the page cache (checked and converted block by block as it is
// read) against reading its bytes into the same warm block.
const std::string& germanUtf8File() {
    static const std::string path = [] {
        const std::string p = "/tmp/pelto-bench-utf8.txt";
        const std::string& text = germanUtf8Text();
        FileWriter out;
        if (out.open(p) != FileStatus::ok || !out.write(text.data(), text.size()) || !out.commit())
            return std::string();
        return p;
    }();
    return path;
}

class WarmStore : public MessageStore {
  public:
    explicit WarmStore(size_t n) : bytes_(n) {}
    uint8_t* resize(size_t n) override {
        if (n > bytes_.size()) bytes_.resize(n);
        return bytes_.data();
    }
    size_t size() const override { return bytes_.size(); }

  private:
    std::vector<uint8_t> bytes_;
};

void MessageFile_readUtf8Raw(benchmark::State& state) {
    const std::string& path = germanUtf8File();
    WarmStore store(germanUtf8Text().size() + (1 << 20));
    for (auto _ : state) {
        FileReader file;
        if (path.empty() || file.open(path) != FileStatus::ok) {
            state.SkipWithError("cannot write /tmp");
            return;
        }
        uint8_t* block = store.resize(0);
        for (int64_t done = 0; done < file.size(); done += 32768)
            benchmark::DoNotOptimize(file.read(
                block + done, static_cast<size_t>(std::min<int64_t>(32768, file.size() - done))));
    }
    setBytes(state, germanUtf8Text());
}

void MessageFile_loadUtf8(benchmark::State& state) {
    const std::string& path = germanUtf8File();
    WarmStore store(germanUtf8Text().size() + (1 << 20));
    for (auto _ : state) {
        LoadedMessage loaded;
        if (path.empty() || loadMessage(path, store, loaded) != MessageReadStatus::ok) {
            state.SkipWithError("cannot load");
            return;
        }
        benchmark::DoNotOptimize(loaded.textLength);
    }
    setBytes(state, germanUtf8Text());
}

// Writing: the same CP437 text written as it is and back as UTF-8 with LF, to a file that is
// never committed, so that only the passes and the copies into the file differ.
const std::string& utf8AsText() {
    static const std::string text = [] {
        const std::string& raw = germanUtf8Text();
        MessageFormScanner scanner;
        scanner.scan(bytesOf(raw), raw.size());
        const MessageForm form = scanner.form(true);
        std::string block(raw.size() + static_cast<size_t>(scanner.growth(form)), '\0');
        std::memcpy(block.data(), raw.data(), raw.size());
        ForeignRuns foreign;
        auto* start =
            convertToText(reinterpret_cast<uint8_t*>(block.data()), raw.size(),
                          reinterpret_cast<uint8_t*>(block.data()) + block.size(), form, foreign);
        return block.substr(static_cast<size_t>(start - bytesOf(block)));
    }();
    return text;
}

// The Windows umlaut check on loading a German CP437 text (the UTF-8 text as CP437): it holds
// no Windows code, so this one pass is all the checks cost.
void MessageFile_windowsCheck(benchmark::State& state) {
    const std::string& text = utf8AsText();
    for (auto _ : state) benchmark::DoNotOptimize(firstWindowsUmlaut(text));
    setBytes(state, text);
}

void write(benchmark::State& state, const MessageForm& form) {
    const std::string& text = utf8AsText();
    const std::string path = "/tmp/pelto-bench-message.txt";
    for (auto _ : state) {
        FileWriter out;
        if (out.open(path) != FileStatus::ok) {
            state.SkipWithError("cannot write /tmp");
            return;
        }
        MessageWriter writer(out, form, {});
        benchmark::DoNotOptimize(writer.write(bytesOf(text), text.size()) && writer.finish());
    }
    setBytes(state, text);
}

void MessageFile_writeAsItIs(benchmark::State& state) {
    write(state, {.lfLineEnds = false, .utf8 = false, .byteOrderMark = false});
}

void MessageFile_writeUtf8Lf(benchmark::State& state) {
    write(state, {.lfLineEnds = true, .utf8 = true, .byteOrderMark = false});
}

BENCHMARK(MessageFile_memchr)->Unit(benchmark::kMillisecond);
BENCHMARK(MessageFile_scanCp437)->Unit(benchmark::kMillisecond);
BENCHMARK(MessageFile_scanUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(MessageFile_convertUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(MessageFile_readUtf8Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(MessageFile_loadUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(MessageFile_windowsCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(MessageFile_writeAsItIs)->Unit(benchmark::kMillisecond);
BENCHMARK(MessageFile_writeUtf8Lf)->Unit(benchmark::kMillisecond);

const bool ratiosAdded = [] {
    addThroughputRatio("MessageFile_scanCp437", "MessageFile_memchr");
    addThroughputRatio("MessageFile_scanUtf8", "MessageFile_memchr");
    addThroughputRatio("MessageFile_convertUtf8", "MessageFile_memchr");
    addCostRatio("MessageFile_loadUtf8", "MessageFile_readUtf8Raw");
    addThroughputRatio("MessageFile_windowsCheck", "MessageFile_memchr");
    addCostRatio("MessageFile_writeUtf8Lf", "MessageFile_writeAsItIs");
    return true;
}();

}  // namespace
}  // namespace pelto::bench
