#include "spelling/system_dictionary.hpp"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <hunspell/hunspell.hxx>

#include "platform/encoding_converter.hpp"
#include "platform/paths.hpp"

namespace pelto {

namespace {

bool isUtf8(std::string_view encoding) {
    return encoding == "UTF-8" || encoding == "utf-8" || encoding == "UTF8" || encoding == "utf8";
}

bool readable(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return file.good() && file.peek() != std::ifstream::traits_type::eof();
}

// A word list starts with the number of its words on a line of its own.
bool startsWithWordCount(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string first;
    if (!std::getline(file, first)) return false;
    if (first.starts_with("\xEF\xBB\xBF")) first.erase(0, 3);
    while (!first.empty() && std::isspace(static_cast<unsigned char>(first.back())))
        first.pop_back();
    if (first.empty()) return false;
    for (char c : first)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// The encoding the .aff names in its SET line; Hunspell's default without one.
std::string affixEncoding(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string line;
    while (std::getline(file, line)) {
        if (!line.starts_with("SET")) continue;
        size_t from = 3;
        while (from < line.size() && std::isspace(static_cast<unsigned char>(line[from]))) ++from;
        size_t to = from;
        while (to < line.size() && !std::isspace(static_cast<unsigned char>(line[to]))) ++to;
        return line.substr(from, to - from);
    }
    return "ISO8859-1";
}

bool isCompoundPart(const std::string& word) {
    return word.empty() || word.front() == '-' || word.back() == '-';
}

}  // namespace

std::vector<std::string> systemDictionaryFolders(std::string_view settingsDir) {
    std::vector<std::string> folders;
    // The settings directory is a name as the program shows it; the others come from the system.
    std::string dir = systemPath(settingsDir);
    if (dir.empty()) dir = "./";
    folders.push_back(dir);
    if (const char* dicPath = std::getenv("DICPATH")) {
        std::string_view rest(dicPath);
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            const std::string_view part = rest.substr(0, colon);
            if (!part.empty()) folders.push_back(std::string(part) + "/");
            rest = colon == std::string_view::npos ? "" : rest.substr(colon + 1);
        }
    }
    if (const char* home = std::getenv("HOME"))
        folders.push_back(std::string(home) + "/.local/share/hunspell/");
    for (const char* shared :
         {"/usr/local/share/hunspell/", "/usr/share/hunspell/", "/usr/local/share/myspell/",
          "/usr/share/myspell/", "/usr/share/myspell/dicts/"})
        folders.push_back(shared);
    return folders;
}

std::string findAffixFile(std::string_view name, const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        const std::string aff = folder + std::string(name) + ".aff";
        if (std::ifstream(aff)) return aff;
    }
    return {};
}

std::unique_ptr<SystemDictionary> SystemDictionary::open(std::string_view name,
                                                         const std::vector<std::string>& folders,
                                                         std::string& trouble) {
    const std::string aff = findAffixFile(name, folders);
    if (aff.empty()) {
        trouble = std::string(name) + ".aff";
        return nullptr;
    }
    const std::string dic = aff.substr(0, aff.size() - 4) + ".dic";
    if (!readable(aff)) {
        trouble = aff;
        return nullptr;
    }
    if (!readable(dic) || !startsWithWordCount(dic)) {
        trouble = dic;
        return nullptr;
    }
    const std::string encoding = affixEncoding(aff);
    std::unique_ptr<EncodingConverter> to, from;
    if (!isUtf8(encoding)) {
        to = std::make_unique<EncodingConverter>("UTF-8", encoding);
        from = std::make_unique<EncodingConverter>(encoding, "UTF-8");
        if (!to->usable() || !from->usable()) {
            trouble = aff;
            return nullptr;
        }
    }
    try {
        auto hunspell = std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
        return std::unique_ptr<SystemDictionary>(
            new SystemDictionary(std::move(hunspell), std::move(to), std::move(from)));
    } catch (const std::exception&) {
        trouble = dic;
        return nullptr;
    }
}

SystemDictionary::SystemDictionary(std::unique_ptr<Hunspell> hunspell,
                                   std::unique_ptr<EncodingConverter> toDictionary,
                                   std::unique_ptr<EncodingConverter> fromDictionary)
    : hunspell_(std::move(hunspell)),
      toDictionary_(std::move(toDictionary)),
      fromDictionary_(std::move(fromDictionary)) {}

SystemDictionary::~SystemDictionary() = default;

bool SystemDictionary::accepts(std::string_view word) {
    const std::lock_guard lock(mutex_);
    if (!toDictionary_) return hunspell_->spell(std::string(word));
    const std::optional<std::string> own = toDictionary_->convert(word);
    return own && hunspell_->spell(*own);
}

std::vector<std::string> SystemDictionary::suggest(std::string_view word, size_t limit) {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> found;
    if (toDictionary_) {
        const std::optional<std::string> own = toDictionary_->convert(word);
        if (!own) return {};
        found = hunspell_->suggest(*own);
        for (std::string& s : found) s = fromDictionary_->convert(s).value_or(std::string());
    } else {
        found = hunspell_->suggest(std::string(word));
    }
    std::vector<std::string> kept;
    for (std::string& s : found) {
        if (kept.size() == limit) break;
        if (!isCompoundPart(s)) kept.push_back(std::move(s));
    }
    return kept;
}

}  // namespace pelto
