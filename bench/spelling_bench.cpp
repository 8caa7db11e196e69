// The spelling functions with the German word list (/usr/share/dict/ngerman): learning the whole
// list as "Text lernen" does, the memory of the loaded list against the bytes of its words, the
// spelling check over a 100 MB text that holds no unknown word (with and without the German
// system dictionary beside the list), and how soon the list of corrections is ready for 100
// misspelt words, beside the system dictionary's own time for them. PELTO_BENCH_PROSE=FILE takes
// the misspelt words from that UTF-8 text instead of the word list.
// PELTO_BENCH_DICTIONARY_OUT=FILE.wob also saves the learned list there, and when PELTO_HOME is
// set, an options file naming it, for the whole-program measurements of spelling.sh.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "app/options.hpp"
#include "editor/editor.hpp"
#include "editor/editor_query.hpp"
#include "editor/word_letters.hpp"
#include "platform/cp437.hpp"
#include "platform/paths.hpp"
#include "spelling/dictionary.hpp"
#include "spelling/known_words.hpp"
#include "spelling/learning.hpp"
#include "spelling/near_words.hpp"
#include "spelling/spell_check.hpp"
#include "spelling/suggestion_worker.hpp"
#include "spelling/suggestions.hpp"
#include "spelling/system_dictionary.hpp"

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

std::shared_ptr<SystemDictionary> germanDictionary() {
    static const std::shared_ptr<SystemDictionary> german = [] {
        std::string trouble;
        return std::shared_ptr<SystemDictionary>(
            SystemDictionary::open("de_DE", systemDictionaryFolders(""), trouble));
    }();
    return german;
}

void checkHundredMegabytes(benchmark::State& state, bool zipf, bool withSystem = false) {
    if (!haveWordList(state)) return;
    if (withSystem && !germanDictionary()) {
        state.SkipWithError("no de_DE system dictionary (package hunspell-de-de)");
        return;
    }
    const auto list = editorWith(wordListText());
    Dictionary d;
    learnAll(d, *list);
    const auto text = editorWith(hundredMegabytesOfKnownWords(zipf));
    editorQuery = [](uint16_t, void*) -> uint16_t { return 0; };
    const KnownWords known(d, withSystem ? germanDictionary() : nullptr);
    for (auto _ : state) {
        text->setMarks(0, 0, true);
        SpellCheckMark mark;
        spellCheck(*text, known, mark);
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

void Spelling_checkHundredMegabytesOfProseWithSystemDictionary(benchmark::State& state) {
    checkHundredMegabytes(state, true, true);
}

// Misspelt words: words of five letters or more from the prose (or the list), two neighbouring
// letters swapped, kept when neither dictionary knows the result.
std::vector<std::string> misspeltWords(const Dictionary& learned, size_t count) {
    std::string source;
    if (const char* prose = std::getenv("PELTO_BENCH_PROSE")) {
        std::ifstream in(prose, std::ios::binary);
        source = cp437::fromUtf8(std::string{std::istreambuf_iterator<char>(in), {}});
    } else {
        source = wordListText();
    }
    const KnownWords known(learned, germanDictionary());
    std::mt19937 random(7);
    std::vector<std::string> words;
    std::string word;
    for (char c : source) {
        if (isWordLetter(static_cast<uint8_t>(c))) {
            word += c;
            continue;
        }
        if (word.size() >= 5 && random() % 20 == 0) {
            const size_t i = random() % (word.size() - 1);
            std::swap(word[i], word[i + 1]);
            if (!known.contains(word) && std::find(words.begin(), words.end(), word) == words.end())
                words.push_back(word);
            if (words.size() == count) break;
        }
        word.clear();
    }
    return words;
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double median(std::vector<double> xs) {
    std::sort(xs.begin(), xs.end());
    return xs.empty() ? 0 : xs[xs.size() / 2];
}

// The whole list as the command builds it: the learned words near the word first, while the
// system dictionary computes its part, which is then polled every millisecond.
std::vector<std::string> listWhenReady(SuggestionWorker& worker, const Dictionary& learned,
                                       const std::string& cp437Word) {
    const std::string utf8 = cp437::toUtf8(cp437Word);
    std::vector<std::string> near = nearLearnedWords(learned, cp437Word, maxSuggestions);
    std::optional<std::vector<std::string>> system;
    while (!(system = worker.take(utf8)))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return mergeSuggestions(std::move(*system), near);
}

void Spelling_suggestionsFor100MisspeltWords(benchmark::State& state) {
    if (!haveWordList(state)) return;
    if (!germanDictionary()) {
        state.SkipWithError("no de_DE system dictionary (package hunspell-de-de)");
        return;
    }
    const auto list = editorWith(wordListText());
    Dictionary d;
    learnAll(d, *list);
    const std::vector<std::string> words = misspeltWords(d, 100);
    std::vector<double> own, atOnce, overhead, afterReading, near;
    for (const std::string& w : words) {
        const auto start = std::chrono::steady_clock::now();
        nearLearnedWords(d, w, maxSuggestions);
        near.push_back(millisecondsSince(start));
    }
    for (auto _ : state) {
        for (const std::string& w : words) {
            const std::string utf8 = cp437::toUtf8(w);
            // The fastest of a few tries each: on a busy machine the other programs' share of the
            // processor would otherwise count as the list's own cost.
            double ownBest = 1e9, atOnceBest = 1e9;
            for (int attempt = 0; attempt < 3; ++attempt) {
                auto start = std::chrono::steady_clock::now();
                germanDictionary()->suggest(utf8, maxSuggestions);
                ownBest = std::min(ownBest, millisecondsSince(start));
                SuggestionWorker worker;
                start = std::chrono::steady_clock::now();
                worker.request(germanDictionary(), utf8);
                listWhenReady(worker, d, w);
                atOnceBest = std::min(atOnceBest, millisecondsSince(start));
            }
            own.push_back(ownBest);
            atOnce.push_back(atOnceBest);
            overhead.push_back(atOnceBest - ownBest);
            SuggestionWorker worker;
            worker.request(germanDictionary(), utf8);
            std::this_thread::sleep_for(std::chrono::seconds(1));
            const auto start = std::chrono::steady_clock::now();
            listWhenReady(worker, d, w);
            afterReading.push_back(millisecondsSince(start));
        }
    }
    state.counters["words"] = static_cast<double>(words.size());
    state.counters["learned near ms (max)"] = *std::max_element(near.begin(), near.end());
    state.counters["system dict. own ms (median)"] = median(own);
    state.counters["at once ms (median)"] = median(atOnce);
    state.counters["at once minus own ms (median)"] = median(overhead);
    state.counters["at once minus own ms (max)"] =
        overhead.empty() ? 0 : *std::max_element(overhead.begin(), overhead.end());
    state.counters["1 s after F4 ms (median)"] = median(afterReading);
    state.counters["1 s after F4 ms (max)"] =
        afterReading.empty() ? 0 : *std::max_element(afterReading.begin(), afterReading.end());
}

BENCHMARK(Spelling_checkHundredMegabytesOfProse)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(Spelling_checkHundredMegabytesOfProseWithSystemDictionary)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(Spelling_suggestionsFor100MisspeltWords)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Spelling_checkHundredMegabytesOfUniformWords)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
}  // namespace pelto::bench
