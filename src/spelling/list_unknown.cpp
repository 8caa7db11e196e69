#include "spelling/list_unknown.hpp"

#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "editor/options.hpp"
#include "editor/windows_umlauts.hpp"
#include "platform/locale_text.hpp"
#include "platform/memory_source.hpp"
#include "platform/message_file.hpp"
#include "platform/paths.hpp"
#include "platform/system_files.hpp"
#include "spelling/dictionary.hpp"
#include "spelling/known_words.hpp"
#include "spelling/system_dictionary.hpp"
#include "spelling/system_dictionary_setting.hpp"
#include "spelling/word_scanner.hpp"

namespace pelto {

namespace {

constexpr int exitTrouble = 2;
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

bool loadDictionary(Dictionary& d, const std::optional<std::string>& explicitName) {
    if (explicitName) return d.Load(pathFromSystem(*explicitName)) == 0;
    const std::string& name = pelto::options().optDictionary;
    if (name == unnamedDictionary || name.empty()) {
        d.Reset(unnamedDictionary);
        return true;
    }
    if (d.Load(name) == 0) return true;
    const PathParts parts = splitPath(name);
    return d.Load(programDir() + parts.name + parts.ext) == 0;
}

// The name as the system has it, when it came from the command line, else as the program shows it.
void readError(std::FILE* err, const std::string& systemName) {
    std::fprintf(err, "Fehler beim Lesen der Datei %s.\n", systemName.c_str());
}

// The system dictionaries named on the command line or in the settings; null for "none" or when
// none can be used. One that cannot be used is said, and is an error (false).
bool openSystemDictionary(const std::optional<std::string>& named, std::FILE* err,
                          std::shared_ptr<SystemDictionary>& system) {
    const std::string choice = named ? *named : readSystemDictionarySetting(programDir());
    if (choice == noSystemDictionary) return true;
    std::string trouble;
    system = SystemDictionary::open(choice, systemDictionaryFolders(programDir()), trouble);
    if (trouble.empty()) return true;
    readError(err, trouble);
    return false;
}

void writeWord(std::FILE* out, const std::string& word) {
    std::fwrite(word.data(), 1, word.size(), out);
    std::fputc('\n', out);
}

// Asks each distinct word once: a text repeats most of its words.
class UnknownWords {
  public:
    explicit UnknownWords(const KnownWords& known) : known_(known) {}

    // True the first time an unknown word is met.
    bool isNewUnknown(std::string_view word, std::span<const char32_t> foreign,
                      const WordSurroundings& around) {
        if (foreign.empty() && known_.learnedKnows(word)) return false;
        const std::string plain = wordToUtf8(word, foreign);
        if (verdict(plain, [&] { return known_.contains(word, foreign); })) return false;
        if (around.any() && verdict(writtenForm(plain, around), [&] {
                return known_.containsAsWritten(word, foreign, around);
            }))
            return false;
        return listed_.insert(plain).second;
    }

  private:
    template <class Ask>
    bool verdict(const std::string& key, Ask ask) {
        const auto [at, fresh] = verdicts_.try_emplace(key, false);
        if (fresh) at->second = ask();
        return at->second;
    }

    const KnownWords& known_;
    std::unordered_map<std::string, bool> verdicts_;  // every word the learned one lacks
    std::unordered_set<std::string> listed_;
};

}  // namespace

int listUnknown(const std::vector<std::string>& args, std::FILE* out, std::FILE* err,
                const HeaderOf& headerOf) {
    Arguments parsed;
    if (!parseArguments(args, parsed)) {
        std::fputs(usage, err);
        return exitTrouble;
    }
    Dictionary dictionary;
    if (!loadDictionary(dictionary, parsed.dictionary)) {
        readError(err, parsed.dictionary ? *parsed.dictionary
                                         : systemPath(pelto::options().optDictionary));
        return exitTrouble;
    }
    std::shared_ptr<SystemDictionary> system;
    int code = 0;
    if (!openSystemDictionary(parsed.systemDictionary, err, system)) {
        // Without the dictionaries asked for, the list would name words they know.
        if (parsed.systemDictionary) return exitTrouble;
        code = exitTrouble;
    }
    const KnownWords known(dictionary, std::move(system));
    UnknownWords unknown(known);
    LocaleEncoder toLocale;
    const bool skipQuotes = (pelto::options().optSpellFlags & spellSkipQuotes) != 0;
    MessageText text;
    for (const std::string& file : parsed.files) {
        if (!readText(file, text)) {
            readError(err, file);
            code = exitTrouble;
            continue;
        }
        const auto length = static_cast<int32_t>(text.text.size());
        TextBuffer buffer(length + 1);
        buffer.initStore();
        std::copy(text.text.begin(), text.text.end(), buffer.store + buffer.storeSize - length);
        buffer.setTextLength(length);
        buffer.setForeignChars(std::move(text.foreign));
        const WordWalk walk{skipQuotes,
                            known.system() != nullptr,
                            headerOf ? headerOf(buffer) : LeftOutHeader{},
                            {}};
        WordScanner words(buffer, walk);
        for (TextPos p = words.nextWordStart(0); p < length;) {
            const TextPos start = p;
            const TextPos end = words.wordEnd(start);
            p = words.nextWordStart(end);
            if (words.isSkipped(start) || !unknown.isNewUnknown(words.word(), words.wordForeign(),
                                                                words.surroundings(start, end)))
                continue;
            writeWord(out, toLocale.encode(wordToUtf8(words.word(), words.wordForeign())));
        }
    }
    return code;
}

}  // namespace pelto
