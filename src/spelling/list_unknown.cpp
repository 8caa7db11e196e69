#include "spelling/list_unknown.hpp"

#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "editor/options.hpp"
#include "editor/windows_umlauts.hpp"
#include "platform/heap_large_pages.hpp"
#include "platform/locale_text.hpp"
#include "platform/memory_source.hpp"
#include "platform/message_file.hpp"
#include "platform/paths.hpp"
#include "platform/system_files.hpp"
#include "spelling/dictionary.hpp"
#include "spelling/known_words.hpp"
#include "spelling/system_dictionary.hpp"
#include "spelling/system_dictionary_setting.hpp"
#include "spelling/word_index.hpp"
#include "spelling/word_scanner.hpp"

namespace pelto {

namespace {

constexpr int exitTrouble = 2;
// Room on the heap for Hunspell's tables (some 9 MB for de_DE) and the learned words of the texts.
constexpr size_t dictionaryHeapBytes = size_t{32} << 20;
constexpr const char* usage =
    "pelto --list-unknown [--dictionary DATEI.wob] [--system-dictionary NAME[,NAME...]|none] "
    "DATEI...|-\n";
// The file name that stands for standard input.
constexpr std::string_view standardInput = "-";

struct Arguments {
    std::optional<std::string> dictionary;
    std::optional<std::string> systemDictionary;
    std::vector<std::string> files;
};

// False when an option lacks its value or the system dictionaries named are no valid choice.
bool parseArguments(const std::vector<std::string>& args, Arguments& parsed) {
    for (size_t i = 0; i < args.size(); ++i) {
        std::optional<std::string>* value = args[i] == "--dictionary" ? &parsed.dictionary
                                            : args[i] == "--system-dictionary"
                                                ? &parsed.systemDictionary
                                                : nullptr;
        if (value == nullptr) {
            parsed.files.push_back(args[i]);
            continue;
        }
        if (i + 1 == args.size() || args[i + 1].empty()) return false;
        *value = args[++i];
    }
    if (parsed.systemDictionary) {
        parsed.systemDictionary = systemDictionaryChoice(*parsed.systemDictionary);
        if (!parsed.systemDictionary) return false;
    }
    return !parsed.files.empty();
}

// The file as the spelling check sees it: CP437 with CR LF line ends, Windows umlauts converted
// as the options say (not in a text that looks like a drawing: there is no one to ask). The name
// is the file system's, "-" for standard input.
bool readText(const std::string& name, MessageText& text) {
    if (name == standardInput) {
        const std::optional<std::string> bytes = readStandardInput();
        if (!bytes) return false;
        MemorySource source(*bytes);
        if (readMessage(source, text) != MessageReadStatus::ok) return false;
    } else if (readMessageFile(pathFromSystem(name), text) != MessageReadStatus::ok) {
        return false;
    }
    if (text.form.cp437() && (pelto::options().optEditorFlags & editorWindowsConversion) &&
        !seemsToHoldGraphics(text.text))
        convertWindowsUmlauts(reinterpret_cast<uint8_t*>(text.text.data()), text.text.size());
    return true;
}

// The dictionary of the command line or of the options, loaded for deciding on these words.
bool loadDictionary(Dictionary& d, const std::optional<std::string>& explicitName,
                    const std::vector<std::string_view>& words) {
    if (explicitName) return d.LoadFor(pathFromSystem(*explicitName), words) == 0;
    const std::string& name = pelto::options().optDictionary;
    if (name == unnamedDictionary || name.empty()) {
        d.Reset(unnamedDictionary);
        return true;
    }
    if (d.LoadFor(name, words) == 0) return true;
    const PathParts parts = splitPath(name);
    return d.LoadFor(programDir() + parts.name + parts.ext, words) == 0;
}

// The name as the system has it, when it came from the command line, else as the program shows it.
void readError(std::FILE* err, const std::string& systemName) {
    std::fprintf(err, "Fehler beim Lesen der Datei %s.\n", systemName.c_str());
}

// The system dictionaries named on the command line or in the settings; null for "none" or when
// none can be used. trouble names the file of one that cannot be used.
std::shared_ptr<SystemDictionary> openSystemDictionary(const std::optional<std::string>& named,
                                                       std::string& trouble) {
    const std::string choice = named ? *named : readSystemDictionarySetting(programDir());
    if (choice == noSystemDictionary) return nullptr;
    return SystemDictionary::open(choice, systemDictionaryFolders(programDir()), trouble);
}

void writeWord(std::FILE* out, const std::string& word) {
    std::fwrite(word.data(), 1, word.size(), out);
    std::fputc('\n', out);
}

// The distinct words of the texts, each with the surroundings it was met in, in order of first
// appearance: a text repeats most of its words, and each is asked about once.
class DistinctWords {
  public:
    struct Word {
        std::string letters;  // CP437
        std::vector<char32_t> foreign;
        uint8_t surroundingsMet = 0;  // a bit for each WordSurroundings met
        bool known = false;
        bool listed = false;
    };
    struct Sighting {
        uint32_t word;
        WordSurroundings surroundings;
        size_t file;
    };

    void meet(std::string_view letters, std::span<const char32_t> foreign,
              const WordSurroundings& around, size_t file) {
        const uint32_t index = foreign.empty() ? plainIndex(letters) : foreignIndex(letters, foreign);
        Word& w = words_[index];
        const auto bit = static_cast<uint8_t>(
            1u << (around.stopAfter | around.hyphenAfter << 1 | around.hyphenBefore << 2));
        if (w.surroundingsMet & bit) return;
        w.surroundingsMet |= bit;
        sightings_.push_back({index, around, file});
    }
    // The words of CP437 letters alone, which the learned dictionary decides on.
    std::vector<std::string_view> plainWords() const {
        std::vector<std::string_view> plain;
        for (const Word& w : words_)
            if (w.foreign.empty()) plain.push_back(w.letters);
        return plain;
    }
    std::vector<Word>& words() { return words_; }
    const std::vector<Sighting>& sightings() const { return sightings_; }

  private:
    // The word of these letters, made when it is new. The arena holds each word's letters as the
    // index wants them, followed by its number in words_.
    uint32_t plainIndex(std::string_view letters) {
        uint32_t index;
        if (const int64_t ref = plain_.find(letters); ref >= 0) {
            std::memcpy(&index, plainArena_.data() + ref + 1 + letters.size(), sizeof index);
            return index;
        }
        index = static_cast<uint32_t>(words_.size());
        const uint32_t ref = appendWord(plainArena_, letters);
        plainArena_.resize(plainArena_.size() + sizeof index);
        std::memcpy(plainArena_.data() + plainArena_.size() - sizeof index, &index, sizeof index);
        plain_.add(ref);
        words_.push_back({std::string(letters), {}});
        return index;
    }
    // The same for a word with characters CP437 lacks, which prose seldom holds.
    uint32_t foreignIndex(std::string_view letters, std::span<const char32_t> foreign) {
        std::string key(letters);
        key.append(reinterpret_cast<const char*>(foreign.data()), foreign.size_bytes());
        const auto [at, fresh] = foreign_.try_emplace(key, static_cast<uint32_t>(words_.size()));
        if (fresh) words_.push_back({std::string(letters), {foreign.begin(), foreign.end()}});
        return at->second;
    }

    std::vector<Word> words_;
    std::vector<char> plainArena_;
    WordIndex plain_{plainArena_};  // the words of CP437 letters alone
    std::unordered_map<std::string, uint32_t> foreign_;  // letters and foreign: their word
    std::vector<Sighting> sightings_;
};

// The file as the spelling check walks it; false when it cannot be read.
bool meetWords(const std::string& file, bool wideLetters, const HeaderOf& headerOf, size_t index,
               DistinctWords& distinct) {
    MessageText text;
    if (!readText(file, text)) return false;
    const auto length = static_cast<int32_t>(text.text.size());
    TextBuffer buffer(length + 1);
    buffer.initStore();
    std::copy(text.text.begin(), text.text.end(), buffer.store + buffer.storeSize - length);
    buffer.setTextLength(length);
    buffer.setForeignChars(std::move(text.foreign));
    const WordWalk walk{(pelto::options().optSpellFlags & spellSkipQuotes) != 0,
                        wideLetters,
                        headerOf ? headerOf(buffer) : LeftOutHeader{},
                        {}};
    WordScanner words(buffer, walk);
    for (TextPos p = words.nextWordStart(0); p < length;) {
        const TextPos start = p;
        const TextPos end = words.wordEnd(start);
        p = words.nextWordStart(end);
        if (!words.isSkipped(start))
            distinct.meet(words.word(), words.wordForeign(), words.surroundings(start, end), index);
    }
    return true;
}

}  // namespace

int listUnknown(const std::vector<std::string>& args, std::FILE* out, std::FILE* err,
                const HeaderOf& headerOf, const std::function<void(int)>& finished) {
    Arguments parsed;
    if (!parseArguments(args, parsed)) {
        std::fputs(usage, err);
        return exitTrouble;
    }
    // The learned dictionary is read for the words of the texts, so they are read first; what
    // goes wrong is said in the order of the arguments, and a learned dictionary that cannot be
    // read before anything else.
    std::string systemTrouble;
    growHeapInLargePages(dictionaryHeapBytes);
    std::shared_ptr<SystemDictionary> system =
        openSystemDictionary(parsed.systemDictionary, systemTrouble);
    DistinctWords distinct;
    std::vector<bool> read;
    for (const std::string& file : parsed.files)
        read.push_back(meetWords(file, system != nullptr, headerOf, read.size(), distinct));
    Dictionary dictionary;
    if (!loadDictionary(dictionary, parsed.dictionary, distinct.plainWords())) {
        readError(err, parsed.dictionary ? *parsed.dictionary
                                         : systemPath(pelto::options().optDictionary));
        return exitTrouble;
    }
    int code = 0;
    if (!systemTrouble.empty()) {
        readError(err, systemTrouble);
        // Without the dictionaries asked for, the list would name words they know.
        if (parsed.systemDictionary) return exitTrouble;
        code = exitTrouble;
    }
    const KnownWords known(dictionary, std::move(system));
    for (DistinctWords::Word& w : distinct.words()) w.known = known.contains(w.letters, w.foreign);
    LocaleEncoder toLocale;
    const std::vector<DistinctWords::Sighting>& sightings = distinct.sightings();
    auto next = sightings.begin();
    for (size_t file = 0; file < parsed.files.size(); ++file) {
        if (!read[file]) {
            readError(err, parsed.files[file]);
            code = exitTrouble;
        }
        for (; next != sightings.end() && next->file == file; ++next) {
            DistinctWords::Word& w = distinct.words()[next->word];
            if (w.known || w.listed ||
                (next->surroundings.any() &&
                 known.containsAsWritten(w.letters, w.foreign, next->surroundings)))
                continue;
            w.listed = true;
            writeWord(out, toLocale.encode(wordToUtf8(w.letters, w.foreign)));
        }
    }
    if (finished) finished(code);
    return code;
}

}  // namespace pelto
