/*
 * Holds the address book in memory, moves it to and from object streams, and gets names and
 * addresses out of header text. Lookup and insertion rest on one binary search by name, so the
 * entries must stay in byte order of their names; a list read from a stream is sorted before it is
 * handed out. Both ways of reading a list end in readBody: readAddressList checks the type id
 * itself, while the registered reader is called with the id already consumed. For text,
 * findFromField cuts a field out of an editor buffer and addressFromField splits such a field into
 * name and address.
 */
#include "message/address_list.hpp"

#include <algorithm>

#include "editor/text_buffer.hpp"
#include "framework/object_stream.hpp"
#include "message/display_name.hpp"
#include "platform/transliteration.hpp"

namespace pelto {

namespace {

constexpr int16_t addressListGrowth = 5;
constexpr size_t maxFieldText = 255;

// The two reads stand in statements of their own because the order in which function arguments are
// evaluated is unspecified, and the name comes first in the stream.
std::unique_ptr<AddressEntry> readEntryBody(IStream& in) {
    std::string name = in.readPString();
    std::string address = in.readPString();
    return std::make_unique<AddressEntry>(std::move(name), std::move(address));
}

// Only spaces count here, so tabs stay. Once a non-blank is found, the search from the back finds
// one too and the length cannot underflow.
std::string_view trimBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Splits the field at the first open and the first close character: the part between them and
// the trimmed rest. A close before the open gives an empty part and the whole field as rest.
std::pair<std::string, std::string> splitEnclosed(std::string_view field, size_t open,
                                                  size_t close) {
    if (close < open) return {std::string(), std::string(trimBlanks(field))};
    // In "a@b (Al)" open is 4 and close is 7: the part is the 2 characters from 5, "Al", and the
    // rest "a@b " is trimmed to "a@b".
    std::string rest(field.substr(0, open));
    rest += field.substr(close + 1);
    return {std::string(field.substr(open + 1, close - open - 1)), std::string(trimBlanks(rest))};
}

}  // namespace

// The order of the fields must match readEntryBody.
void AddressEntry::write(OStream& out) const {
    out.writePString(name);
    out.writePString(address);
}

void AddressList::write(OStream& out) const {
    out.write16(static_cast<uint16_t>(entries_.size()));
    out.write16(static_cast<uint16_t>(capacity_));
    out.write16(static_cast<uint16_t>(addressListGrowth));
    // Each entry goes out as an object, with its type id ahead of its fields; readBody checks that
    // id before every entry.
    for (const auto& entry : entries_) out.writeObject(entry.get());
    out.write8(0);
}

// Bytes compare as unsigned, so capitals come before small letters and CP437 umlauts after both.
// The result equals the number of entries when every name is smaller.
size_t AddressList::lowerBound(std::string_view name) const {
    auto it = std::lower_bound(
        entries_.begin(), entries_.end(), name,
        [](const std::unique_ptr<AddressEntry>& e, std::string_view key) { return e->name < key; });
    return static_cast<size_t>(it - entries_.begin());
}

// The entry must not be null. A refused entry is destroyed with the parameter, since the caller
// has already given it up.
bool AddressList::insert(std::unique_ptr<AddressEntry> entry) {
    if (indexOf(entry->name) >= 0) return false;
    const size_t at = lowerBound(entry->name);
    // The eleventh entry in a new list raises 10 to 15. This is only the figure that write stores;
    // the vector manages its own memory.
    if (count() >= capacity_) capacity_ += addressListGrowth;
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
    return true;
}

int AddressList::indexOf(std::string_view name) const {
    const size_t at = lowerBound(name);
    return at < entries_.size() && entries_[at]->name == name ? static_cast<int>(at) : -1;
}

void AddressList::remove(int index) {
    if (index < 0 || index >= count()) return;
    entries_.erase(entries_.begin() + index);
}

// The name is checked before the removal, so that this refusal leaves the list untouched.
// Inserting anew instead of assigning keeps the order, so the index may change: in A, C, E,
// renaming A to D moves the entry from 0 to 1.
bool AddressList::replace(int index, std::string name, std::string address) {
    if (index < 0 || index >= count()) return false;
    if (const int holder = indexOf(name); holder >= 0 && holder != index) return false;
    remove(index);
    return insert(std::make_unique<AddressEntry>(std::move(name), std::move(address)));
}

std::unique_ptr<AddressList> AddressList::readBody(IStream& in) {
    const auto count = static_cast<int16_t>(in.read16());
    const auto capacity = static_cast<int16_t>(in.read16());
    in.read16();  // growth, always 5
    if (!in.ok() || count < 0) return nullptr;
    auto list = std::make_unique<AddressList>();
    // A stored capacity below the count, or a negative one, is raised to the count.
    list->capacity_ = std::max<int>(capacity, count);
    for (int i = 0; i < count; ++i) {
        // Entries are read directly, not as objects: a list type here must not nest.
        if (in.read16() != addressEntryTypeId) return nullptr;
        auto entry = readEntryBody(in);
        if (!in.ok()) return nullptr;
        // Appended directly, because insert would refuse a second entry of the same name.
        list->entries_.push_back(std::move(entry));
    }
    in.read8();  // duplicates flag
    if (!in.ok()) return nullptr;
    // Another program may have written the entries unsorted; equal names are all kept.
    std::stable_sort(list->entries_.begin(), list->entries_.end(),
                     [](const auto& a, const auto& b) { return a->name < b->name; });
    return list;
}

void registerAddressTypes() {
    registerType(addressListTypeId, [](IStream& in) -> std::unique_ptr<Streamable> {
        return AddressList::readBody(in);
    });
    registerType(addressEntryTypeId,
                 [](IStream& in) -> std::unique_ptr<Streamable> { return readEntryBody(in); });
}

// Needs no registered types, as it calls readBody directly.
std::unique_ptr<AddressList> readAddressList(IStream& in) {
    if (in.read16() != addressListTypeId || !in.ok()) return nullptr;
    return AddressList::readBody(in);
}

AddressEntry addressFromField(std::string_view field) {
    const size_t openParen = field.find('(');
    const size_t closeParen = field.find(')');
    if (openParen != std::string_view::npos && closeParen != std::string_view::npos) {
        auto [name, address] = splitEnclosed(field, openParen, closeParen);
        return AddressEntry(displayName(name), std::move(address));
    }
    const size_t openAngle = field.find('<');
    const size_t closeAngle = field.find('>');
    if (openAngle != std::string_view::npos && closeAngle != std::string_view::npos) {
        // Here the enclosed part is the address and the rest the name, the reverse of the
        // parentheses above: "Al <a@b>" gives the name "Al" and the address "a@b".
        auto [address, name] = splitEnclosed(field, openAngle, closeAngle);
        return AddressEntry(displayName(name), std::move(address));
    }
    const std::string_view bare = trimBlanks(field);
    if (bare.find('@') != std::string_view::npos &&
        bare.find_first_of(" \t") == std::string_view::npos)
        return AddressEntry({}, std::string(bare));
    return AddressEntry({}, {});
}

bool findFromField(const TextBuffer& text, std::string& field) {
    std::string all(static_cast<size_t>(text.textLength), '\0');
    text.copyOut(all.data(), 0, text.textLength - 1);
    const size_t from = all.find("From:");
    if (from == std::string::npos) return false;
    const size_t start = from + 5;
    // Without a line end the search returns npos, the largest size_t, which min turns into the end
    // of the text.
    const size_t end = std::min(all.find_first_of("\r\n", start), all.size());
    // The book is CP437: a character it lacks gets its stand-in, never the placeholder byte.
    field = withStandIns(std::string_view(all).substr(start, end - start),
                         text.foreignIn(static_cast<TextPos>(start), static_cast<TextPos>(end)));
    field.resize(std::min(field.size(), maxFieldText));
    return true;
}

}  // namespace pelto
