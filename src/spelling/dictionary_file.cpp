#include <algorithm>
#include <bitset>
#include <cstring>
#include <new>

#include "editor/word_letters.hpp"
#include "framework/object_stream.hpp"
#include "platform/cp437.hpp"
#include "platform/file_io.hpp"
#include "platform/system_info.hpp"
#include "spelling/dictionary.hpp"
#include "spelling/normalise_word.hpp"

// The "*.wob" file: the collection count, the collection records, the 99 key slots; all
// integers little-endian.
namespace pelto {

namespace {

// A length byte and 80 bytes of key make 81, so the 99 slots take 8019 bytes.
constexpr size_t keySlotSize = 1 + maxKeyLength;
constexpr size_t keySlotsSize = (maxCollections - 1) * keySlotSize;
// Tag, count, capacity and growth, two bytes each. In the limit below, the 1 is the byte that ends
// a record, and 256 is the longest word, 255 bytes, with its length byte.
constexpr size_t recordHeaderSize = 8;
// The largest file that can hold a dictionary: anything bigger is refused before it is read.
constexpr uint64_t largestFile =
    2 + maxCollections * (recordHeaderSize + 1 + uint64_t{maxCollectionWords} * 256) + keySlotsSize;

// FileStatus::failed has no code of its own, so the caller names the one that fits: dosReadFault
// when loading, dosWriteFault when writing.
int16_t dosCode(FileStatus status, int16_t otherwise) {
    switch (status) {
        case FileStatus::ok:
            return 0;
        case FileStatus::missing:
            return 2;
        case FileStatus::accessDenied:
        case FileStatus::notAFile:
            return 5;
        case FileStatus::failed:
            break;
    }
    return otherwise;
}

// Low byte first: 1000 is 0x03E8 and goes out as E8 03.
void put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

// Reads the image front to back; any read past its end makes it fail for good.
class ImageReader {
  public:
    explicit ImageReader(std::string_view image) : rest_(image) {}
    bool failed() const { return failed_; }
    uint16_t read16() {
        const std::string_view b = take(2);
        // A failed take returns an empty view, so b may be indexed only after this check.
        return failed_ ? 0
                       : static_cast<uint16_t>(static_cast<uint8_t>(b[0]) |
                                               static_cast<uint8_t>(b[1]) << 8);
    }
    uint8_t read8() {
        const std::string_view b = take(1);
        return failed_ ? 0 : static_cast<uint8_t>(b[0]);
    }
    // A failure sticks, and later reads give 0 or an empty view, so the parser can read several
    // fields in a row and ask failed once.
    std::string_view take(size_t n) {
        if (failed_ || n > rest_.size()) {
            failed_ = true;
            return {};
        }
        const std::string_view part = rest_.substr(0, n);
        rest_.remove_prefix(n);
        return part;
    }

  private:
    std::string_view rest_;
    bool failed_ = false;
};

// A whole file's bytes, not set to anything before they are read: the dictionary's files are
// megabytes.
struct FileBytes {
    std::unique_ptr<char[]> data;
    size_t size = 0;
    size_t capacity = 0;

    std::string_view view() const { return {data.get(), size}; }
    // Room for n bytes, the memory of earlier ones taken again where it suffices; false without
    // memory.
    bool allocate(size_t n) {
        if (n > capacity) {
            try {
                data = std::make_unique_for_overwrite<char[]>(n);
            } catch (const std::bad_alloc&) {
                return false;
            }
            capacity = n;
        }
        size = n;
        return true;
    }
};

// The image of a "*.wob" file, refused before it is read when it cannot be a dictionary or does not
// fit into memory; 0 or an error code.
int16_t readImage(std::string_view path, FileBytes& image) {
    FileReader reader;
    const FileStatus status = reader.open(path);
    if (status != FileStatus::ok) return dosCode(status, dosReadFault);
    const uint64_t size = static_cast<uint64_t>(reader.size());
    const uint64_t free = freeMemoryBytes();
    if (free != 0 && free < size) return dictionaryTooLarge;
    if (size > largestFile) return dosInvalidData;
    if (!image.allocate(static_cast<size_t>(size))) return dictionaryTooLarge;
    return reader.read(image.data.get(), image.size) ? 0 : dosReadFault;
}

bool readSpellingsFile(const std::string& path, FileBytes& text) {
    FileReader reader;
    return reader.open(path) == FileStatus::ok &&
           text.allocate(static_cast<size_t>(reader.size())) &&
           reader.read(text.data.get(), text.size);
}

// A line of a spellings file holds at most maxWordInput letters of two bytes at most in UTF-8.
constexpr size_t maxLineOfSpelling = 2 * maxWordInput;

// Calls take with each line of the text, without its line end (LF or CR LF).
template <class Take>
void forEachLine(std::string_view text, Take take) {
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        start = end + 1;
        take(line);
    }
}

// The line of a spellings file as a word (CP437, into word: room for maxWordInput letters); its
// length, 0 when it is no word of letters alone, each one CP437 has.
size_t spellingOfLine(std::string_view line, char* word) {
    size_t n = 0;
    for (size_t pos = 0; pos < line.size();) {
        const auto c = static_cast<uint8_t>(line[pos]);
        if (c < 0x80) {
            if (((c | 0x20) < 'a' || (c | 0x20) > 'z') || n == maxWordInput) return 0;
            word[n++] = static_cast<char>(c);
            ++pos;
            continue;
        }
        const int byte = cp437::fromUnicode(cp437::decodeUtf8(line, pos));
        if (byte < 0 || !isWordLetter(static_cast<uint8_t>(byte)) || n == maxWordInput) return 0;
        word[n++] = static_cast<char>(byte);
    }
    return n;
}

// Canonical forms of words, back to back in one block.
class CanonicalForms {
  public:
    void add(std::string_view form) {
        bytes_.append(form);
        ends_.push_back(bytes_.size());
    }
    // Ascending, each once.
    std::vector<std::string_view> sorted() const {
        std::vector<std::string_view> forms;
        forms.reserve(ends_.size());
        size_t start = 0;
        for (size_t end : ends_) {
            forms.emplace_back(bytes_.data() + start, end - start);
            start = end;
        }
        std::sort(forms.begin(), forms.end());
        forms.erase(std::unique(forms.begin(), forms.end()), forms.end());
        return forms;
    }

  private:
    std::string bytes_;
    std::vector<size_t> ends_;
};

// Two bits for each word of a set, which tell most words outside it at once: they stay in the
// processor's first cache, where the set's index does not, and most lines of a spellings file are
// words a text does not hold. A word's bits come from its length and its first and last eight
// bytes (all of a shorter one).
class WordFilter {
  public:
    void add(std::string_view word) {
        const uint64_t h = hashOf(word);
        bits_[h >> 6 & (bits_.size() - 1)] |= uint64_t{1} << (h & 63);
        bits_[h >> 38 & (bits_.size() - 1)] |= uint64_t{1} << (h >> 32 & 63);
    }
    bool mayHold(std::string_view word) const {
        const uint64_t h = hashOf(word);
        return (bits_[h >> 6 & (bits_.size() - 1)] >> (h & 63) & 1) != 0 &&
               (bits_[h >> 38 & (bits_.size() - 1)] >> (h >> 32 & 63) & 1) != 0;
    }

  private:
    static uint64_t hashOf(std::string_view word) {
        uint64_t head = 0;
        uint64_t tail = 0;
        // Copies of a constant size, single loads, for most words.
        if (word.size() >= sizeof head) {
            std::memcpy(&head, word.data(), sizeof head);
            std::memcpy(&tail, word.data() + word.size() - sizeof tail, sizeof tail);
        } else {
            std::memcpy(&head, word.data(), word.size());
            tail = head;
        }
        uint64_t h = (head ^ word.size()) * 0x9E3779B97F4A7C15ULL;
        h = (h ^ (h >> 29) ^ tail) * 0xBF58476D1CE4E5B9ULL;
        return h ^ (h >> 32);
    }
    std::vector<uint64_t> bits_ = std::vector<uint64_t>(4096);  // 32 KB
};

// The lines of a spellings file that a text may write one of the words as (see
// anyAcceptingSpelling), as CP437 words. The lines are looked up as they are, among the forms in
// UTF-8: only a line found is decoded.
std::vector<std::string> spellingsAmong(std::string_view text,
                                        const std::vector<std::string_view>& words) {
    std::vector<char> arena;
    WordIndex forms(arena);
    forms.reserve(2 * words.size());
    WordFilter filter;
    std::string utf8;
    for (std::string_view w : words)
        anyAcceptingSpelling(w, [&](std::string_view form) {
            utf8.clear();
            for (char c : form) cp437::appendUtf8(utf8, cp437::glyphOf(static_cast<uint8_t>(c)));
            if (utf8.size() > maxLineOfSpelling) return false;
            const uint32_t ref = appendWord(arena, utf8);
            if (forms.addUnlessPresent(ref) != ref) arena.resize(ref);
            filter.add(utf8);
            return false;
        });
    std::vector<std::string> found;
    char word[maxWordInput];
    forEachLine(text, [&](std::string_view line) {
        if (line.empty() || line.size() > maxLineOfSpelling || !filter.mayHold(line) ||
            !forms.contains(line))
            return;
        const size_t n = spellingOfLine(line, word);
        if (n > 0) found.emplace_back(word, n);
    });
    return found;
}

int16_t writeFile(std::string_view path, std::string_view bytes) {
    FileWriter writer;
    const FileStatus status = writer.open(path);
    if (status != FileStatus::ok) return dosCode(status, dosWriteFault);
    if (!writer.write(bytes.data(), bytes.size()) || !writer.commit()) return dosWriteFault;
    return 0;
}

}  // namespace

std::string Dictionary::WriteBody() const {
    std::string out;
    // Live word bytes with their length bytes, the collection count, and 9 bytes for each
    // collection: its header of 8 and the closing 0.
    out.reserve(arena_.size() - garbage_ + 2 + collectionCount * 9 + keySlotsSize);
    put16(out, collectionCount);
    for (int i = 0; i < collectionCount; ++i) {
        const WordCollection& c = *collections[i];
        put16(out, wordCollectionTypeId);
        put16(out, static_cast<uint16_t>(c.count()));
        put16(out, c.capacity);
        put16(out, static_cast<uint16_t>(c.growth));
        for (uint32_t ref : c.words) {
            const std::string_view word = wordAt(ref);
            out.push_back(static_cast<char>(word.size()));
            out.append(word);
        }
        out.push_back(0);  // no duplicates
    }
    // Used or not, each slot is written and padded with zeros to 81 bytes: a key of 4 letters
    // takes 1 + 4 + 76. A key over 80 bytes would make the padding length wrap round, which is why
    // Rebalance and ReadBody cut theirs.
    for (const std::string& key : boundaryKeys) {
        out.push_back(static_cast<char>(key.size()));
        out.append(key);
        out.append(maxKeyLength - key.size(), '\0');
    }
    return out;
}

bool Dictionary::ReadBody(std::string_view image) {
    return readBody(image, nullptr);
}

bool Dictionary::readBody(std::string_view image, const std::vector<std::string_view>* wanted) {
    Dictionary parsed;
    ImageReader in(image);
    const uint16_t n = in.read16();
    if (in.failed() || n < 1 || n > maxCollections) return false;
    if (wanted == nullptr) parsed.arena_.reserve(image.size());
    size_t nextWanted = 0;
    const auto isWanted = [&](std::string_view word) {
        if (wanted == nullptr) return true;
        while (nextWanted < wanted->size() && (*wanted)[nextWanted] < word) ++nextWanted;
        return nextWanted < wanted->size() && (*wanted)[nextWanted] == word;
    };
    std::string_view previous;  // the largest word so far: the words ascend over all collections
    bool first = true;
    for (int i = 0; i < n; ++i) {
        auto c = std::make_unique<WordCollection>();
        const uint16_t tag = in.read16();
        const auto count = static_cast<int16_t>(in.read16());
        c->capacity = in.read16();
        c->growth = static_cast<int16_t>(in.read16());
        if (in.failed() || tag != wordCollectionTypeId || count < 0 || c->capacity < count ||
            c->growth <= 0)
            return false;
        if (wanted == nullptr) c->words.reserve(static_cast<size_t>(count));
        for (int k = 0; k < count; ++k) {
            const std::string_view word = in.take(in.read8());
            if (in.failed() || word.empty() || (!first && word <= previous)) return false;
            if (isWanted(word)) c->words.push_back(parsed.storeWord(word));
            previous = word;
            first = false;
        }
        if (in.read8() != 0 || in.failed()) return false;
        parsed.collections[i] = std::move(c);
    }
    for (size_t k = 0; k < boundaryKeys.size(); ++k) {
        const std::string_view slot = in.take(keySlotSize);
        if (in.failed()) return false;
        const size_t length = static_cast<uint8_t>(slot[0]);
        if (length > maxKeyLength && k + 1 < n) return false;
        parsed.boundaryKeys[k] = slot.substr(1, std::min(length, maxKeyLength));
    }
    parsed.collectionCount = n;
    takeContents(parsed);
    return true;
}

// The image holds neither the overflow count nor the index, so both are worked out anew, and only
// after the collections and their count are in place. The name and the modified flag are left to
// the caller.
void Dictionary::takeContents(Dictionary& other) {
    arena_ = std::move(other.arena_);
    garbage_ = other.garbage_;
    collections = std::move(other.collections);
    boundaryKeys = std::move(other.boundaryKeys);
    collectionCount = other.collectionCount;
    recountOverflow();
    rebuildIndex();
}

int16_t Dictionary::Load(std::string_view path) {
    FileBytes image;
    if (const int16_t error = readImage(path, image)) return error;
    try {
        if (!ReadBody(image.view())) return dosInvalidData;
    } catch (const std::bad_alloc&) {
        return dictionaryTooLarge;
    }
    fileName = path;
    modified = false;
    onDisk_ = true;
    partial_ = false;
    spellings.clear();
    readSpellings();
    return 0;
}

int16_t Dictionary::LoadFor(std::string_view path, const std::vector<std::string_view>& words) {
    // One block of memory holds the dictionary's file, then the spellings file.
    FileBytes bytes;
    if (const int16_t error = readImage(path, bytes)) return error;
    try {
        // Each word's canonical form, and those of the spellings it may be written as.
        CanonicalForms forms;
        for (std::string_view w : words) {
            char buffer[maxNormalisedWord];
            const std::string_view canonical(buffer, normaliseWordInto(w, buffer));
            forms.add(canonical);
            // Most spellings of a word share its canonical form.
            anyAcceptingSpelling(w, [&](std::string_view spelling) {
                char other[maxNormalisedWord];
                const std::string_view form(other, normaliseWordInto(spelling, other));
                if (form != canonical) forms.add(form);
                return false;
            });
        }
        const std::vector<std::string_view> wanted = forms.sorted();
        if (!readBody(bytes.view(), &wanted)) return dosInvalidData;
    } catch (const std::bad_alloc&) {
        return dictionaryTooLarge;
    }
    spellings.clear();
    if (readSpellingsFile(spellingsFileOf(path), bytes)) {
        // As in Load, the words stay without spellings when there is no memory for them.
        try {
            for (const std::string& s : spellingsAmong(bytes.view(), words))
                if (Contains(s)) spellings.add(s);
            readSpellingsOfUnspelt(bytes.view(), words);
        } catch (const std::bad_alloc&) {
            spellings.clear();
        }
    }
    fileName = path;
    modified = false;
    onDisk_ = false;
    partial_ = true;
    return 0;
}

// Only a spelling of a stored word counts: one learned but never saved with its word is dropped.
// A missing or unreadable file leaves the words without spellings, as an older dictionary has them.
void Dictionary::readSpellings() {
    FileBytes file;
    if (!readSpellingsFile(spellingsFileOf(fileName), file)) return;
    const std::string_view text = file.view();
    try {
        spellings.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1,
                          text.size());
        char word[maxWordInput];
        forEachLine(text, [&](std::string_view line) {
            const size_t n = spellingOfLine(line, word);
            if (n > 0 && Contains({word, n})) spellings.add({word, n});
        });
    } catch (const std::bad_alloc&) {
        spellings.clear();
    }
}

// ContainsSpelling takes a word written in its canonical form that the dictionary holds and no
// spelling accepts as known only when no spelling of that form was learned: those spellings are
// looked for among the lines as long as such a word (a spelling is as long in UTF-8 as its
// canonical form) and with its first letter.
void Dictionary::readSpellingsOfUnspelt(std::string_view text,
                                        const std::vector<std::string_view>& words) {
    std::vector<char> arena;
    WordIndex unspelt(arena);
    std::bitset<(maxWordInput + 1) * 256> shapes;
    const auto shapeOf = [](size_t length, uint8_t first) { return length * 256 + first; };
    char canonical[maxNormalisedWord];
    for (std::string_view w : words) {
        if (w.empty() || w.size() > maxWordInput ||
            std::string_view(canonical, normaliseWordInto(w, canonical)) != w ||
            !index_.contains(w) || spellings.accepts(w))
            continue;
        unspelt.addUnlessPresent(appendWord(arena, w));
        // An umlaut or ß written as one letter starts the line with the lead byte of UTF-8.
        const auto first = static_cast<uint8_t>(w[0]);
        shapes.set(shapeOf(w.size(), first));
        if (first >= 'A' && first <= 'Z') shapes.set(shapeOf(w.size(), first + 32));
        if (w.size() > 1 && std::string_view("AOUS").find(w[0]) != std::string_view::npos)
            shapes.set(shapeOf(w.size(), 0xC3));
    }
    if (unspelt.size() == 0) return;
    char word[maxWordInput];
    forEachLine(text, [&](std::string_view line) {
        if (line.empty() || line.size() > maxWordInput ||
            !shapes.test(shapeOf(line.size(), static_cast<uint8_t>(line[0]))))
            return;
        const size_t n = spellingOfLine(line, word);
        if (n > 0 && unspelt.contains({canonical, normaliseWordInto({word, n}, canonical)}))
            spellings.add({word, n});
    });
}

std::string Dictionary::spellingsText() const {
    std::string text;
    text.reserve(spellings.size() * 12);
    for (std::string_view word : spellings.all()) {
        if (!Contains(word)) continue;
        text += cp437::toUtf8(word);
        text += '\n';
    }
    return text;
}

bool Dictionary::SaveSpellings() const {
    if (!onDisk_) return true;
    const std::string path = spellingsFileOf(fileName);
    // An older dictionary gets no empty file beside it.
    if (spellings.size() == 0 && !fileReadable(path)) return true;
    try {
        return writeFile(path, spellingsText()) == 0;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

int16_t Dictionary::Save() {
    if (partial_) return dosWriteFault;
    int16_t error;
    try {
        error = writeFile(fileName, WriteBody());
    } catch (const std::bad_alloc&) {
        return dictionaryTooLarge;
    }
    if (error != 0) return error;
    onDisk_ = true;
    if (!SaveSpellings()) return dosWriteFault;
    modified = false;
    return 0;
}

int16_t Dictionary::ExportText(std::string_view path) const {
    try {
        std::string text;
        // Slightly more than needed, as the length bytes are counted too: a word of five letters
        // reserves 6 + 2 bytes and writes 7.
        text.reserve(arena_.size() - garbage_ + 2 * static_cast<size_t>(index_.size()));
        for (int i = 0; i < collectionCount; ++i)
            for (uint32_t ref : collections[i]->words) {
                text.append(wordAt(ref));
                text.append("\r\n");
            }
        return writeFile(path, text);
    } catch (const std::bad_alloc&) {
        return dictionaryTooLarge;
    }
}

void Dictionary::write(OStream& out) const {
    out.writeBytes(WriteBody());
}

void registerDictionaryType() {
    registerType(dictionaryTypeId, [](IStream& in) -> std::unique_ptr<Streamable> {
        // The image carries no total length, so the reader takes everything left in the stream and
        // nothing can follow a dictionary there. The minimum keeps the unsigned subtraction from
        // wrapping when the position lies past the end.
        const uint32_t rest = in.size() - std::min(in.position(), in.size());
        const std::string image = in.readBytes(rest);
        auto dictionary = std::make_unique<Dictionary>();
        if (!in.ok() || !dictionary->ReadBody(image)) return nullptr;
        return dictionary;
    });
}

}  // namespace pelto
