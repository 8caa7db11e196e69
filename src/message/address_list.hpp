#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/streamable.hpp"

namespace pelto {

class IStream;
class OStream;
class TextBuffer;

inline constexpr uint16_t addressListTypeId = 1011;
inline constexpr uint16_t addressEntryTypeId = 1012;
// Longest name or address entered through the dialogs.
inline constexpr size_t addressFieldLength = 50;

// A person's name and internet address; an empty text is stored as absent.
class AddressEntry : public Streamable {
  public:
    AddressEntry(std::string name, std::string address)
        : name(std::move(name)), address(std::move(address)) {}
    uint16_t typeId() const override { return addressEntryTypeId; }
    void write(OStream& out) const override;

    std::string name;     // CP437
    std::string address;  // CP437
};

// The address book: entries kept sorted by name in byte order, one entry per name.
class AddressList : public Streamable {
  public:
    uint16_t typeId() const override { return addressListTypeId; }
    // Count, capacity, growth, the entries and the duplicates flag (the list's type id is the
    // caller's).
    void write(OStream& out) const override;

    int count() const { return static_cast<int>(entries_.size()); }
    const AddressEntry& at(int index) const { return *entries_[static_cast<size_t>(index)]; }
    // Puts the entry at its place by name; false, changing nothing, when the name is taken.
    bool insert(std::unique_ptr<AddressEntry> entry);
    // The entry of this name, or -1.
    int indexOf(std::string_view name) const;
    void remove(int index);
    // Replaces the entry at index by one with the new values; false, changing nothing, when the
    // new name belongs to another entry.
    bool replace(int index, std::string name, std::string address);
    int capacity() const { return capacity_; }

    // The fields that follow the list's type id; null when the stream is damaged (an unknown
    // entry type, a read behind the end, an impossible count).
    static std::unique_ptr<AddressList> readBody(IStream& in);

  private:
    // Where an entry of this name belongs: the first entry whose name is not smaller.
    size_t lowerBound(std::string_view name) const;

    std::vector<std::unique_ptr<AddressEntry>> entries_;
    int capacity_ = 10;  // the room the stored collection claims; grows by addressListGrowth
};

// Makes 1011 and 1012 known to object streams.
void registerAddressTypes();

// The whole list as "inet.adr" holds it, its type id first; null when damaged.
std::unique_ptr<AddressList> readAddressList(IStream& in);

// The name and address that a "From:" field text gives: a name in parentheses with the address
// around it, else an address in angle brackets with the name around it, else a bare address
// alone. The name is taken as displayName gives it.
AddressEntry addressFromField(std::string_view field);

// The text behind the first "From:" of the text up to its line end (at most 255 characters);
// false when the text holds no "From:".
bool findFromField(const TextBuffer& text, std::string& field);

}  // namespace pelto
