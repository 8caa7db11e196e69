/*
 * Keeps one table from type ids to reader functions, which registration fills and lookups search.
 */
#include "framework/streamable.hpp"

#include <map>

namespace pelto {

namespace {
std::map<uint16_t, StreamableReader>& registry() {
    static std::map<uint16_t, StreamableReader> readers;
    return readers;
}
}  // namespace

void registerType(uint16_t typeId, StreamableReader reader) {
    if (typeId != 0 && reader) registry()[typeId] = std::move(reader);
}

bool isTypeRegistered(uint16_t typeId) {
    return findReader(typeId) != nullptr;
}

const StreamableReader* findReader(uint16_t typeId) {
    auto it = registry().find(typeId);
    // The pointer stays valid while other ids are registered, because std::map does not move its
    // elements.
    return it == registry().end() ? nullptr : &it->second;
}

}  // namespace pelto
