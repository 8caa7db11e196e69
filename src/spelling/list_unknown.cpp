#include "spelling/list_unknown.hpp"

#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "editor/options.hpp"
#include "editor/windows_umlauts.hpp"
#include "platform/cp437.hpp"
#include "platform/message_file.hpp"
#include "platform/paths.hpp"
#include "spelling/dictionary.hpp"
#include "spelling/known_words.hpp"
#include "spelling/system_dictionary.hpp"
#include "spelling/system_dictionary_setting.hpp"
#include "spelling/word_scanner.hpp"

namespace pelto {

namespace {

constexpr int exitTrouble = 2;
constexpr const char* usage =
    "pelto --list-unknown [--dictionary DATEI.wob] [--system-dictionary NAME|none] "
    "DATEI...\n";

struct Arguments {
    std::optional<std::string> dictionary;
    std::optional<std::string> systemDictionary;
    std::vector<std::string> files;
};

// False when an option lacks its value.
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
    return !parsed.files.empty();
}

// The file as the spelling check sees it: CP437 with CR LF line ends, Windows umlauts converted
// as the options say (not in a text that looks like a drawing: there is no one to ask).
bool readText(const std::string& path, MessageText& text) {
    if (readMessageFile(cp437::fileNameFromUtf8(path), text) != MessageReadStatus::ok) return false;
    if (text.form.cp437() && (pelto::options().optEditorFlags & editorWindowsConversion) &&
        !seemsToHoldGraphics(text.text))
        convertWindowsUmlauts(reinterpret_cast<uint8_t*>(text.text.data()), text.text.size());
    return true;
}

bool loadDictionary(Dictionary& d, const std::optional<std::string>& explicitName) {
    if (explicitName) return d.Load(cp437::fileNameFromUtf8(*explicitName)) == 0;
    const std::string& name = pelto::options().optDictionary;
    if (name == unnamedDictionary || name.empty()) {
        d.Reset(unnamedDictionary);
        return true;
    }
    if (d.Load(name) == 0) return true;
    const PathParts parts = splitPath(name);
    return d.Load(programDir() + parts.name + parts.ext) == 0;
}

void readError(std::FILE* err, std::string_view name) {
    std::fprintf(err, "%s\n",
                 cp437::toUtf8("Fehler beim Lesen der Datei " + std::string(name) + ".").c_str());
}

// The system dictionary named on the command line or in the settings; null for "none" or when it
// cannot be used, which is said once.
std::shared_ptr<SystemDictionary> openSystemDictionary(const std::optional<std::string>& named,
                                                       std::FILE* err) {
    const std::string name = named ? *named : readSystemDictionarySetting(programDir());
    if (name == noSystemDictionary) return nullptr;
    std::string trouble;
    std::shared_ptr<SystemDictionary> system =
        SystemDictionary::open(name, systemDictionaryFolders(programDir()), trouble);
    if (!system) readError(err, trouble);
    return system;
}

// Asks each distinct word once: a text repeats most of its words.
class UnknownWords {
  public:
    explicit UnknownWords(const KnownWords& known) : known_(known) {}

    // True the first time an unknown word is met.
    bool isNewUnknown(std::string_view word, std::span<const char32_t> foreign) {
        if (foreign.empty() && known_.learned().Contains(word)) return false;
        std::string key = wordToUtf8(word, foreign);
        auto [at, fresh] = systemKnows_.try_emplace(std::move(key), false);
        if (!fresh) return false;
        at->second = known_.system() != nullptr && known_.system()->accepts(at->first);
        return !at->second;
    }

  private:
    const KnownWords& known_;
    std::unordered_map<std::string, bool> systemKnows_;  // every word the learned one lacks
};

}  // namespace

int listUnknown(const std::vector<std::string>& args, std::FILE* out, std::FILE* err,
                const CheckedFrom& checkedFrom) {
    Arguments parsed;
    if (!parseArguments(args, parsed)) {
        std::fputs(usage, err);
        return exitTrouble;
    }
    Dictionary dictionary;
    if (!loadDictionary(dictionary, parsed.dictionary)) {
        readError(err, parsed.dictionary ? *parsed.dictionary : pelto::options().optDictionary);
        return exitTrouble;
    }
    const KnownWords known(dictionary, openSystemDictionary(parsed.systemDictionary, err));
    UnknownWords unknown(known);
    const bool skipQuotes = (pelto::options().optSpellFlags & spellSkipQuotes) != 0;
    int code = 0;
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
        const WordWalk walk{skipQuotes, known.system() != nullptr,
                            checkedFrom ? checkedFrom(buffer) : 0};
        WordScanner words(buffer, walk);
        for (TextPos p = words.nextWordStart(0); p < length;) {
            const TextPos start = p;
            p = words.nextWordStart(words.wordEnd(start));
            if (words.isSkipped(start) || !unknown.isNewUnknown(words.word(), words.wordForeign()))
                continue;
            const std::string shown = text.form.utf8 ? wordToUtf8(words.word(), words.wordForeign())
                                                     : std::string(words.word());
            std::fwrite(shown.data(), 1, shown.size(), out);
            std::fputc('\n', out);
        }
    }
    return code;
}

}  // namespace pelto
