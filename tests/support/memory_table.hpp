#pragma once

#include <algorithm>
#include <cstring>
#include <string_view>

#include "spelling/translation.hpp"

namespace pelto::test {

// A translation table held in memory, handed out in pieces of at most `piece` bytes as a file
// is read. The table must outlive the source.
inline TableSource memoryTable(std::string_view table, size_t piece) {
    return [table, piece, pos = size_t{0}](char* dest, size_t n) mutable {
        n = std::min({n, piece, table.size() - pos});
        std::memcpy(dest, table.data() + pos, n);
        pos += n;
        return n;
    };
}

}  // namespace pelto::test
