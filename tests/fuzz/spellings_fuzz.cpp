// "NAME.wob.spellings": whatever the file beside a dictionary holds, loading the dictionary keeps
// only words of letters that the dictionary holds, each accepted as it is written, and what is
// written back reads as the same spellings. Loaded for one word, it decides on it as loaded whole.
#include "fuzz/fuzz_check.hpp"
#include "spelling/dictionary.hpp"

using namespace pelto;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string wob = fuzz::scratchDir() + "F.WOB";
    static const bool saved = [&] {
        Dictionary d;
        d.Reset(wob);
        for (const char* w : {"Stra\xE1"
                              "e",
                              "M\x84rchen", "Haus", "gehen"})
            d.Insert(w);
        return d.Save() == 0;
    }();
    fuzz::check(saved, "the dictionary is saved");
    fuzz::writeFile(spellingsFileOf(wob), fuzz::bytesOf(data, size));
    Dictionary d;
    fuzz::check(d.Load(wob) == 0, "the dictionary loads whatever lies beside it");
    const std::vector<std::string_view> spellings = d.spellings.all();
    for (std::string_view w : spellings) {
        fuzz::check(d.Contains(w), "a spelling of a stored word");
        fuzz::check(d.ContainsSpelling(w), "accepted as written");
    }
    std::vector<std::string_view> asked = spellings;
    for (const char* w : {"Strasse", "STRASSE", "Maerchen", "haus", "HAUS", "Gehen", "Wald"})
        asked.push_back(w);
    for (std::string_view w : asked) {
        Dictionary partial;
        fuzz::check(partial.LoadFor(wob, {w}) == 0, "loads for a word");
        fuzz::check(partial.ContainsSpelling(w) == d.ContainsSpelling(w), "the same verdict");
        fuzz::check(partial.Contains(w) == d.Contains(w), "the same canonical verdict");
    }
    fuzz::check(d.SaveSpellings(), "written back");
    Dictionary again;
    fuzz::check(again.Load(wob) == 0, "loads again");
    fuzz::check(again.spellings.all() == spellings, "the same spellings");
    return 0;
}
