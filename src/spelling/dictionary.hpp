#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/streamable.hpp"
#include "spelling/learned_spellings.hpp"
#include "spelling/word_index.hpp"

namespace pelto {

// Registration tags: the dictionary itself, and the sorted string collection of its records.
inline constexpr uint16_t dictionaryTypeId = 1010;
inline constexpr uint16_t wordCollectionTypeId = 51;

inline constexpr int maxCollections = 100;
inline constexpr size_t maxKeyLength = 80;
// A collection's count is a signed 16-bit number in the file.
inline constexpr int32_t maxCollectionWords = 32767;
inline constexpr int32_t collectionCapacity = 1000;
inline constexpr int16_t collectionGrowth = 100;

// Error codes of Load and Save besides the DOS codes of a failed open.
inline constexpr int16_t dictionaryTooLarge = -66;
inline constexpr int16_t dosInvalidData = 13;
inline constexpr int16_t dosWriteFault = 29;
inline constexpr int16_t dosReadFault = 30;

inline constexpr std::string_view unnamedDictionary = "NONAME.WOB";

struct DictionaryInfo {
    std::string name;
    int32_t wordCount = 0;
    int32_t byteCount = 0;
};

// A sorted collection of words without duplicates. The words live in the dictionary's arena; the
// collection holds their references in ascending order. capacity follows the growth rule of
// the file format: it starts at 1000 and grows by the growth step whenever it is full.
struct WordCollection {
    std::vector<uint32_t> words;
    uint16_t capacity = collectionCapacity;
    int16_t growth = collectionGrowth;

    int32_t count() const { return static_cast<int32_t>(words.size()); }
    // Grows capacity as inserting up to n words one by one would have.
    void growTo(size_t n);
};

// The set of known words, each in its canonical form, in up to 100 sorted collections that split
// the alphabet between boundary keys.
class Dictionary : public Streamable {
  public:
    Dictionary();  // empty: no collection, no name
    ~Dictionary() override;
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;

    // Becomes an empty dictionary of that name.
    void Reset(std::string_view name);
    // Replaces the contents from a "*.wob" file; 0, or an error code with nothing changed. The
    // spellings of its words come from the file beside it, where there is one.
    int16_t Load(std::string_view path);
    // Load for deciding on these words alone (Contains and ContainsSpelling answer for them as
    // after Load, the other functions not): the batch check reads the files once and builds no
    // index of every learned word. Words are CP437. Such a dictionary is never saved.
    int16_t LoadFor(std::string_view path, const std::vector<std::string_view>& words);
    // Writes the dictionary to fileName and the spellings of its words beside it; 0, or an error
    // code with modified unchanged.
    int16_t Save();
    // Writes the spellings beside the dictionary's file once it has one (it was loaded or
    // saved), so that what is learned keeps its spelling; false when that failed.
    bool SaveSpellings() const;
    // Writes one canonical word per line, CR LF ended; 0 or an error code.
    int16_t ExportText(std::string_view path) const;

    // An empty word counts as known.
    bool Contains(std::string_view word) const;
    // Whether the word was learned as it is written (see LearnedSpellings::accepts); a word
    // learned before spellings were kept counts in its canonical form. An empty word counts.
    bool ContainsSpelling(std::string_view word) const;
    // False when the word was not stored (empty, no memory, its collection full) or when a due
    // rebalance failed. Marks the dictionary modified in every case. The word's spelling is kept,
    // also when its canonical form was stored before.
    bool Insert(std::string_view word);
    // Removes the word's canonical form and every spelling of it.
    void Remove(std::string_view word);
    DictionaryInfo GetInfo() const;

    int FindCollection(std::string_view normalisedWord) const;
    bool Rebalance();

    uint16_t typeId() const override { return dictionaryTypeId; }
    void write(OStream& out) const override;

    // The whole file, built and parsed in memory.
    std::string WriteBody() const;
    // Takes the contents of a file image; false, changing nothing, when it is not a dictionary.
    bool ReadBody(std::string_view image);

    // The words of collection i, in order.
    std::vector<std::string_view> wordsOf(int collection) const;
    std::string_view wordAt(uint32_t ref) const;
    // Bytes held for the words, their order and the index.
    size_t memoryBytes() const;

    std::string fileName;
    bool modified = false;
    int32_t overflowCount = 0;
    uint16_t collectionCount = 0;
    std::array<std::unique_ptr<WordCollection>, maxCollections> collections;
    std::array<std::string, maxCollections - 1> boundaryKeys;
    LearnedSpellings spellings;

  private:
    uint32_t storeWord(std::string_view word);
    void dropWord(uint32_t ref);
    void compactArena();
    void recountOverflow();
    void rebuildIndex();
    void moveWords(WordCollection& from, size_t first, size_t n, WordCollection& to);
    void takeContents(Dictionary& other);
    // ReadBody keeping only the words of wanted (canonical forms, ascending) when it is given.
    bool readBody(std::string_view image, const std::vector<std::string_view>* wanted);
    void readSpellings();
    void readSpellingsOfUnspelt(std::string_view text, const std::vector<std::string_view>& words);
    std::string spellingsText() const;
    void keepSpelling(std::string_view word);

    // Words as a length byte and the bytes, back to back; references are offsets of the length
    // byte. Removed words leave garbage until the next compaction.
    std::vector<char> arena_;
    size_t garbage_ = 0;
    WordIndex index_{arena_};
    bool onDisk_ = false;   // fileName was loaded or saved, so the spellings may go beside it
    bool partial_ = false;  // loaded for some words only (LoadFor): saving it would lose the rest
};

// Registers the dictionary's type with the object streams.
void registerDictionaryType();

}  // namespace pelto
