#include "framework/foreign_history.hpp"

#include <charconv>
#include <map>
#include <utility>

#include "framework/history_block.hpp"
#include "framework/object_stream.hpp"
#include "platform/file_io.hpp"
#include "platform/pasted_text.hpp"
#include "platform/transliteration.hpp"
#include "platform/typed_text.hpp"

namespace pelto {

namespace {

// Far more than the entries of a full block can take.
constexpr int64_t mostFileBytes = 1 << 20;

std::map<std::pair<uint8_t, std::string>, ForeignEntry>& entries() {
    static std::map<std::pair<uint8_t, std::string>, ForeignEntry> kept;
    return kept;
}

std::string pathIn(std::string_view dir) {
    return std::string(dir) + std::string(foreignHistoryFile);
}

// "LIST<TAB>SHOWN<TAB>TEXT": the stand-in form is stored too, so that an entry is found again
// whatever stand-ins another locale would give.
void readLine(std::string_view line, const HistoryBlock& block) {
    const size_t tab1 = line.find('\t');
    const size_t tab2 = line.find('\t', tab1 == std::string_view::npos ? tab1 : tab1 + 1);
    if (tab2 == std::string_view::npos) return;
    unsigned id = 0;
    const auto number = std::from_chars(line.data(), line.data() + tab1, id);
    if (number.ec != std::errc{} || number.ptr != line.data() + tab1 || id > 0xFF) return;
    const PastedText shown = pastedTextOf(line.substr(tab1 + 1, tab2 - tab1 - 1), nullptr);
    PastedText typed = pastedTextOf(line.substr(tab2 + 1), nullptr);
    const auto list = static_cast<uint8_t>(id);
    if (!shown.foreign.empty() || typed.foreign.empty() || !block.holds(list, shown.text)) return;
    entries()[{list, shown.text}] = {std::move(typed.text), std::move(typed.foreign)};
}

}  // namespace

std::string rememberForeignEntry(uint8_t historyId, std::string_view text,
                                 std::span<const ForeignChar> foreign) {
    // Cut as the block cuts it, so that the entry is found by what the block holds.
    std::string shown = withStandIns(text, foreign).substr(0, maxPStringLength);
    if (foreign.empty())
        entries().erase({historyId, shown});
    else
        entries()[{historyId, shown}] = {std::string(text), {foreign.begin(), foreign.end()}};
    return shown;
}

const ForeignEntry* foreignEntry(uint8_t historyId, std::string_view shown) {
    const auto it = entries().find({historyId, std::string(shown)});
    return it == entries().end() ? nullptr : &it->second;
}

void loadForeignHistory(std::string_view settingsDir, const HistoryBlock& block) {
    FileReader in;
    if (in.open(pathIn(settingsDir)) != FileStatus::ok || in.size() > mostFileBytes) return;
    std::string text(static_cast<size_t>(in.size()), '\0');
    if (!in.read(text.data(), text.size())) return;
    for (size_t from = 0; from < text.size();) {
        const size_t end = std::min(text.find('\n', from), text.size());
        readLine(std::string_view(text).substr(from, end - from), block);
        from = end + 1;
    }
}

bool saveForeignHistory(std::string_view settingsDir, const HistoryBlock& block) {
    std::string text;
    block.forEach([&](uint8_t id, std::string_view shown) {
        const ForeignEntry* entry = foreignEntry(id, shown);
        if (entry == nullptr) return;
        const std::string line = std::to_string(id) + '\t' + utf8OfTyped(shown, {}) + '\t' +
                                 utf8OfTyped(entry->text, entry->foreign);
        // Input lines take no control characters; one that came another way is not stored.
        if (std::count(line.begin(), line.end(), '\t') == 2 &&
            line.find_first_of("\r\n") == std::string::npos)
            text += line + '\n';
    });
    const std::string path = pathIn(settingsDir);
    FileWriter out;
    out.leaveSameFile();
    return out.open(path) == FileStatus::ok && out.write(text.data(), text.size()) && out.commit();
}

}  // namespace pelto
