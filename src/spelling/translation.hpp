#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pelto {

class FileReader;

// The answer of a lookup: whether a keyword matched, and its translations sorted by their
// CP437 codes, each once (empty when the keyword has none).
struct TranslationResult {
    bool found = false;
    std::vector<std::string> translations;
};

// Reads up to n bytes of a table into dest; 0 at its end or on a read error.
using TableSource = std::function<size_t(char* dest, size_t n)>;

// Looks the word up in a translation table ("uebers.txt"): lines of at most 255 characters
// ended by CR LF or LF; a line starting with "*" names a keyword, the non-empty lines after it
// up to the next keyword are its translations. Only the first entry of a keyword counts; the
// letters a to z match either case. A read error ends the table there.
TranslationResult lookupTranslation(const TableSource& table, std::string_view word);

// The same over an open table file; a read error ends the table there.
TranslationResult lookupTranslation(FileReader& table, std::string_view word);

}  // namespace pelto
