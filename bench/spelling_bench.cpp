// The spelling functions with the German word list (/usr/share/dict/ngerman): learning the whole
// list as "Text lernen" does, the memory of the loaded list against the bytes of its words, the
// spelling check over a 100 MB text that holds no unknown word, and lookups per second.
// PELTO_BENCH_DICTIONARY_OUT=FILE.wob also saves the learned list there, and when PELTO_HOME is
// set, an options file naming it, for the whole-program measurements of spelling.sh.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "app/options.hpp"
#include "editor/editor.hpp"
#include "editor/editor_query.hpp"
#include "platform/cp437.hpp"
#include "platform/paths.hpp"
#include "spelling/dictionary.hpp"
#include "spelling/learning.hpp"
#include "spelling/spell_check.hpp"

namespace pelto::bench {
namespace {

constexpr const char* wordList = "/usr/share/dict/ngerman";

// The list as the editor holds it after loading: CP437, lines ended by CR LF.
const std::string& wordListText() {
    static const std::string text = [] {
        std::ifstream in(wordList, std::ios::binary);
        const std::string utf8{std::istreambuf_iterator<char>(in), {}};
        std::string out;
        for (char c : cp437::fromUtf8(utf8)) {
            if (c == '\n') out += '\r';
            out += c;
        }
        return out;
    }();
    return text;
}

// An editor of exactly the text's size holding the text.
std::unique_ptr<Editor> editorWith(const std::string& text) {
    auto e = std::make_unique<Editor>(Rect(0, 0, 80, 25), nullptr, nullptr, nullptr,
                                      static_cast<int32_t>(text.size()) + 1);
    e->initStore();
    std::copy(text.begin(), text.end(), e->store + e->storeSize - text.size());
    e->setTextLength(static_cast<int32_t>(text.size()));
    return e;
}

bool haveWordList(benchmark::State& state) {
    if (!wordListText().empty()) return true;
    state.SkipWithError("no /usr/share/dict/ngerman (package wngerman)");
    return false;
}

void learnAll(Dictionary& d, const Editor& list) {
    d.Reset("DEUTSCH.WOB");
    learnWords(list, d, true, [](int32_t) { return true; });
}

void saveForScripts(Dictionary& d) {
    const char* out = std::getenv("PELTO_BENCH_DICTIONARY_OUT");
    if (out == nullptr) return;
    d.fileName = out;
    d.Save();
    if (std::getenv("PELTO_HOME") == nullptr) return;
    registerOptionsType();
    setDefaultOptions(options());
    options().optDictionary = out;
    saveOptions(programDir(), [](std::string_view, uint16_t) {});
}

void Spelling_learnWordList(benchmark::State& state) {
    if (!haveWordList(state)) return;
    const auto list = editorWith(wordListText());
    Dictionary d;
    for (auto _ : state) learnAll(d, *list);
    state.counters["words"] = d.GetInfo().wordCount;
    state.counters["collections"] = d.collectionCount;
    saveForScripts(d);
}

void Spelling_loadedMemoryPerWordByte(benchmark::State& state) {
    if (!haveWordList(state)) return;
    const auto list = editorWith(wordListText());
    Dictionary learned;
    learnAll(learned, *list);
    learned.fileName = "/tmp/pelto-bench-memory.wob";
    learned.Save();
    Dictionary d;
    for (auto _ : state) d.Load(learned.fileName);
    std::remove(learned.fileName.c_str());
    const DictionaryInfo info = d.GetInfo();
    state.counters["word bytes"] = info.byteCount;
    state.counters["memory bytes"] = static_cast<double>(d.memoryBytes());
    state.counters["memory/word bytes"] = static_cast<double>(d.memoryBytes()) / info.byteCount;
}

// 100 MB of the list's words, 70-column lines, so the text holds no unknown word. Zipf-like:
// word k of a shuffled list comes with a frequency of about 1/k, as in real prose; uniform: every
// word as often as any other, so lookups hardly ever repeat, the worst case for any cache.
std::string hundredMegabytesOfKnownWords(bool zipf) {
    {
        std::vector<std::string_view> words;
        const std::string& list = wordListText();
        for (size_t p = 0; p < list.size();) {
            const size_t end = list.find('\r', p);
            words.emplace_back(list.data() + p, end - p);
            p = end + 2;
        }
        std::mt19937 random(1);
        std::shuffle(words.begin(), words.end(), random);
        // Rank k (from 1) has the weight 1/k: the k whose harmonic sum first passes a random share.
        std::vector<double> cumulative;
        double sum = 0;
        for (size_t k = 1; k <= words.size(); ++k) cumulative.push_back(sum += 1.0 / k);
        std::uniform_real_distribution<double> share(0, sum);
        const auto pick = [&]() -> std::string_view {
            if (!zipf) return words[random() % words.size()];
            const auto at = std::lower_bound(cumulative.begin(), cumulative.end(), share(random));
            return words[static_cast<size_t>(at - cumulative.begin())];
        };
        std::string out;
        out.reserve(100'000'000 + 100);
        size_t column = 0;
        while (out.size() < 100'000'000) {
            const std::string_view w = pick();
            out += w;
            column += w.size() + 1;
            if (column > 70) {
                out += "\r\n";
                column = 0;
            } else {
                out += ' ';
            }
        }
        return out;
    }
}

void checkHundredMegabytes(benchmark::State& state, bool zipf) {
    if (!haveWordList(state)) return;
    const auto list = editorWith(wordListText());
    Dictionary d;
    learnAll(d, *list);
    const auto text = editorWith(hundredMegabytesOfKnownWords(zipf));
    editorQuery = [](uint16_t, void*) -> uint16_t { return 0; };
    for (auto _ : state) {
        text->setMarks(0, 0, true);
        spellCheck(*text, d);
    }
    if (text->hasMarked()) state.SkipWithError("an unknown word was found");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 100'000'000);
}

BENCHMARK(Spelling_learnWordList)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Spelling_loadedMemoryPerWordByte)->Unit(benchmark::kMillisecond)->Iterations(3);
void Spelling_checkHundredMegabytesOfProse(benchmark::State& state) {
    checkHundredMegabytes(state, true);
}

void Spelling_checkHundredMegabytesOfUniformWords(benchmark::State& state) {
    checkHundredMegabytes(state, false);
}

BENCHMARK(Spelling_checkHundredMegabytesOfProse)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(Spelling_checkHundredMegabytesOfUniformWords)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
}  // namespace pelto::bench
