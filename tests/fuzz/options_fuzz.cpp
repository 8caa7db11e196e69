// "pelto.opt": whatever the file holds, loading it never fails badly, and what is saved after
// loading loads again as the same record.
#include "app/options.hpp"
#include "fuzz/fuzz_check.hpp"

using namespace pelto;

namespace {

constexpr size_t recordSize = 2 + 4 * 2 + 2 * 256;  // type id, four words, two string fields

bool sameOptions(const Options& a, const Options& b) {
    return a.optSpecialCharFlags == b.optSpecialCharFlags && a.optSpellFlags == b.optSpellFlags &&
           a.optEditorFlags == b.optEditorFlags && a.optLineLength == b.optLineLength &&
           a.optPalette == b.optPalette && a.optDictionary == b.optDictionary;
}

std::string saveAndRead(const std::string& dir) {
    fuzz::check(saveOptions(dir, [](std::string_view, uint16_t) {}), "saving the options");
    return fuzz::readFile(dir + "pelto.opt");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool registered = (registerOptionsType(), true);
    (void)registered;
    std::string_view input = fuzz::bytesOf(data, size);
    const std::string& dir = fuzz::scratchDir();
    fuzz::writeFile(dir + "pelto.opt", input);
    loadOptions(dir);
    Options loaded = options();

    std::string saved = saveAndRead(dir);
    loadOptions(dir);
    fuzz::check(sameOptions(options(), loaded), "a saved record loads as it was");

    // A complete record keeps its numbers and its texts byte for byte; only the padding of a
    // string field and what follows the record are not kept.
    if (size >= recordSize && data[0] == 0xE8 && data[1] == 0x03) {
        fuzz::check(saved.size() == recordSize, "the record's size");
        fuzz::check(saved.compare(0, 10, input.substr(0, 10)) == 0, "the numbers");
        for (size_t field : {size_t{10}, size_t{266}}) {
            size_t length = std::min<size_t>(data[field], 255) + 1;
            fuzz::check(saved.compare(field, length, input.substr(field, length)) == 0,
                        "a string field");
        }
    }
    return 0;
}
