/*
 * Runs the spelling check over whole files without an editor and prints the unknown words. The
 * arguments are sorted into a dictionary name and files, a dictionary local to the call is loaded,
 * and then each file is read, copied into a text buffer and walked word by word. Trouble ends the
 * run at once with code 2, so words of earlier files may already be printed by then.
 */
#include "spelling/list_unknown.hpp"

#include <string_view>
#include <unordered_set>

#include "editor/options.hpp"
#include "editor/text_buffer.hpp"
#include "platform/cp437.hpp"
#include "platform/message_file.hpp"
#include "platform/paths.hpp"
#include "spelling/dictionary.hpp"
#include "spelling/word_scanner.hpp"

namespace pelto {

namespace {

constexpr int exitTrouble = 2;
// The file as the spelling check sees it: CP437 with CR LF line ends, and its form.
bool readText(const std::string& path, MessageText& text) {
    return readMessageFile(cp437::fileNameFromUtf8(path), text) == MessageReadStatus::ok;
}

bool loadDictionary(Dictionary& d, const std::string& explicitName) {
    // A name from the command line gets one try and no fallback; only the dictionary of the
    // options is also looked for beside the program.
    if (!explicitName.empty()) return d.Load(cp437::fileNameFromUtf8(explicitName)) == 0;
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

}  // namespace

int listUnknown(const std::vector<std::string>& args, std::FILE* out, std::FILE* err,
                const CheckedFrom& checkedFrom) {
    std::string dictionaryName;
    std::vector<std::string> files;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--dictionary" && i + 1 < args.size())
            dictionaryName = args[++i];
        else
            files.push_back(args[i]);
    }
    if (files.empty()) {
        std::fputs("pelto --list-unknown [--dictionary DATEI.wob] DATEI...\n", err);
        return exitTrouble;
    }
    Dictionary dictionary;
    if (!loadDictionary(dictionary, dictionaryName)) {
        readError(err, dictionaryName.empty() ? pelto::options().optDictionary : dictionaryName);
        return exitTrouble;
    }
    const bool skipQuotes = (pelto::options().optSpellFlags & spellSkipQuotes) != 0;
    // Shared by all files and keyed by the exact bytes: a word in two files is printed once, while
    // "Haus" and "haus" count as two.
    std::unordered_set<std::string> listed;
    MessageText text;
    for (const std::string& file : files) {
        if (!readText(file, text)) {
            readError(err, file);
            return exitTrouble;
        }
        const auto length = static_cast<int32_t>(text.text.size());
        TextBuffer buffer(length + 1);
        buffer.initStore();
        // The text goes to the very end of the store, so the free room lies in front of it.
        std::copy(text.text.begin(), text.text.end(), buffer.store + buffer.storeSize - length);
        buffer.setTextLength(length);
        WordScanner words(buffer, skipQuotes, checkedFrom ? checkedFrom(buffer) : 0);
        for (TextPos p = words.nextWordStart(0); p < length;) {
            const TextPos start = p;
            // Moves on before the tests, so that a continue below already stands at the next word;
            // words.word() must therefore still give the word that wordEnd ended last.
            p = words.nextWordStart(words.wordEnd(start));
            const std::string_view word = words.word();
            if (words.isSkipped(start) || dictionary.Contains(word)) continue;
            if (!listed.emplace(word).second) continue;
            // The output follows the form of the file the word was first met in, so files of both
            // forms give mixed output.
            const std::string shown = text.form.utf8 ? cp437::toUtf8(word) : std::string(word);
            std::fwrite(shown.data(), 1, shown.size(), out);
            std::fputc('\n', out);
        }
    }
    return 0;
}

}  // namespace pelto
