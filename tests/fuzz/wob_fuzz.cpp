// "*.wob": whatever the file holds, reading it never fails badly; a refused file leaves the
// dictionary as it was, and an accepted one is written back so that it reads as the same.
#include "fuzz/fuzz_check.hpp"
#include "spelling/dictionary.hpp"
#include "spelling/normalise_word.hpp"

using namespace pelto;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = fuzz::bytesOf(data, size);
    Dictionary d;
    d.Reset("VORHER.WOB");
    d.Insert("Vorher");
    const std::string before = d.WriteBody();
    if (!d.ReadBody(input)) {
        fuzz::check(d.WriteBody() == before, "a refused file changes nothing");
        return 0;
    }
    const std::string written = d.WriteBody();
    Dictionary again;
    fuzz::check(again.ReadBody(written), "what was written reads again");
    fuzz::check(again.WriteBody() == written, "and writes the same bytes");
    // The words of an accepted file ascend over all collections.
    std::string_view previous;
    for (int i = 0; i < d.collectionCount; ++i)
        for (std::string_view w : d.wordsOf(i)) {
            fuzz::check(previous.empty() || previous < w, "ascending words");
            std::string canonical(w);
            NormaliseWord(canonical);
            fuzz::check(canonical != w || d.Contains(w), "a stored canonical word is found");
            previous = w;
        }
    // The loaded dictionary takes and gives up words like any other.
    if (d.Insert("Neuwort")) fuzz::check(d.Contains("Neuwort"), "a new word");
    d.Remove("Neuwort");
    fuzz::check(!d.Contains("Neuwort"), "a removed word");
    return 0;
}
