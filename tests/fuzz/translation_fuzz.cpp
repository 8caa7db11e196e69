// "uebers.txt": any table gives an answer whose translations are sorted, unique, non-empty and
// at most 255 characters long, and how the table is cut into blocks changes nothing. The first
// line of the input is the word looked up.
#include <algorithm>
#include <functional>

#include "fuzz/fuzz_check.hpp"
#include "spelling/translation.hpp"
#include "support/memory_table.hpp"

using namespace pelto;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = fuzz::bytesOf(data, size);
    const size_t lf = std::min(input.find('\n'), input.size());
    const std::string_view word = input.substr(0, std::min<size_t>(lf, 36));
    const std::string_view table = input.substr(std::min(lf + 1, input.size()));
    const TranslationResult whole = lookupTranslation(test::memoryTable(table, 1 << 20), word);
    const auto& t = whole.translations;
    fuzz::check(std::adjacent_find(t.begin(), t.end(), std::greater_equal<>()) == t.end(),
                "sorted and unique");
    for (const std::string& s : t) {
        fuzz::check(!s.empty() && s.size() <= 255, "a translation is a non-empty line");
        fuzz::check(s[0] != '*', "a keyword line is no translation");
    }
    fuzz::check(whole.found || t.empty(), "no translations without a keyword");
    const TranslationResult pieces =
        lookupTranslation(test::memoryTable(table, 1 + size % 13), word);
    fuzz::check(pieces.found == whole.found && pieces.translations == t, "blocks change nothing");
    return 0;
}
