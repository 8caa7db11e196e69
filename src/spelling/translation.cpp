/*
 * Looks up one keyword in a translation table in a single pass from front to back. LineReader
 * turns the blocks of a TableSource into lines; the lookup drops lines up to the first matching
 * keyword, then collects lines until the next keyword or the end in a set that sorts them and
 * drops repeats. The FileReader overload only wraps the file as such a source.
 */
#include "spelling/translation.hpp"

#include <algorithm>
#include <cstring>
#include <set>

#include "platform/file_io.hpp"

namespace pelto {

namespace {

constexpr size_t maxLineLength = 255;
constexpr size_t blockSize = 1 << 16;

// The table's lines, read in large blocks so that a big table is scanned at memory speed.
class LineReader {
  public:
    // The source is kept by reference and must outlive the reader.
    explicit LineReader(const TableSource& source) : source_(source), block_(blockSize) {}

    // The next line without its line end, cut to 255 characters; false at the end.
    bool next(std::string_view& line) {
        // Most lines lie whole inside the block: they are handed out where they are.
        if (pos_ < end_) {
            const char* start = block_.data() + pos_;
            if (const auto* lf = static_cast<const char*>(std::memchr(start, '\n', end_ - pos_))) {
                pos_ += static_cast<size_t>(lf - start) + 1;
                // This view points into block_ and holds only until the next call, which may
                // refill the block. Whoever keeps a line has to copy it.
                line = trimmed(std::string_view(start, static_cast<size_t>(lf - start)));
                return true;
            }
        }
        // Here the line crosses a block's end or the block is used up. With "*Ha" at the end of
        // one block and "us\n" at the start of the next, line_ gathers "*Haus" over two rounds.
        line_.clear();
        // Tells an empty line from the end of the table, and lets a last line without a line end
        // still be delivered.
        bool any = false;
        while (true) {
            if (pos_ == end_ && !fill()) break;
            any = true;
            const char* start = block_.data() + pos_;
            const auto* lf = static_cast<const char*>(std::memchr(start, '\n', end_ - pos_));
            const size_t n = lf != nullptr ? static_cast<size_t>(lf - start) : end_ - pos_;
            // Past its first 255 characters a line only needs its end found.
            if (line_.size() <= maxLineLength)
                line_.append(start, std::min(n, maxLineLength + 1 - line_.size()));
            pos_ += n;
            if (lf != nullptr) {
                ++pos_;
                break;
            }
        }
        if (!any) return false;
        line = trimmed(line_);
        return true;
    }

  private:
    // Without its CR and cut to 255 characters.
    static std::string_view trimmed(std::string_view line) {
        // The CR goes before the cut. A full line of 255 characters and its CR make 256 bytes,
        // which is why next() gathers one byte more than the limit.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return line.substr(0, maxLineLength);
    }

    bool fill() {
        // Overwrites the block, so it may run only when everything in it has been used or copied
        // to line_.
        pos_ = 0;
        end_ = source_(block_.data(), block_.size());
        return end_ > 0;
    }

    const TableSource& source_;
    std::vector<char> block_;
    size_t pos_ = 0;
    size_t end_ = 0;
    std::string line_;
};

// Raises only a to z; other bytes, umlauts among them, stay as they are and must match exactly.
std::string raised(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool isKeywordLine(std::string_view line) {
    return !line.empty() && line[0] == '*';
}

// key must already be raised. Comparing the lengths first spares most keywords the copy that
// raised() makes.
bool matches(std::string_view keyword, std::string_view key) {
    return keyword.size() == key.size() && raised(keyword) == key;
}

}  // namespace

TranslationResult lookupTranslation(const TableSource& table, std::string_view word) {
    TranslationResult result;
    const std::string key = raised(word);
    LineReader reader(table);
    std::string_view line;
    while (!result.found && reader.next(line))
        result.found = isKeywordLine(line) && matches(line.substr(1), key);
    if (!result.found) return result;
    std::set<std::string> translations;
    // Goes on right behind the matched keyword, as the reader keeps its place between the two
    // loops.
    while (reader.next(line) && !isKeywordLine(line))
        if (!line.empty()) translations.emplace(line);
    result.translations.assign(translations.begin(), translations.end());
    return result;
}

TranslationResult lookupTranslation(FileReader& table, std::string_view word) {
    // Starts from the full size, so the table is expected to stand at its beginning.
    int64_t left = table.size();
    return lookupTranslation(
        [&table, &left](char* dest, size_t n) -> size_t {
            // Cuts the last request to what is left: 70000 bytes are read as 65536 and 4464, then
            // 0 reports the end.
            n = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(n)));
            if (n == 0 || !table.read(dest, n)) return 0;
            left -= static_cast<int64_t>(n);
            return n;
        },
        word);
}

}  // namespace pelto
