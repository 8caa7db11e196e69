/*
 * Finds Hunspell dictionaries on disk, opens them and asks them about words, converting between
 * UTF-8 and each dictionary's encoding. SystemDictionary::open turns the list of names into Parts,
 * each with a checker ready for use; accepts asks the checkers in turn, while suggest creates
 * second Hunspell objects when first needed and merges their lists. Checkers and suggesters share
 * no Hunspell or converter and have a mutex each, so a slow suggestion does not block a check.
 * After opening, the list of Parts no longer changes.
 */
#include "spelling/system_dictionary.hpp"

#include <algorithm>
#include <cctype>
#include <hunspell/hunspell.hxx>
#include <optional>

#include "platform/encoding_converter.hpp"
#include "platform/environment.hpp"
#include "platform/paths.hpp"
#include "platform/system_files.hpp"

namespace pelto {

namespace {

// The SET line stands near the top of an affix file; one that far down is not looked for.
constexpr size_t affixHeadBytes = size_t{1} << 20;
// The count and its line end must both lie within these bytes, since startsWithWordCount refuses a
// head without a line end.
constexpr size_t wordCountLineBytes = 64;
// Places suggest sets aside for each dictionary after the first.
constexpr size_t roomPerFurtherDictionary = 2;

bool isSpace(char c) {
    // The cast is needed because std::isspace is undefined for negative values, which bytes above
    // 0x7F have where char is signed.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The result points into the text passed in, so it must not outlive it. Text of nothing but spaces
// gives an empty view.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// A word list starts with the number of its words on a line of its own.
bool startsWithWordCount(std::string_view head) {
    // A UTF-8 byte order mark would otherwise stand before the first digit and fail the test.
    if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
    const size_t lineEnd = head.find('\n');
    if (lineEnd == std::string_view::npos) return false;
    // Trimming also takes the CR of a CR LF line end, so "75000\r\n" counts as a number.
    const std::string_view first = trimmed(head.substr(0, lineEnd));
    return !first.empty() && std::all_of(first.begin(), first.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

// The encoding the affix file names in its SET line; Hunspell's default without one.
std::string affixEncoding(std::string_view affix) {
    while (!affix.empty()) {
        const size_t lineEnd = affix.find('\n');
        const std::string_view line = affix.substr(0, lineEnd);
        // A last line without a line end is still looked at; the rest then becomes empty and ends
        // the loop.
        affix = lineEnd == std::string_view::npos ? "" : affix.substr(lineEnd + 1);
        if (!line.starts_with("SET")) continue;
        const std::string_view value = trimmed(line.substr(3));
        // The value ends at the first space or tab, so "SET UTF-8 \r" gives "UTF-8". With neither
        // in it, find_first_of returns npos and the minimum keeps the whole value.
        return std::string(value.substr(0, std::min(value.size(), value.find_first_of(" \t"))));
    }
    return "ISO8859-1";
}

// Empty strings count too: Speller::suggest leaves one where a correction could not be converted,
// and this test then drops it.
bool isCompoundPart(const std::string& word) {
    return word.empty() || word.front() == '-' || word.back() == '-';
}

std::string findAffixFile(std::string_view name, const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        std::string aff = folder + std::string(name) + ".aff";
        // Anything that exists under the name ends the search, even if it cannot be read later;
        // further folders are not tried for it.
        if (fileKindOf(aff) != FileKind::missing) return aff;
    }
    return {};
}

}  // namespace

// One Hunspell with the converters between UTF-8 and its dictionary's encoding.
struct SystemDictionary::Speller {
    std::unique_ptr<Hunspell> hunspell;
    std::unique_ptr<EncodingConverter> toDictionary;    // null when the dictionary is UTF-8
    std::unique_ptr<EncodingConverter> fromDictionary;  // likewise

    // Null when the encoding is unknown or Hunspell fails on the files.
    static std::unique_ptr<Speller> make(const std::string& aff, const std::string& dic,
                                         const std::string& encoding) {
        auto s = std::make_unique<Speller>();
        // Both converters exist or neither does, so testing toDictionary is enough in spell and
        // suggest.
        if (!namesUtf8(encoding)) {
            s->toDictionary = std::make_unique<EncodingConverter>("UTF-8", encoding);
            s->fromDictionary = std::make_unique<EncodingConverter>(encoding, "UTF-8");
            if (!s->toDictionary->usable() || !s->fromDictionary->usable()) return nullptr;
        }
        // Turns an exception from loading the files into null, so one bad dictionary does not stop
        // the others from opening.
        try {
            s->hunspell = std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
        } catch (const std::exception&) {
            return nullptr;
        }
        return s;
    }

    bool spell(std::string_view word) {
        if (!toDictionary) return hunspell->spell(std::string(word));
        const std::optional<std::string> own = toDictionary->convert(word);
        // A word the dictionary's encoding cannot express is unknown to it, and Hunspell is not
        // asked.
        return own && hunspell->spell(*own);
    }

    std::vector<std::string> suggest(std::string_view word) {
        if (!toDictionary) return hunspell->suggest(std::string(word));
        const std::optional<std::string> own = toDictionary->convert(word);
        if (!own) return {};
        std::vector<std::string> found = hunspell->suggest(*own);
        // A correction that fails to convert becomes an empty string rather than ending the list.
        for (std::string& s : found) s = fromDictionary->convert(s).value_or(std::string());
        return found;
    }
};

// One dictionary of the list. Corrections take long: they have a Hunspell of their own, made at
// the first one, so that checking never waits for them.
struct SystemDictionary::Part {
    std::string aff;
    std::string dic;
    std::string encoding;
    std::unique_ptr<Speller> checker;
    std::unique_ptr<Speller> suggester;
    // Remembers a failed load, so that the files are not read again for each further word.
    bool suggesterFailed = false;
};

std::vector<std::string> systemDictionaryFolders(std::string_view settingsDir) {
    std::vector<std::string> folders;
    // The settings directory is a name as the program shows it; the others come from the system.
    std::string dir = systemPath(settingsDir);
    // An empty directory would otherwise make the names relative without the trailing "/" that
    // each folder here must have.
    if (dir.empty()) dir = "./";
    folders.push_back(dir);
    if (const std::optional<std::string> dicPath = environmentVariable("DICPATH")) {
        std::string_view rest(*dicPath);
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            const std::string_view part = rest.substr(0, colon);
            // Empty entries are skipped, as they would become "/" and mean the root: "/a::/b"
            // gives "/a/" and "/b/".
            if (!part.empty()) folders.push_back(std::string(part) + "/");
            rest = colon == std::string_view::npos ? "" : rest.substr(colon + 1);
        }
    }
    if (const std::optional<std::string> home = environmentVariable("HOME"))
        folders.push_back(*home + "/.local/share/hunspell/");
    for (const char* shared :
         {"/usr/local/share/hunspell/", "/usr/share/hunspell/", "/usr/local/share/myspell/",
          "/usr/share/myspell/", "/usr/share/myspell/dicts/"})
        folders.push_back(shared);
    return folders;
}

std::vector<std::string> systemDictionaryNames(std::string_view list) {
    std::vector<std::string> names;
    while (!list.empty()) {
        const size_t comma = list.find(',');
        const std::string_view name = trimmed(list.substr(0, comma));
        if (!name.empty()) names.emplace_back(name);
        list = comma == std::string_view::npos ? "" : list.substr(comma + 1);
    }
    return names;
}

std::string affixFilesOf(std::string_view list, const std::vector<std::string>& folders) {
    std::string files;
    for (const std::string& name : systemDictionaryNames(list))
        if (const std::string aff = findAffixFile(name, folders); !aff.empty()) files += aff + "\n";
    return files;
}

std::unique_ptr<SystemDictionary> SystemDictionary::open(std::string_view list,
                                                         const std::vector<std::string>& folders,
                                                         std::string& trouble) {
    std::vector<Part> parts;
    // Keeps the first file reported. It relies on the caller passing an empty trouble; text
    // already in it would stay.
    const auto refuse = [&trouble](const std::string& file) {
        if (trouble.empty()) trouble = file;
    };
    for (const std::string& name : systemDictionaryNames(list)) {
        Part part;
        part.aff = findAffixFile(name, folders);
        if (part.aff.empty()) {
            refuse(name + ".aff");
            continue;
        }
        // Swaps the four characters ".aff" for ".dic", so both files come from the same folder.
        part.dic = part.aff.substr(0, part.aff.size() - 4) + ".dic";
        // Only regular files are read: a pipe or a device would hold the load for ever.
        const std::optional<std::string> affix = readFileStart(part.aff, affixHeadBytes);
        if (!affix || affix->empty()) {
            refuse(part.aff);
            continue;
        }
        const std::optional<std::string> head = readFileStart(part.dic, wordCountLineBytes);
        // The check comes before Hunspell sees the file, so a word list without its count is
        // refused by name.
        if (!head || !startsWithWordCount(*head)) {
            refuse(part.dic);
            continue;
        }
        part.encoding = affixEncoding(*affix);
        // Only the checker is made here; the suggester waits for the first call of suggest, which
        // keeps opening shorter.
        part.checker = Speller::make(part.aff, part.dic, part.encoding);
        if (!part.checker) {
            // A UTF-8 dictionary has no converters that could fail, so the word list is named.
            // Otherwise the affix file is, since it gives the encoding.
            refuse(namesUtf8(part.encoding) ? part.dic : part.aff);
            continue;
        }
        parts.push_back(std::move(part));
    }
    if (parts.empty()) return nullptr;
    // The constructor is private, so std::make_unique cannot reach it.
    return std::unique_ptr<SystemDictionary>(new SystemDictionary(std::move(parts)));
}

SystemDictionary::SystemDictionary(std::vector<Part> parts) : parts_(std::move(parts)) {}

// Defined here because Part and Speller are complete only in this file, and destroying parts_
// needs them complete.
SystemDictionary::~SystemDictionary() = default;

bool SystemDictionary::accepts(std::string_view word) {
    const std::lock_guard lock(checking_);
    // Stops at the first dictionary that knows the word.
    return std::any_of(parts_.begin(), parts_.end(),
                       [word](Part& part) { return part.checker->spell(word); });
}

std::vector<std::string> SystemDictionary::suggest(std::string_view word, size_t limit,
                                                   const std::function<bool()>& abandoned) {
    const std::lock_guard lock(suggesting_);
    // Each dictionary's corrections that no dictionary before it gave.
    std::vector<std::vector<std::string>> lists;
    std::vector<std::string> seen;
    for (Part& part : parts_) {
        // Asked between dictionaries, so a Hunspell search already running is finished first. The
        // lists gathered so far are still merged and returned.
        if (abandoned && abandoned()) break;
        if (!part.suggester && !part.suggesterFailed) {
            part.suggester = Speller::make(part.aff, part.dic, part.encoding);
            part.suggesterFailed = !part.suggester;
        }
        std::vector<std::string> fresh;
        if (part.suggester)
            for (std::string& s : part.suggester->suggest(word))
                if (!isCompoundPart(s) && std::find(seen.begin(), seen.end(), s) == seen.end()) {
                    seen.push_back(s);
                    fresh.push_back(std::move(s));
                }
        // Added even when empty, so the first list is always the first dictionary's and the
        // reservation below treats it as such.
        lists.push_back(std::move(fresh));
    }
    // Happens when the call is abandoned before the first dictionary; the code below needs
    // lists[0].
    if (lists.empty()) return {};
    // How many of each list are taken: room for the further dictionaries' best first, then what
    // is left in the list's order.
    std::vector<size_t> taken(lists.size(), 0);
    size_t reserved = 0;
    // With limit 10 and lists of 12, 5 and 1, 2 + 1 places are reserved, the first list gets 7 and
    // nothing is left. With 3, 5 and 1, the first gives all 3, 4 places are left, and the second
    // list takes 3 of them, for 9 in all.
    for (size_t i = 1; i < lists.size(); ++i)
        reserved += taken[i] = std::min(lists[i].size(), roomPerFurtherDictionary);
    // The inner minimum keeps the unsigned subtraction from wrapping when more is reserved than
    // the limit allows: limit 1 with 2 reserved gives the first list 0.
    taken[0] = std::min(lists[0].size(), limit - std::min(limit, reserved));
    size_t left = limit - std::min(limit, taken[0] + reserved);
    for (size_t i = 1; i < lists.size(); ++i) {
        const size_t more = std::min(left, lists[i].size() - taken[i]);
        taken[i] += more;
        left -= more;
    }
    std::vector<std::string> kept;
    // The reservations alone can exceed a small limit, so the size is checked again while
    // collecting.
    for (size_t i = 0; i < lists.size(); ++i)
        for (size_t k = 0; k < taken[i] && kept.size() < limit; ++k)
            kept.push_back(std::move(lists[i][k]));
    return kept;
}

}  // namespace pelto
