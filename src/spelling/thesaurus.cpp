/*
 * Locates a MyThes thesaurus on disk, looks words up in it and strips its entries down to what can
 * be written into a text. Opening checks the file pair before MyThes touches it and builds a
 * converter for each direction unless the data is UTF-8. A lookup sends the lower-case key through
 * one converter and brings the synonyms back through the other, so callers deal in UTF-8 only.
 */
#include "spelling/thesaurus.hpp"

#include <cstdio>  // before mythes.hxx, which needs FILE
#include <mythes.hxx>
#include <optional>

#include "platform/encoding_converter.hpp"
#include "platform/letter_case.hpp"
#include "platform/paths.hpp"
#include "platform/system_files.hpp"

namespace pelto {

namespace {

// The encoding a thesaurus names on its first line.
std::optional<std::string> thesaurusEncoding(const std::string& dat) {
    const std::optional<std::string> head = readFileStart(dat, 64);
    if (!head) return std::nullopt;
    std::string line = head->substr(0, head->find_first_of("\r\n"));
    // Without a line end in the bytes read, substr takes them all and line is as long as head;
    // such a start is no encoding name.
    if (line.empty() || line.size() == head->size()) return std::nullopt;
    return line;
}

}  // namespace

std::vector<std::string> thesaurusFolders(std::string_view settingsDir) {
    std::string dir = systemPath(settingsDir);
    if (dir.empty()) dir = "./";
    // The order is precedence: open settles on the first folder with an index, so a thesaurus
    // beside the settings hides the shared ones.
    return {dir, "/usr/local/share/mythes/", "/usr/share/mythes/"};
}

std::unique_ptr<Thesaurus> Thesaurus::open(const std::vector<std::string>& folders,
                                           Trouble& trouble, std::string& file) {
    trouble = Trouble::missing;
    for (const std::string& folder : folders)
        for (std::string_view name : germanThesaurusNames) {
            const std::string base = folder + std::string(name);
            if (fileKindOf(base + ".idx") == FileKind::missing) continue;
            // An index found ends the search: every failure below returns null at once instead of
            // trying the next name or folder.
            trouble = Trouble::unreadable;
            // MyThes reads both files at once: a pipe or a device would hold it for ever.
            for (const char* part : {".idx", ".dat"})
                if (fileKindOf(base + part) != FileKind::regular) {
                    file = base + part;
                    return nullptr;
                }
            file = base + ".dat";
            const std::optional<std::string> encoding = thesaurusEncoding(file);
            if (!encoding) return nullptr;
            std::unique_ptr<EncodingConverter> to, from;
            // For UTF-8 both pointers stay null, which lookup reads as "no conversion".
            if (!namesUtf8(*encoding)) {
                to = std::make_unique<EncodingConverter>("UTF-8", *encoding);
                from = std::make_unique<EncodingConverter>(*encoding, "UTF-8");
                if (!to->usable() || !from->usable()) return nullptr;
            }
            auto thesaurus =
                std::make_unique<MyThes>((base + ".idx").c_str(), (base + ".dat").c_str());
            // A constructor cannot return an error, so a null encoding is the sign that MyThes did
            // not load the files.
            if (thesaurus->get_th_encoding() == nullptr) return nullptr;
            trouble = Trouble::none;
            file.clear();
            return std::unique_ptr<Thesaurus>(
                new Thesaurus(std::move(thesaurus), std::move(to), std::move(from)));
        }
    // Here trouble is still missing, and file is as the caller passed it.
    return nullptr;
}

Thesaurus::Thesaurus(std::unique_ptr<MyThes> thesaurus,
                     std::unique_ptr<EncodingConverter> toThesaurus,
                     std::unique_ptr<EncodingConverter> fromThesaurus)
    : thesaurus_(std::move(thesaurus)),
      toThesaurus_(std::move(toThesaurus)),
      fromThesaurus_(std::move(fromThesaurus)) {}

// Defined here because the header only declares MyThes and EncodingConverter, and unique_ptr needs
// the complete types to delete them.
Thesaurus::~Thesaurus() = default;

std::vector<SynonymGroup> Thesaurus::lookup(std::string_view word) {
    // Its index holds the words in small letters.
    std::string key = lowerCaseUtf8(word);
    if (toThesaurus_) {
        const std::optional<std::string> own = toThesaurus_->convert(key);
        if (!own) return {};
        key = *own;
    }
    mentry* meanings = nullptr;
    const int count = thesaurus_->Lookup(key.c_str(), static_cast<int>(key.size()), &meanings);
    std::vector<SynonymGroup> groups;
    for (int m = 0; m < count; ++m) {
        SynonymGroup group;
        for (int s = 0; s < meanings[m].count; ++s) {
            std::string entry = meanings[m].psyns[s];
            // An entry that does not convert becomes empty and is dropped; a meaning left with no
            // words goes too.
            if (fromThesaurus_) entry = fromThesaurus_->convert(entry).value_or(std::string());
            if (!entry.empty()) group.words.push_back(std::move(entry));
        }
        if (!group.words.empty()) groups.push_back(std::move(group));
    }
    // MyThes allocated the meanings, so they go back to it with the same count, after the strings
    // were copied out.
    if (count > 0) thesaurus_->CleanUpAfterLookup(&meanings, count);
    return groups;
}

std::string synonymAsWritten(std::string_view entry) {
    std::string out;
    int depth = 0;
    for (char c : entry) {
        if (c == '(') ++depth;
        // The depth rises before this test and falls after it, so both brackets vanish with the
        // remark: "Bude (ugs.)" leaves "Bude ". An unclosed "(" drops the rest.
        if (depth == 0) out += c;
        if (c == ')' && depth > 0) --depth;
    }
    while (out.ends_with("...")) out.resize(out.size() - 3);
    // The spaces a remark leaves behind.
    std::string tidy;
    // Leading spaces and repeats are skipped: "a (b) c" has become "a  c" and ends as "a c".
    for (char c : out)
        if (c != ' ' || (!tidy.empty() && tidy.back() != ' ')) tidy += c;
    while (!tidy.empty() && tidy.back() == ' ') tidy.pop_back();
    return tidy;
}

}  // namespace pelto
