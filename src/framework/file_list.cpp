/*
 * Reads a directory into a sorted, filtered listing and presents such a listing as the rows of a
 * list viewer. readDirectory takes the raw entries, drops hidden names, keeps sub-directories
 * whatever the wildcard says and tests only files with matchesWildcard. A listing reaches the
 * viewer through newList, which replaces the rows and resets the focus. From then on focus moves
 * and choices go to the owner as broadcasts, and the receiver reads the entry back through
 * focusedEntry.
 */
#include "framework/file_list.hpp"

#include <algorithm>

#include "framework/group.hpp"

namespace pelto {

namespace {

char foldCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Classic glob matching with backtracking to the last "*".
bool globMatch(std::string_view name, std::string_view pattern) {
    // Only the last "*" is remembered: on a mismatch it takes one more character and matching
    // resumes behind it. For "a.b.cpp" and "*.cpp" the star first covers "a", fails at "b" against
    // "c", then grows to "a.b" and succeeds.
    size_t n = 0, p = 0;
    size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || foldCase(pattern[p]) == foldCase(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace

// "makefile" fails "make*.*" for want of a dot, then passes against "make*". The dot search starts
// at index 1, so the leading dot of ".profile" does not count as an extension.
bool matchesWildcard(std::string_view name, std::string_view wildcard) {
    if (name.starts_with('.') && !wildcard.starts_with('.')) return false;
    if (globMatch(name, wildcard)) return true;
    // "name.*" stands for any extension, none included.
    return wildcard.ends_with(".*") && name.find('.', 1) == std::string_view::npos &&
           globMatch(name, wildcard.substr(0, wildcard.size() - 2));
}

DirectoryListing readDirectory(std::string_view dir, std::string_view wildcard, size_t limit) {
    DirectoryListing listing;
    std::optional<std::vector<DirectoryEntry>> found = directoryEntries(dir);
    if (!found) return listing;
    listing.readable = true;
    bool showHidden = wildcard.starts_with('.');
    std::vector<FileEntry> dirs, files;
    for (DirectoryEntry& entry : *found) {
        if (entry.name.starts_with('.') && !showHidden) continue;
        if (entry.directory)
            dirs.push_back(std::move(entry));
        else if (matchesWildcard(entry.name, wildcard))
            files.push_back(std::move(entry));
    }
    auto byName = [](const FileEntry& a, const FileEntry& b) { return a.name < b.name; };
    std::sort(dirs.begin(), dirs.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    listing.entries = std::move(dirs);
    if (dir != "/") listing.entries.push_back({"..", true});
    listing.entries.insert(listing.entries.end(), std::make_move_iterator(files.begin()),
                           std::make_move_iterator(files.end()));
    // The cut comes after joining, so files at the end of the list are the first to go.
    if (listing.entries.size() > limit) {
        listing.entries.resize(limit);
        listing.tooMany = true;
    }
    return listing;
}

// --- FileList

FileList::FileList(const Rect& bounds, ScrollBar* aScrollBar) : ListViewer(bounds, aScrollBar) {}

std::string FileList::getText(int item, int maxLen) const {
    if (item < 0 || item >= static_cast<int>(entries_.size())) return {};
    const FileEntry& e = entries_[static_cast<size_t>(item)];
    std::string text = e.directory && e.name != ".." ? e.name + "/" : e.name;
    return text.substr(0, static_cast<size_t>(std::max(maxLen, 0)));
}

const FileEntry* FileList::focusedEntry() const {
    if (focused < 0 || focused >= static_cast<int>(entries_.size())) return nullptr;
    return &entries_[static_cast<size_t>(focused)];
}

void FileList::newList(std::vector<FileEntry> entries) {
    entries_ = std::move(entries);
    ++generation_;
    focused = 0;
    topItem = 0;
    setRange(static_cast<int>(entries_.size()));
}

bool FileList::selectItem(int item) {
    // The focus moves first, so that the receiver finds the chosen entry in focusedEntry().
    focusItem(item);
    message(owner, evBroadcast, cmdFileDoubleClicked, this);
    return true;
}

void FileList::handleEvent(Event& event) {
    // The base handler can lead to newList through a broadcast. Its reset of the focus to 0 would
    // look like a move, hence the generation is compared too.
    int before = focused;
    int generation = generation_;
    ListViewer::handleEvent(event);
    if (focused != before && generation == generation_ && range > 0)
        message(owner, evBroadcast, cmdFileFocused, this);
}

}  // namespace pelto
