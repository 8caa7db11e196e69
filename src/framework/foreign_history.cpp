#include "framework/foreign_history.hpp"

#include <map>
#include <utility>

#include "platform/transliteration.hpp"

namespace pelto {

namespace {

std::map<std::pair<uint8_t, std::string>, ForeignEntry>& entries() {
    static std::map<std::pair<uint8_t, std::string>, ForeignEntry> kept;
    return kept;
}

}  // namespace

std::string rememberForeignEntry(uint8_t historyId, std::string_view text,
                                 std::span<const ForeignChar> foreign) {
    std::string shown = withStandIns(text, foreign);
    entries()[{historyId, shown}] = {std::string(text), {foreign.begin(), foreign.end()}};
    return shown;
}

const ForeignEntry* foreignEntry(uint8_t historyId, std::string_view shown) {
    const auto it = entries().find({historyId, std::string(shown)});
    return it == entries().end() ? nullptr : &it->second;
}

}  // namespace pelto
