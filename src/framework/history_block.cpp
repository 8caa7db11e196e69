/*
 * Keeps the entries of all history lists packed in one byte string that starts with a single 0
 * byte. There is no index: lookups start at offset 1 and hop from entry to entry by the stored
 * length bytes. New entries go in at the front, so position alone gives their age, and eviction
 * cuts from the back. Data from a stream replaces the string only after its whole chain of lengths
 * has been checked.
 */
#include "framework/history_block.hpp"

#include "framework/object_stream.hpp"

namespace pelto {

namespace {
constexpr size_t entryHeader = 3;  // the byte 0, the id, the length byte
}

// The cast keeps lengths above 127 positive where char is signed. An entry at offset 1 with a text
// of 2 characters ends at 1 + 3 + 2 = 6.
size_t HistoryBlock::nextEntry(size_t pos) const {
    return pos + entryHeader + static_cast<uint8_t>(bytes_[pos + 2]);
}

uint8_t HistoryBlock::idAt(size_t pos) const {
    return static_cast<uint8_t>(bytes_[pos + 1]);
}

std::string_view HistoryBlock::textAt(size_t pos) const {
    return std::string_view(bytes_).substr(pos + entryHeader, nextEntry(pos) - pos - entryHeader);
}

void HistoryBlock::clear() {
    bytes_.assign(1, '\0');
}

void HistoryBlock::add(uint8_t id, std::string_view text) {
    if (text.empty()) return;
    text = text.substr(0, maxPStringLength);
    for (size_t pos = 1; pos < bytes_.size(); pos = nextEntry(pos)) {
        if (idAt(pos) == id && textAt(pos) == text) {
            bytes_.erase(pos, nextEntry(pos) - pos);
            break;
        }
    }
    size_t needed = entryHeader + text.size();
    // Ends at the latest with only the leading 0 byte left, since an entry needs at most 3 + 255 =
    // 258 bytes. Entries have no back links, so the start of the last one is found by walking from
    // the front.
    while (bytes_.size() + needed > capacity) {
        size_t last = 1;
        for (size_t pos = 1; pos < bytes_.size(); pos = nextEntry(pos)) last = pos;
        bytes_.resize(last);
    }
    std::string entry{'\0', static_cast<char>(id), static_cast<char>(text.size())};
    entry += text;
    bytes_.insert(1, entry);
}

int HistoryBlock::count(uint8_t id) const {
    int n = 0;
    for (size_t pos = 1; pos < bytes_.size(); pos = nextEntry(pos))
        if (idAt(pos) == id) ++n;
    return n;
}

std::string HistoryBlock::entry(uint8_t id, int index) const {
    for (size_t pos = 1; pos < bytes_.size(); pos = nextEntry(pos))
        if (idAt(pos) == id && index-- == 0) return std::string(textAt(pos));
    return {};
}

bool HistoryBlock::holds(uint8_t id, std::string_view text) const {
    bool found = false;
    forEach([&](uint8_t entryId, std::string_view entry) {
        found = found || (entryId == id && entry == text);
    });
    return found;
}

void HistoryBlock::write(OStream& out) const {
    out.write16(static_cast<uint16_t>(bytes_.size()));
    out.writeBytes(bytes_);
}

// The header must fit before its length byte is read. A text length that runs past the end leaves
// pos beyond the size, which the final comparison rejects.
bool HistoryBlock::isValid(std::string_view block) {
    if (block.empty() || block[0] != '\0') return false;
    size_t pos = 1;
    while (pos < block.size()) {
        if (block[pos] != '\0' || pos + entryHeader > block.size()) return false;
        pos += entryHeader + static_cast<uint8_t>(block[pos + 2]);
    }
    return pos == block.size();
}

bool HistoryBlock::read(IStream& in) {
    clear();
    uint16_t used = in.read16();
    if (!in.ok() || used == 0 || used > capacity) return false;
    std::string block = in.readBytes(used);
    if (!in.ok() || !isValid(block)) return false;
    bytes_ = std::move(block);
    return true;
}

HistoryBlock& historyBlock() {
    static HistoryBlock block;
    return block;
}

}  // namespace pelto
