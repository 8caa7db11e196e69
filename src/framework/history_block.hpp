#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pelto {

class IStream;
class OStream;

// The input history lists of every input line share one block of 1024 bytes. Stored form: a byte
// 0, then the entries newest first, each a byte 0, the list's id and the text as a length byte
// followed by its characters. The block is kept in exactly that form, so it is written and read
// as it stands.
class HistoryBlock {
  public:
    static constexpr size_t capacity = 1024;

    HistoryBlock() { clear(); }

    // Puts text first in list id, removing an older equal entry of that list. An empty text is
    // not added; a text longer than 255 characters is cut there. The oldest entries of all lists
    // make room when the block is full.
    void add(uint8_t id, std::string_view text);
    void clear();

    int count(uint8_t id) const;
    // Entry index of list id, 0 being the newest; empty when there is no such entry.
    std::string entry(uint8_t id, int index) const;
    // Whether list id holds an entry equal to text.
    bool holds(uint8_t id, std::string_view text) const;
    // Calls visit(id, text) for each entry of every list, newest first.
    template <class Visit>
    void forEach(Visit&& visit) const {
        for (size_t pos = 1; pos < bytes_.size(); pos = nextEntry(pos))
            visit(idAt(pos), textAt(pos));
    }
    size_t usedBytes() const { return bytes_.size(); }
    // The used part of the block.
    std::string_view bytes() const { return bytes_; }

    // The 16-bit number of used bytes, then those bytes.
    void write(OStream& out) const;
    // Reads what write() wrote. Returns false, leaving the block empty, when the stream fails or
    // the stored block is not valid (a length of 0 or above capacity, or damaged entries); the
    // stream's status tells the two apart.
    bool read(IStream& in);

  private:
    // Offset of the entry after the one at offset pos.
    size_t nextEntry(size_t pos) const;
    uint8_t idAt(size_t pos) const;
    std::string_view textAt(size_t pos) const;
    static bool isValid(std::string_view block);

    std::string bytes_;  // always begins with the byte 0 and never exceeds capacity
};

// The program's one history block.
HistoryBlock& historyBlock();

}  // namespace pelto
