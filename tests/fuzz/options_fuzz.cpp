// "pelto.opt": whatever the file holds, loading it never fails badly, and what is saved after
// loading loads again as the same record.
#include "app/options.hpp"
#include "colours/palette_presets.hpp"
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

    // A complete record keeps its numbers and its dictionary byte for byte; the palette keeps
    // its entries, a short one filled up with the default colours to the file's 137 entries.
    // Only the padding of a string field and what follows the record are not kept.
    if (size >= recordSize && data[0] == 0xE8 && data[1] == 0x03) {
        fuzz::check(saved.size() == recordSize, "the record's size");
        fuzz::check(saved.compare(0, 10, input.substr(0, 10)) == 0, "the numbers");
        constexpr size_t paletteField = 10;
        constexpr size_t dictionaryField = 266;
        const size_t entries = std::min<size_t>(data[paletteField], optionsFileEntries);
        fuzz::check(static_cast<uint8_t>(saved[paletteField]) == optionsFileEntries &&
                        saved.compare(paletteField + 1, entries,
                                      input.substr(paletteField + 1, entries)) == 0,
                    "the palette's entries");
        const size_t length = size_t{data[dictionaryField]} + 1;
        fuzz::check(
            saved.compare(dictionaryField, length, input.substr(dictionaryField, length)) == 0,
            "the dictionary field");
    }
    return 0;
}
